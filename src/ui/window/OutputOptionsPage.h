#pragma once
// Step 4: the output options, the destination, and the panel that shows how a generation goes.

#include "ui/window/GenerationChoices.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace quelmaro {

class FolderList;
class MessagePanel;
class RadioGroup;
class SpeedButton;

class OutputOptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit OutputOptionsPage(QWidget* stack);

    // The choices as the controls hold them now: a run reads them again at each of its reads.
    GenerationChoices choices() const;
    // The set's size in the calculator's memory, shown under the success panel's progress bar.
    void showMemory(const QString& line);

    QGroupBox* gbGerarTextoHP;
    RadioGroup* rgEsquemaASCII;
    RadioGroup* rgAngulo;
    RadioGroup* rgFracao;
    QLabel* lbDirDestino;
    FolderList* dlDirDestino;
    QLineEdit* edDirDestino;
    QCheckBox* cbIndexarRotulos;
    QCheckBox* cbOrdenar;
    QCheckBox* cbSeguro;
    QCheckBox* cbQuebrar;
    QCheckBox* cbDiretorio;
    QPushButton* btVisualizar;
    SpeedButton* sbGerarArquivos;
    MessagePanel* pnGeraArq;
    QLabel* lbAguarde;
    QLabel* lbArquivo;
    QLabel* lbNomeArquivo;
    SpeedButton* sbSucesso;
    QLabel* lbMemoria;
    QPushButton* btEnviarCalculadora;
    QFrame* pnProgresso;
    QProgressBar* pbProgresso;

protected:
    bool focusNextPrevChild(bool next) override;
};

} // namespace quelmaro
