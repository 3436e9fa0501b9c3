#include "ui/window/ErrorReport.h"

#include "document/Error.h"
#include "identity/Identity.h"

#include <QMessageBox>

#include <exception>
#include <new>

namespace quelmaro {

void showErrorReport(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(identity::kName), message, QMessageBox::Ok,
                    parent);
    box.exec();
}

void runHandler(QWidget* parent, const std::function<void()>& handler)
{
    QString message;
    try {
        handler();
        return;
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        message = QString::fromStdString(e.what());
    }
    showErrorReport(parent, QString::fromStdString(withFinalStop(message.toStdString())));
}

} // namespace quelmaro
