#include "ui/widgets/RadioGroup.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace quelmaro {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 4);
    layout->setSpacing(0);
    for (int k = 0; k < items.size(); ++k) {
        auto* button = new QRadioButton(items[k], this);
        buttons_.addButton(button, k);
        layout->addWidget(button);
    }
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* button = buttons_.button(index))
        button->setChecked(true);
}

QRadioButton* RadioGroup::item(int index) const
{
    return static_cast<QRadioButton*>(buttons_.button(index));
}

} // namespace quelmaro
