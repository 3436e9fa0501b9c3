#include "ui/support/ModalDialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace quelmaro::test {

ModalDialogs::ModalDialogs(QMessageBox::StandardButton answer) : answer_(answer)
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(10);
}

ModalDialogs::~ModalDialogs()
{
    timer_.stop();
}

void ModalDialogs::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        if (acceptPending_)
            return;
        // Still open after its accept: the user said not to replace the file, and gives up.
        if (files == accepted_) {
            files->reject();
            return;
        }
        const QStringList proposed = files->selectedFiles();
        const QString shown = proposed.isEmpty() ? QString() : proposed.front();
        seen_.push_back({files->windowTitle(), shown, QMessageBox::NoIcon, {}, {}, {}});
        if (file_.isEmpty()) {
            files->reject();
            return;
        }
        // Typed into the name field, as the user does: selectFile leaves the field alone once it
        // has the focus, which the dialog's window takes when the system gets round to activating it,
        // and the file would be saved under the name the dialog proposed.
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name)
            name->setText(std::exchange(file_, QString()));
        else
            files->selectFile(std::exchange(file_, QString()));
        // Later, out of this poll: the question whether to replace a file is a box of its own, which
        // the next polls answer.
        accepted_ = files;
        acceptPending_ = true;
        QTimer::singleShot(0, files, [this, files] {
            acceptPending_ = false;
            static_cast<QDialog*>(files)->accept(); // the file dialog's own accept, as Save is
        });
        return;
    }
    if (!box) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            seen_.push_back({dialog->windowTitle(), {}, QMessageBox::NoIcon, {}, {}, {}});
            dialog->reject();
        }
        return;
    }
    SeenDialog seen{box->windowTitle(), box->text(), box->icon(), {}, {}, {}};
    for (QAbstractButton* button : box->buttons())
        seen.buttons.push_back(button->text());
    if (auto* list = box->findChild<QAbstractItemView*>(); list && list->isVisible() && list->model()) {
        for (int row = 0; row < list->model()->rowCount(); ++row)
            seen.rows.push_back(list->model()->index(row, 0).data().toString());
    }
    if (box->defaultButton())
        seen.defaultButton = box->defaultButton()->text();
    seen_.push_back(seen);
    if (answer_ == QMessageBox::NoButton) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &esc);
        if (box->isVisible())
            box->reject();
        return;
    }
    if (QAbstractButton* button = box->button(answer_))
        button->click();
    else
        box->reject();
}

} // namespace quelmaro::test
