// quelmaro: the desktop program, a four-step wizard.

#include "output/Destination.h"
#include "ui/Glyphs.h"
#include "ui/UPrincipal.h"
#include "ui/USobre.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quelmaro"));
    // No display name: the platform would add it to every window's caption.
    QApplication::setApplicationVersion(QString::fromLatin1(quelmaro::Versao));
    QApplication::setWindowIcon(quelmaro::programIcon());
    // Matches the window with its desktop entry (and so its icon) under Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.quelmaro"));

    quelmaro::TfrSobre frSobre;
    quelmaro::TfrPrincipal frPrincipal(quelmaro::defaultOutputRoot(), frSobre);
    if (const QScreen* screen = frPrincipal.screen())
        frPrincipal.move(screen->availableGeometry().center() - frPrincipal.rect().center());
    frPrincipal.show();
    return QApplication::exec();
}
