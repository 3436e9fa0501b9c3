#include "ui/widgets/WindowFont.h"

#include <QStringList>

namespace quelmaro {

QFont windowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Sans Serif")});
    font.setPointSize(8);
    return font;
}

QFont waitFont()
{
    QFont font = windowFont();
    font.setPointSize(10);
    font.setBold(true);
    return font;
}

} // namespace quelmaro
