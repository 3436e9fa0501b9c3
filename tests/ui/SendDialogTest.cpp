// "Enviar para a calculadora...": the success panel's button, the dialog's controls and what it
// remembers, and a send to C-Kermit's server on the far end of a pseudo-terminal pair.

#include "support/CliRun.h"
#include "ui/support/MainWindowFixture.h"
#include "ui/window/SendDialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QSettings>

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace quelmaro::test {
namespace {

using ::testing::HasSubstr;

const std::string kExample = "Lista de exercicios\r\n" + SEP + "\r\nVetores:\r\nSoma de dois vetores\r\n"
                             "Produto escalar\r\n\r\n" + SEP + "\r\nMatrizes:\r\nDeterminante 2x2";

// The character of a caption's mnemonic, lower case, or a null character.
QChar mnemonic(const QString& caption)
{
    for (qsizetype k = 0; k + 1 < caption.size(); ++k)
        if (caption[k] == u'&')
            return caption[k + 1].toLower();
    return {};
}

// The settings go to a folder of the test's own, read again by each new dialog.
class SettingsFolder {
public:
    SettingsFolder()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(dir_.path().string()));
    }

private:
    TempDir dir_;
};

// A folder that `quelmaro-cli gerar` wrote from the worked example, with or without its directory
// file, and a dialog on it.
class SendDialogTest : public ::testing::Test {
protected:
    std::filesystem::path generate(const std::string& name, bool directory = false)
    {
        const std::filesystem::path text = dir.write("texto.txt", kExample);
        std::vector<std::string> args = {"gerar", text.string(), "--raiz", root().string(), "--destino", name};
        if (directory)
            args.push_back("--diretorio");
        const CliResult run = runCli(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return root() / name;
    }
    std::filesystem::path root() const { return dir.path() / "SaidaHP"; }
    SendDialog& open(const std::filesystem::path& folder)
    {
        dialog = std::make_unique<SendDialog>(folder, nullptr);
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }

    TempDir dir;
    SettingsFolder settings;
    std::unique_ptr<SendDialog> dialog;
};

TEST_F(SendDialogTest, OffersTheSystemsPortsAnyDeviceAndTheSetAt9600)
{
    SendDialog& d = open(generate("notas"));
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    ASSERT_EQ(d.cmbPorta->count(), ports.size());
    for (int k = 0; k < ports.size(); ++k) {
        EXPECT_EQ(d.cmbPorta->itemData(k).toString(), ports[k].systemLocation());
        EXPECT_TRUE(d.cmbPorta->itemText(k).contains(ports[k].description()));
    }
    EXPECT_EQ(d.cmbPorta->isEnabled(), !ports.isEmpty());
    std::vector<int> speeds;
    for (int k = 0; k < d.cmbVelocidade->count(); ++k)
        speeds.push_back(d.cmbVelocidade->itemData(k).toInt());
    EXPECT_EQ(speeds, (std::vector<int>{1200, 2400, 4800, 9600}));
    EXPECT_EQ(d.cmbVelocidade->currentData().toInt(), 9600);
    EXPECT_TRUE(d.rbConjunto->isChecked());
    EXPECT_FALSE(d.cbEncerrar->isChecked());
    EXPECT_EQ(d.btCancelar->text(), "&Fechar");
    EXPECT_THAT(d.lbSituacao->text().toStdString(), HasSubstr("modo servidor"));

    // Any device may be typed: an emulator's pseudo-terminal is no serial port of the system.
    d.edDispositivo->clear();
    EXPECT_FALSE(d.btEnviar->isEnabled());
    QTest::keyClicks(d.edDispositivo, "/dev/pts/7");
    EXPECT_TRUE(d.btEnviar->isEnabled());
    EXPECT_EQ(d.cmbPorta->currentIndex(), -1);
    d.cmbVelocidade->setCurrentIndex(d.cmbVelocidade->findData(2400));
    d.cbEncerrar->click();
    const SendRequest request = d.request();
    EXPECT_EQ(request.folder, root() / "notas");
    EXPECT_EQ(request.device, "/dev/pts/7");
    EXPECT_EQ(request.speed, 2400);
    EXPECT_FALSE(request.directoryOnly);
    EXPECT_TRUE(request.finishServer);
}

// The directory file alone, only where the folder holds the one the run wrote.
struct DirectoryCase {
    const char* what;
    bool generated;   // gerar --diretorio
    bool usersFile;   // a file of the user's under the directory file's name, not a transfer file
    bool offered;
};

class DirectoryChoice : public SendDialogTest, public ::testing::WithParamInterface<DirectoryCase> {};

TEST_P(DirectoryChoice, IsOfferedOnlyWithTheDirectoryFile)
{
    const DirectoryCase& c = GetParam();
    const std::filesystem::path folder = generate("resumo", c.generated);
    if (c.usersFile)
        std::ofstream(folder / "resumo", std::ios::binary) << "minhas notas";
    SendDialog& d = open(folder);
    EXPECT_EQ(d.rbDiretorio->isEnabled(), c.offered);
    EXPECT_EQ(d.rbDiretorio->text().contains("resumo"), c.offered) << d.rbDiretorio->text().toStdString();
    EXPECT_TRUE(d.rbConjunto->isChecked());
    d.rbDiretorio->click();
    EXPECT_EQ(d.request().directoryOnly, c.offered);
}

INSTANTIATE_TEST_SUITE_P(Folders, DirectoryChoice,
                         ::testing::Values(DirectoryCase{"none", false, false, false},
                                           DirectoryCase{"generated", true, false, true},
                                           DirectoryCase{"usersFile", false, true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(SendDialogTest, EveryControlHasItsOwnMnemonicAndTabGoesDownTheDialog)
{
    SendDialog& d = open(generate("teclas", true));
    std::map<QChar, QString> seen;
    std::vector<QString> captions;
    for (QAbstractButton* button : d.findChildren<QAbstractButton*>())
        captions.push_back(button->text());
    for (QLabel* label : d.findChildren<QLabel*>())
        if (label->buddy())
            captions.push_back(label->text());
    for (const QString& caption : captions) {
        const QChar key = mnemonic(caption);
        ASSERT_FALSE(key.isNull()) << caption.toStdString();
        const auto [earlier, isNew] = seen.emplace(key, caption);
        EXPECT_TRUE(isNew) << caption.toStdString() << " and " << earlier->second.toStdString();
    }
    EXPECT_EQ(captions.size(), 8u);

    // Alt and the letter reach each control, as a keyboard user goes through it.
    QTest::keyClick(&d, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(d.focusWidget(), d.edDispositivo);
    QTest::keyClick(&d, Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(d.focusWidget(), d.cmbVelocidade);
    // A button's mnemonic clicks it after a short flash.
    QTest::keyClick(&d, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.rbDiretorio->isChecked(); }));
    QTest::keyClick(&d, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.cbEncerrar->isChecked(); }));

    // Tab from the device goes down the dialog to its buttons.
    d.edDispositivo->setFocus();
    std::vector<QWidget*> order;
    for (int k = 0; k < 6; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected = {d.cmbVelocidade, d.rbDiretorio, d.cbEncerrar, d.btEnviar,
                                            d.btCancelar};
    EXPECT_TRUE(std::search(order.begin(), order.end(), expected.begin(), expected.end()) == order.begin())
        << "focus went elsewhere";
}

TEST_F(SendDialogTest, EscClosesTheDialogWhenNothingIsUnderWay)
{
    SendDialog& d = open(generate("esc"));
    QTest::keyClick(d.edDispositivo, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

// A device that does not exist: the error report names it, and the next dialog proposes the device
// and speed chosen, for the user to mend and send again.
TEST_F(SendDialogTest, RemembersTheDeviceAndSpeedAndReportsAMissingDevice)
{
    const std::filesystem::path folder = generate("lembrar");
    const std::string device = (dir.path() / "ttyNada").string();
    {
        SendDialog& d = open(folder);
        d.edDispositivo->setText(QString::fromStdString(device));
        d.cmbVelocidade->setCurrentIndex(d.cmbVelocidade->findData(4800));
        ModalDialogs dialogs;
        QTest::mouseClick(d.btEnviar, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.seen().empty() && !d.sending(); }, 60000));
        EXPECT_EQ(dialogs.seen()[0].title, "Quelmaro");
        EXPECT_EQ(dialogs.seen()[0].icon, QMessageBox::Critical);
        EXPECT_THAT(dialogs.seen()[0].text.toStdString(), HasSubstr(device));
        EXPECT_EQ(d.btCancelar->text(), "&Fechar");
        EXPECT_TRUE(d.btEnviar->isEnabled());
    }
    SendDialog& again = open(folder);
    EXPECT_EQ(again.edDispositivo->text().toStdString(), device);
    EXPECT_EQ(again.cmbVelocidade->currentData().toInt(), 4800);
}

// The success panel offers the send, for the folder the run has just written.
TEST_F(MainWindow, TheSuccessPanelSendsTheFolderJustWritten)
{
    SettingsFolder settings;
    toStep3();
    typeText(kExample);
    click(w().sbProximo);
    w().edDirDestino->setText("enviar");
    EXPECT_FALSE(w().btEnviarCalculadora->isVisible());
    click(w().sbGerarArquivos);
    ASSERT_TRUE(w().btEnviarCalculadora->isVisible());
    EXPECT_EQ(w().btEnviarCalculadora->text(), "Enviar para a &calculadora...");
    std::set<QChar> keys;
    for (QAbstractButton* button : w().findChildren<QAbstractButton*>())
        if (button->isVisible() && button != w().btEnviarCalculadora)
            keys.insert(mnemonic(button->text()));
    EXPECT_EQ(keys.count(u'c'), 0u);
    EXPECT_TRUE(w().pnGeraArq->rect().contains(w().btEnviarCalculadora->geometry()));

    std::filesystem::path offered;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* send = qobject_cast<SendDialog*>(QApplication::activeModalWidget())) {
            offered = send->request().folder;
            send->reject();
        }
    });
    poll.start(10);
    click(w().btEnviarCalculadora);
    EXPECT_EQ(offered, root() / "enviar");
    EXPECT_TRUE(w().pnGeraArq->isVisible()); // the panel stays until the user closes it
}

} // namespace
} // namespace quelmaro::test
