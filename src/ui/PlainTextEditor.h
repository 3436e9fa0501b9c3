#pragma once
// The step-3 editor: a plain-text editor whose content always fits the document model. Whatever the
// user types or pastes arrives as rows of Windows-1252 characters: line breaks of every form become
// row breaks, a character outside Windows-1252 becomes "?", and NUL is dropped.

#include <QPlainTextEdit>

namespace quelmaro {

class PlainTextEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextEditor(QWidget* parent);

    // The text brought to the model's characters, with "\n" between rows.
    static QString toModelCharacters(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace quelmaro
