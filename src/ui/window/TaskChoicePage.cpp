#include "ui/window/TaskChoicePage.h"

#include "ui/widgets/RadioGroup.h"
#include "ui/window/PageParts.h"

namespace quelmaro {

// Built inside the page stack, so that its labels are laid out in the window's font.
TaskChoicePage::TaskChoicePage(QWidget* stack) : QWidget(stack)
{
    rgSelecao = new RadioGroup(QStringLiteral(" Você deseja... "),
                               {QStringLiteral("...&Digitar um texto novo"),
                                QStringLiteral("...A&brir um texto já existente")},
                               this);
    rgSelecao->setGeometry(178, 94, 179, 100);
    rgSelecao->setItemIndex(0);
    giveHints({{rgSelecao, "O que você quer fazer?"}});
}

} // namespace quelmaro
