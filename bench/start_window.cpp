// start_window: the desktop program's start-up (the code of src/app/main.cpp), ending as soon as
// the main window has been shown.

#include "QuitWhenShown.h"

#include "output/Destination.h"
#include "ui/Glyphs.h"
#include "ui/UPrincipal.h"
#include "ui/USobre.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    quelmaro::bench::QuitWhenShown quit(app);
    QApplication::setApplicationName(QStringLiteral("Quelmaro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quelmaro"));
    QApplication::setApplicationVersion(QString::fromLatin1(quelmaro::Versao));
    QApplication::setWindowIcon(quelmaro::programIcon());

    quelmaro::TfrSobre frSobre;
    quelmaro::TfrPrincipal frPrincipal(quelmaro::defaultOutputRoot(), frSobre);
    if (const QScreen* screen = frPrincipal.screen())
        frPrincipal.move(screen->availableGeometry().center() - frPrincipal.rect().center());
    frPrincipal.show();
    return QApplication::exec();
}
