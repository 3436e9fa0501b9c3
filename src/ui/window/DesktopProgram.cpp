#include "ui/window/DesktopProgram.h"

#include "document/Error.h"
#include "identity/Identity.h"
#include "output/Destination.h"
#include "ui/widgets/Glyphs.h"
#include "ui/window/ErrorReport.h"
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

    // Without a home folder there is nowhere to put the output: the user is told why, and the
    // program ends.
    std::filesystem::path root;
    try {
        root = defaultOutputRoot();
    } catch (const Error& e) {
        showErrorReport(nullptr, QString::fromStdString(failureMessage(e)));
        return 1;
    }
    TfrSobre frSobre;
    TfrPrincipal frPrincipal(root, frSobre);
    if (const QScreen* screen = frPrincipal.screen())
        frPrincipal.move(screen->availableGeometry().center() - frPrincipal.rect().center());
    frPrincipal.show();
    return QApplication::exec();
}

} // namespace quelmaro
