#include "ui/window/OutputOptionsPage.h"

#include "ui/fileselection/FileSelection.h"
#include "ui/window/MessagePanel.h"
#include "ui/widgets/RadioGroup.h"
#include "ui/widgets/SpeedButton.h"
#include "ui/widgets/WindowFont.h"
#include "ui/window/PageParts.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace quelmaro {

// Built inside the page stack, so that its labels are laid out in the window's font.
OutputOptionsPage::OutputOptionsPage(QWidget* stack) : QWidget(stack)
{
    gbGerarTextoHP = pageBox(QStringLiteral(" Gerar Arquivos para HP "), this);
    rgEsquemaASCII = new RadioGroup(QStringLiteral(" Esquema de Tradução ASCII "),
                                    {QStringLiteral("&0 - Sem tradução"),
                                     QStringLiteral("&1 - Caracteres: 10 e 13"),
                                     QStringLiteral("&2 - Caracteres: 10 e 13; 128 a 159"),
                                     QStringLiteral("&3 - Caracteres: 10 e 13; 128 a 255 (recomendado)")},
                                    gbGerarTextoHP);
    rgEsquemaASCII->setGeometry(10, 16, 301, 100);
    rgEsquemaASCII->setItemIndex(3);
    rgAngulo = new RadioGroup(QStringLiteral(" Modo de Ângulo "),
                              {QStringLiteral("&D - Degrees (deg)"), QStringLiteral("&R - Radians (rad)"),
                               QStringLiteral("&G - Gradians (grad)")},
                              gbGerarTextoHP);
    rgAngulo->setGeometry(335, 16, 161, 75);
    rgAngulo->setItemIndex(0);
    rgFracao = new RadioGroup(QStringLiteral(" Marca de Fração "),
                              {QStringLiteral("&. - Ponto"), QStringLiteral("&, - Vírgula")},
                              gbGerarTextoHP);
    rgFracao->setGeometry(335, 95, 161, 58);
    rgFracao->setItemIndex(0);

    lbDirDestino = pageLabel(QStringLiteral("Diretório (Pasta) Desti&no:"), gbGerarTextoHP, 10, 122);
    dlDirDestino = new FolderList(gbGerarTextoHP);
    dlDirDestino->setGeometry(10, 138, 301, 38);
    dlDirDestino->setEnabled(false);
    edDirDestino = new QLineEdit(gbGerarTextoHP);
    edDirDestino->setGeometry(10, 180, 301, 22);
    lbDirDestino->setBuddy(edDirDestino);
    // What changes the files' contents, in two rows under both columns.
    cbSeguro = new QCheckBox(QStringLiteral("Tornar &seguro para a calculadora"), gbGerarTextoHP);
    cbSeguro->setGeometry(10, 208, 232, 18);
    cbQuebrar = new QCheckBox(QStringLiteral("&Quebrar linhas para a tela (22 colunas)"), gbGerarTextoHP);
    cbQuebrar->setGeometry(252, 208, 244, 18);
    cbDiretorio = new QCheckBox(QStringLiteral("Gerar &também um diretório (um só arquivo)"), gbGerarTextoHP);
    cbDiretorio->setGeometry(10, 229, 240, 18);
    btVisualizar = new QPushButton(QStringLiteral("&Visualizar..."), gbGerarTextoHP);
    btVisualizar->setGeometry(252, 226, 95, 24);

    cbIndexarRotulos = new QCheckBox(QStringLiteral("Inde&xar rótulos"), gbGerarTextoHP);
    cbIndexarRotulos->setGeometry(335, 160, 161, 18);
    cbOrdenar = new QCheckBox(QStringLiteral("&Ordenar rótulos"), gbGerarTextoHP);
    cbOrdenar->setGeometry(335, 180, 161, 18);
    cbOrdenar->setChecked(true);
    sbGerarArquivos = new SpeedButton(QStringLiteral("G&erar Arquivos"), Glyph::Generate, gbGerarTextoHP);
    sbGerarArquivos->setGeometry(371, 226, 125, 24);

    pnGeraArq = new MessagePanel(this);
    pnGeraArq->setGeometry(103, 99, 329, 90);
    lbAguarde = new QLabel(QStringLiteral("Aguarde...   Gerando arquivos..."), pnGeraArq);
    lbAguarde->setFont(waitFont());
    lbAguarde->setAlignment(Qt::AlignCenter);
    lbAguarde->setGeometry(4, 8, 321, 20);
    lbArquivo = pageLabel(QStringLiteral("Arquivo:"), pnGeraArq, 96, 42);
    lbNomeArquivo = new QLabel(QStringLiteral("NomeArquivo"), pnGeraArq);
    lbNomeArquivo->setGeometry(lbArquivo->geometry().right() + 6, 42, 140, lbArquivo->height());
    // The row of the two labels above, once the run is over.
    pnGeraArq->setButtonRow(QRect(4, 36, 321, 25));
    sbSucesso = new SpeedButton(QStringLiteral("OK"), Glyph::Ok, pnGeraArq);
    sbSucesso->setFixedSize(85, 25);
    pnGeraArq->addButton(sbSucesso);
    sbSucesso->hide();
    btEnviarCalculadora = new QPushButton(QStringLiteral("Enviar para a &calculadora..."), pnGeraArq);
    btEnviarCalculadora->setFixedSize(174, 25);
    pnGeraArq->addButton(btEnviarCalculadora);
    btEnviarCalculadora->hide();
    // Inside the panel's frame, with a margin of its own.
    pnProgresso = new QFrame(pnGeraArq);
    pnProgresso->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnProgresso->setGeometry(8, 64, 313, 20);
    pbProgresso = new QProgressBar(pnProgresso);
    pbProgresso->setGeometry(1, 1, 311, 18);
    pbProgresso->setRange(0, 100);
    pbProgresso->setValue(0);
    pbProgresso->setTextVisible(false);
    // Under the progress bar once the run is over; the panel grows to hold it.
    lbMemoria = new QLabel(pnGeraArq);
    lbMemoria->setWordWrap(true);
    lbMemoria->setAlignment(Qt::AlignCenter);
    lbMemoria->hide();
    pnGeraArq->hide();

    setTabOrder(rgEsquemaASCII, rgAngulo);
    setTabOrder(rgAngulo, rgFracao);
    setTabOrder(rgFracao, dlDirDestino);
    setTabOrder(dlDirDestino, edDirDestino);
    setTabOrder(edDirDestino, cbOrdenar);
    setTabOrder(cbOrdenar, cbIndexarRotulos);
    setTabOrder(cbIndexarRotulos, cbSeguro);
    setTabOrder(cbSeguro, cbQuebrar);
    setTabOrder(cbQuebrar, cbDiretorio);
    setTabOrder(cbDiretorio, btVisualizar);
    giveHints({
        {rgEsquemaASCII, "Define a forma de tradução dos caracteres ASCII"},
        {rgAngulo, "Define o modo de ângulo da calculadora"},
        {rgFracao, "Define a marca de fração (. ou ,)"},
        {cbIndexarRotulos, "Adiciona um número indexador aos rótulos"},
        {cbOrdenar, "Ordena por ordem alfabetica os rótulos na HP"},
        {sbGerarArquivos, "Gera os arquivos de saída"},
        {cbSeguro, "Grava as seções para que a calculadora as receba como estão (precisa do esquema 3 para as aspas)"},
        {cbQuebrar, "Quebra as linhas do texto com mais de 22 caracteres entre as palavras, para que caibam na tela "
                    "da calculadora"},
        {cbDiretorio, "Grava também o texto inteiro como um diretório da calculadora num só arquivo, com o "
                      "visualizador VerTxt: uma só transferência"},
        {btVisualizar, "Mostra cada seção como a calculadora vai guardá-la, e o menu do visualizador"},
        {sbSucesso, "Fecha esta mensagem"},
        {btEnviarCalculadora, "Envia os arquivos gerados à calculadora pelo cabo serial (Kermit)"},
    });
}

