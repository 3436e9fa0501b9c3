#pragma once
// A panel over a page that, while its closing button shows, holds the keyboard as a message box
// does: it takes the focus when that button is shown, Tab goes round its own buttons only, Enter and
// Space press the focused button (the closing one while the panel itself has the focus) and Esc
// presses the closing one. The controls beneath stay usable with the mouse; Tab from them comes back
// to the panel.

#include <QFrame>

class QAbstractButton;
class QHBoxLayout;

namespace quelmaro {

class MessagePanel : public QFrame {
    Q_OBJECT
public:
    explicit MessagePanel(QWidget* parent);

    // The row of buttons, centred in `geometry` (the panel's coordinates), each shown or hidden as
    // its owner decides. The first button added is the one that closes the panel.
    void setButtonRow(const QRect& geometry);
    void addButton(QAbstractButton* button);

    // Whether the closing button shows, so that the panel holds the keyboard.
    bool holdsKeyboard() const;
    // Gives the focus to the next of the panel's focus stops (itself and its buttons that take it).
    void focusNextStop(bool next);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // While the panel itself has the focus, its closing button shows the focus frame, as a message
    // box's default button does.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* row_;
    QHBoxLayout* rowLayout_;
    QAbstractButton* closing_ = nullptr;
};

} // namespace quelmaro
