#include "ui/widgets/SpeedButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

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

void SpeedButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The style draws the flat panel; the picture and the caption go centred together on top.
    QStyleOptionToolButton panel = option;
    panel.text.clear();
    panel.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, panel);

    const QPixmap picture = icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    QString shown = text();
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
    const int gap = 4;
    const int textWidth = fontMetrics().horizontalAdvance(shown);
    const int pictureWidth = picture.width() / std::max(1, static_cast<int>(picture.devicePixelRatio()));
    const int left = (width() - pictureWidth - gap - textWidth) / 2;
    const QRect all = rect();
    const QRect pictureRect(glyphOnRight_ ? left + textWidth + gap : left, all.top(), pictureWidth, all.height());
    const QRect textRect(glyphOnRight_ ? left : left + pictureWidth + gap, all.top(), textWidth + 2, all.height());
    const int pressed = isDown() ? 1 : 0;
    painter.drawItemPixmap(pictureRect.translated(pressed, pressed), Qt::AlignCenter, picture);
    painter.drawItemText(textRect.translated(pressed, pressed), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                         palette(), isEnabled(), text(), QPalette::ButtonText);
}

} // namespace quelmaro