void OutputOptionsPage::showMemory(const QString& line)
{
    const QRect bar = pnProgresso->geometry();
    lbMemoria->setText(line);
    lbMemoria->setGeometry(bar.left(), bar.bottom() + 5, bar.width(), lbMemoria->heightForWidth(bar.width()));
    lbMemoria->show();
    pnGeraArq->resize(pnGeraArq->width(), lbMemoria->geometry().bottom() + 7);
}

GenerationChoices OutputOptionsPage::choices() const
{
    return {{schemeDigit(rgEsquemaASCII->itemIndex()), angleLetter(rgAngulo->itemIndex()),
             fractionMark(rgFracao->itemIndex())},
            cbIndexarRotulos->isChecked(),
            cbOrdenar->isChecked(),
            cbSeguro->isChecked(),
            cbQuebrar->isChecked(),
            cbDiretorio->isChecked(),
            // Folder names are file-system names, not document text.
            QFile::encodeName(edDirDestino->text()).toStdString()};
}

// While the generation's message is up, Tab leads back to it, not round the options beneath.
bool OutputOptionsPage::focusNextPrevChild(bool next)
{
    if (!pnGeraArq->holdsKeyboard())
        return QWidget::focusNextPrevChild(next);
    pnGeraArq->focusNextStop(next);
    return true;
}

} // namespace quelmaro
