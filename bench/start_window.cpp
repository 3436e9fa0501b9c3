// start_window: the desktop program's start-up (what src/app/main.cpp runs), ending as soon as the
// main window has been shown.

#include "QuitWhenShown.h"

#include "ui/window/DesktopProgram.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    quelmaro::bench::QuitWhenShown quit(app);
    return quelmaro::runDesktopProgram();
}
