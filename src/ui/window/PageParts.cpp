#include "ui/window/PageParts.h"

#include "ui/widgets/WindowFont.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>

namespace quelmaro {

QLabel* pageLabel(const QString& text, QWidget* parent, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

void makeCovering(QFrame& panel)
{
    // A plain sunken bevel loses its light edges against a light page.
    panel.setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    panel.setAutoFillBackground(true);
}

QFrame* coveringPanel(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    makeCovering(*panel);
    return panel;
}

QGroupBox* pageBox(const QString& caption, QWidget* page)
{
    auto* box = new QGroupBox(caption, page);
    box->setGeometry(11, 10, 506, 258);
    return box;
}

void giveHints(std::initializer_list<std::pair<QWidget*, const char*>> hints)
{
    for (const auto& [widget, hint] : hints)
        giveHint(widget, hint);
}

void giveHint(QWidget* widget, std::string_view hint)
{
    widget->setToolTip(QString::fromUtf8(hint.data(), static_cast<qsizetype>(hint.size())));
    widget->setToolTipDuration(kHintDuration);
}

} // namespace quelmaro
