/*
 * Sets up a flat tool button with a small glyph beside its caption; setGlyphOnRight swaps the
 * sides by mirroring the layout direction.
 */
#include "ui/SpeedButton.h"

namespace quelmaro {

SpeedButton::SpeedButton(const QString& caption, Glyph glyph, QWidget* parent)
    : QToolButton(parent)
{
    setText(caption);
    setIcon(glyphIcon(glyph));
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

void SpeedButton::setGlyphOnRight()
{
    setLayoutDirection(Qt::RightToLeft);
}

} // namespace quelmaro
