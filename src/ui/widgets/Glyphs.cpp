#include "ui/widgets/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quelmaro {

namespace {

constexpr int kSize = 16;

void drawGlyph(QPainter& p, Glyph glyph, const QColor& ink, const QColor& fill)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(fill);
    switch (glyph) {
    case Glyph::Author: // a person
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        p.drawRoundedRect(QRectF(2.5, 9, 11, 6), 3, 3);
        break;
    case Glyph::Back:
    case Glyph::Next: {
        QPainterPath arrow;
        arrow.moveTo(2, 8);
        arrow.lineTo(8, 2.5);
        arrow.lineTo(8, 5.5);
        arrow.lineTo(14, 5.5);
        arrow.lineTo(14, 10.5);
        arrow.lineTo(8, 10.5);
        arrow.lineTo(8, 13.5);
        arrow.closeSubpath();
        if (glyph == Glyph::Next)
            p.setTransform(QTransform(-1, 0, 0, 1, kSize, 0));
        p.drawPath(arrow);
        break;
    }
    case Glyph::Exit: // a door left open
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3, 1.5, 9, 13));
        p.setBrush(fill);
        p.drawPolygon(QPolygonF({QPointF(3, 1.5), QPointF(9, 3.5), QPointF(9, 16), QPointF(3, 14.5)}));
        break;
    case Glyph::Insert: // a page with a plus
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2, 1.5, 9, 12));
        p.setPen(QPen(fill.darker(130), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 8.5), QPointF(12, 14.5));
        p.drawLine(QPointF(9, 11.5), QPointF(15, 11.5));
        break;
    case Glyph::Analyse: // a magnifier
        p.setBrush(QColor(255, 255, 255, 180));
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
        break;
    case Glyph::Generate: // a floppy disk
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.drawRect(QRectF(4, 9.5, 8, 5));
        break;
    case Glyph::Ok: // a tick
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(fill.darker(120), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
        break;
    case Glyph::Close: // a cross
        p.setPen(QPen(fill.darker(120), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    }
}

QColor fillFor(Glyph glyph)
{
    switch (glyph) {
    case Glyph::Author: return QColor(80, 140, 220);
    case Glyph::Back:
    case Glyph::Next: return QColor(60, 170, 80);
    case Glyph::Exit: return QColor(200, 120, 60);
    case Glyph::Insert: return QColor(40, 150, 60);
    case Glyph::Analyse: return QColor(80, 140, 220);
    case Glyph::Generate: return QColor(60, 90, 170);
    case Glyph::Ok: return QColor(40, 160, 60);
    case Glyph::Close: return QColor(200, 50, 50);
    }
    return Qt::gray;
}

QPixmap glyphPixmap(Glyph glyph, bool enabled)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    if (enabled)
        drawGlyph(p, glyph, QColor(40, 40, 40), fillFor(glyph));
    else
        drawGlyph(p, glyph, QColor(150, 150, 150), QColor(205, 205, 205));
    return pixmap;
}

} // namespace

QIcon glyphIcon(Glyph glyph)
{
    QIcon icon;
    icon.addPixmap(glyphPixmap(glyph, true), QIcon::Normal);
    icon.addPixmap(glyphPixmap(glyph, false), QIcon::Disabled);
    return icon;
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        // A page of text behind...
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(15.5, 2.5, 14, 18));
        p.setPen(QPen(QColor(120, 120, 120), 1.2));
        for (int y = 6; y <= 16; y += 3)
            p.drawLine(QPointF(18, y), QPointF(27, y));
        // ...a calculator in front.
        p.setPen(QPen(QColor(30, 30, 30), 1));
        p.setBrush(QColor(60, 60, 70));
        p.drawRoundedRect(QRectF(3.5, 8.5, 16, 22), 2, 2);
        p.setBrush(QColor(170, 200, 160));
        p.drawRect(QRectF(5.5, 10.5, 12, 6));
        p.setBrush(QColor(220, 220, 220));
        p.setPen(Qt::NoPen);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(6 + col * 4, 19 + row * 3.6, 3, 2.4));
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace quelmaro
