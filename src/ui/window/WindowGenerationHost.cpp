#include "ui/window/WindowGenerationHost.h"

#include "ui/fileselection/FileSelection.h"
#include "platform/OutputRootLock.h"
#include "ui/widgets/RadioGroup.h"
#include "ui/widgets/SpeedButton.h"
#include "ui/window/UPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace quelmaro {

namespace {
// Pending work runs at most this often during a run, and the bar moves in about this many steps:
// enough for a live window, and nothing that slows a large run down.
constexpr qint64 kProcessIntervalMs = 30;
constexpr int kBarSteps = 500;
} // namespace

WindowGenerationHost::WindowGenerationHost(TfrPrincipal& window, std::string defaultFolderName)
    : window_(window), defaultFolderName_(std::move(defaultFolderName))
{
}

void WindowGenerationHost::warnNoSeparator()
{
    showNoSeparatorWarning(&window_);
}

std::string WindowGenerationHost::folderName()
{
    // Folder names are file-system names, not document text.
    return QFile::encodeName(window_.edDirDestino->text()).toStdString();
}

void WindowGenerationHost::setFolderName(const std::string& name)
{
    window_.edDirDestino->setText(QFile::decodeName(QByteArray::fromStdString(name)));
}

TransferOptions WindowGenerationHost::transferOptions()
{
    return {schemeDigit(window_.rgEsquemaASCII->itemIndex()), angleLetter(window_.rgAngulo->itemIndex()),
            fractionMark(window_.rgFracao->itemIndex())};
}

bool WindowGenerationHost::safe()
{
    return window_.cbSeguro->isChecked();
}

bool WindowGenerationHost::indexing()
{
    return window_.cbIndexarRotulos->isChecked();
}

bool WindowGenerationHost::sorting()
{
    return window_.cbOrdenar->isChecked();
}

int WindowGenerationHost::compareLabels(std::string_view a, std::string_view b)
{
    return collation_.compare(a, b);
}

// The window does not wait long: the user is told, and can generate again.
std::unique_ptr<OutputLock> WindowGenerationHost::lockOutput(const std::filesystem::path& root)
{
    return lockOutputRoot(root, std::chrono::seconds(2));
}

void WindowGenerationHost::started(int lineCount)
{
    window_.sbGerarArquivos->setEnabled(false);
    window_.sbSair->setEnabled(false);
    window_.sbAutor->setEnabled(false);
    window_.sbAnterior->setEnabled(false);
    window_.btVisualizar->setEnabled(false);
    window_.pbProgresso->setMaximum(lineCount);
    window_.pbProgresso->setMinimum(1);
    window_.pbProgresso->setValue(1);
    shownPosition_ = lastPosition_ = 1;
    step_ = std::max(1, lineCount / kBarSteps);
    window_.pnGeraArq->show();
    window_.pnGeraArq->raise();
}

void WindowGenerationHost::processPending()
{
    if (processedOnce_ && sinceProcessed_.elapsed() < kProcessIntervalMs)
        return;
    if (lastPosition_ != shownPosition_) {
        window_.pbProgresso->setValue(lastPosition_);
        shownPosition_ = lastPosition_;
    }
    QCoreApplication::processEvents();
    processedOnce_ = true;
    sinceProcessed_.start();
}

void WindowGenerationHost::destinationChosen(const std::string& folder)
{
    window_.dlDirDestino->setFolder(QFile::decodeName(QByteArray::fromStdString(folder)));
}

void WindowGenerationHost::writingFile(const std::string& name)
{
    window_.lbNomeArquivo->setText(QString::fromStdString(name));
}

void WindowGenerationHost::progress(int position)
{
    lastPosition_ = position;
    if (position - shownPosition_ >= step_) {
        window_.pbProgresso->setValue(position);
        shownPosition_ = position;
    }
}

void WindowGenerationHost::finished()
{
    window_.pbProgresso->setValue(lastPosition_);
    window_.lbAguarde->setText(QStringLiteral("Arquivos gerados com sucesso!"));
    window_.lbArquivo->hide();
    window_.lbNomeArquivo->hide();
    window_.sbSucesso->show();
    QApplication::beep();
    // The end always lets pending work run.
    processedOnce_ = false;
}

} // namespace quelmaro
