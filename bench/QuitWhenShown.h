#pragma once
// For the start-up benchmark: ends the program as soon as a window has been shown. Installed on the
// application, it waits for the first expose event of a window that is then on screen, lets that
// event finish (the window paints itself while handling it) and quits the event loop.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace quelmaro::bench {

class QuitWhenShown : public QObject {
public:
    explicit QuitWhenShown(QCoreApplication& app) : QObject(&app) { app.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!done_ && event->type() == QEvent::Expose) {
            if (auto* window = qobject_cast<QWindow*>(watched); window && window->isExposed()) {
                done_ = true;
                QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};

} // namespace quelmaro::bench
