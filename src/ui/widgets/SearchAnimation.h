#pragma once
// The little animation of the analysis panel: a magnifier searching over a page of text.

#include <QTimer>
#include <QWidget>

namespace quelmaro {

class SearchAnimation : public QWidget {
    Q_OBJECT
public:
    explicit SearchAnimation(QWidget* parent);
    void setActive(bool active);
    bool isActive() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kFrames = 24;
    static constexpr int kStopFrame = 23;
    QTimer timer_;
    int frame_ = kStopFrame;
};

} // namespace quelmaro
