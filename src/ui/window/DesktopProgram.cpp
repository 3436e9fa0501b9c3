#include "ui/window/DesktopProgram.h"

#include "identity/Identity.h"
#include "output/Destination.h"
#include "ui/widgets/Glyphs.h"
#include "ui/window/UPrincipal.h"
#include "ui/window/USobre.h"

#include <QApplication>
#include <QScreen>

namespace quelmaro {

int runDesktopProgram()
{
    QApplication::setApplicationName(QString::fromLatin1(identity::kName));
    // No display name: the platform would add it to every window's caption.
    QApplication::setApplicationVersion(QString::fromLatin1(identity::kVersion));
    QApplication::setWindowIcon(programIcon());
    // Matches the window with its desktop entry (and so its icon) under Wayland.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(identity::kAppId));

    TfrSobre frSobre;
    TfrPrincipal frPrincipal(defaultOutputRoot(), frSobre);
    if (const QScreen* screen = frPrincipal.screen())
        frPrincipal.move(screen->availableGeometry().center() - frPrincipal.rect().center());
    frPrincipal.show();
    return QApplication::exec();
}

} // namespace quelmaro
