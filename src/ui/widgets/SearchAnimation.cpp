#include "ui/widgets/SearchAnimation.h"

#include <QPainter>

#include <cmath>

namespace quelmaro {

SearchAnimation::SearchAnimation(QWidget* parent) : QWidget(parent)
{
    timer_.setInterval(70);
    connect(&timer_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % kFrames;
        update();
    });
}

void SearchAnimation::setActive(bool active)
{
    if (active) {
        timer_.start();
    } else {
        timer_.stop();
        frame_ = kStopFrame;
        update();
    }
}

void SearchAnimation::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(6, 4, 30, 40);
    p.setPen(QPen(QColor(110, 110, 110), 1));
    p.setBrush(Qt::white);
    p.drawRect(page);
    p.setPen(QPen(QColor(150, 150, 150), 1.5));
    for (int y = 10; y <= 38; y += 5)
        p.drawLine(QPointF(10, y), QPointF(32, y));

    const double angle = 2 * M_PI * frame_ / kFrames;
    const QPointF centre(24 + 8 * std::cos(angle), 22 + 8 * std::sin(angle));
    p.setPen(QPen(QColor(50, 50, 50), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(6, 6), centre + QPointF(13, 13));
    p.setPen(QPen(QColor(50, 50, 50), 2));
    p.setBrush(QColor(190, 220, 255, 170));
    p.drawEllipse(centre, 8, 8);
}

} // namespace quelmaro
