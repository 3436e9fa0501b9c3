#pragma once
// A framed group of radio buttons, one of which is always selected; itemIndex() tells which.

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class QRadioButton;

namespace quelmaro {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent);
    int itemIndex() const { return buttons_.checkedId(); }
    void setItemIndex(int index);
    QRadioButton* item(int index) const;
    int count() const { return static_cast<int>(buttons_.buttons().size()); }

private:
    QButtonGroup buttons_;
};

} // namespace quelmaro
