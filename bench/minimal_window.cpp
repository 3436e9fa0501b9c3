// minimal_window: the start-up baseline, the least a Qt Widgets program does to show a window
// (an application and one empty widget); it quits as soon as the widget has been shown.

#include "QuitWhenShown.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    quelmaro::bench::QuitWhenShown quit(app);
    QWidget window;
    window.show();
    return QApplication::exec();
}
