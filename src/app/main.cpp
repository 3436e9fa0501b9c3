// quelmaro: the desktop program, a four-step wizard.

#include "ui/window/DesktopProgram.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return quelmaro::runDesktopProgram();
}
