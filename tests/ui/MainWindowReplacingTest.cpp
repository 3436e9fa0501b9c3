// Generating into a folder that holds an earlier set: the window asks first, and keeping the set is
// the default.

#include "ui/support/MainWindowFixture.h"

#include <gmock/gmock.h>

#include <QDateTime>
#include <QLocale>
#include <QStatusBar>

#include <chrono>
#include <fstream>
#include <ostream>

namespace quelmaro::test {
namespace {

namespace fs = std::filesystem;

const std::string kText = "Quimica\r\n" + SEP + "\r\nAcidos:\r\npH < 7\r\n" + SEP + "\r\nBases:\r\npH > 7";

struct ReplacingCase {
    const char* name;
    QMessageBox::StandardButton answer; // NoButton: Esc
    bool replaces;
};

std::ostream& operator<<(std::ostream& os, const ReplacingCase& c)
{
    return os << c.name;
}

class Replacing : public MainWindow, public ::testing::WithParamInterface<ReplacingCase> {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // An earlier set of three files, the latest written at a known time, and a file of the user's
        // (not counted).
        fs::create_directories(folder());
        for (const char* name : {"Original.txt", "HP0000", "instala"})
            writeFile(folder() / name, std::string("antes ") + name);
        writeFile(folder() / "minhas notas.txt", "minhas");
        latest = QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26));
        const auto at = [](const QDateTime& time) {
            return fs::file_time_type::clock::from_sys(
                std::chrono::sys_seconds(std::chrono::seconds(time.toSecsSinceEpoch())));
        };
        for (const char* name : {"Original.txt", "instala"})
            fs::last_write_time(folder() / name, at(latest.addDays(-1)));
        fs::last_write_time(folder() / "HP0000", at(latest));
        fs::last_write_time(folder() / "minhas notas.txt", at(latest.addDays(1)));
        toStep3();
        typeText(kText);
        click(w().sbProximo);
        w().edDirDestino->setText(QString::fromUtf8("Resumo de Física"));
    }
    fs::path folder() { return root() / "Resumo de F\xC3\xADsica"; }
    static void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    QDateTime latest;
};

TEST_P(Replacing, AsksWithTheSetsSizeAndDateAndKeepsItByDefault)
{
    ModalDialogs dialogs(GetParam().answer);
    click(w().sbGerarArquivos);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    const SeenDialog& asked = dialogs.seen()[0];
    EXPECT_EQ(asked.icon, QMessageBox::Question);
    EXPECT_EQ(asked.text.toStdString(), QString::fromUtf8("A pasta \"%1\" já guarda arquivos gerados antes: 3 arquivos, o mais "
                                            "recente de %2.\n\nSubstituí-los pelos arquivos deste texto? Os "
                                            "anteriores serão apagados.")
                              .arg(QString::fromStdString(folder().string()),
                                   QLocale::system().toString(latest, QLocale::ShortFormat))
                                         .toStdString());
    EXPECT_THAT(asked.buttons, ::testing::UnorderedElementsAre("&Substituir", "&Manter os anteriores"));
    EXPECT_EQ(asked.defaultButton, "&Manter os anteriores");
    EXPECT_EQ(readFile(folder() / "minhas notas.txt"), "minhas");

    if (GetParam().replaces) {
        EXPECT_EQ(readFile(folder() / "Original.txt"), kText);
        EXPECT_TRUE(w().sbSucesso->isVisible());
        return;
    }
    for (const char* name : {"Original.txt", "HP0000", "instala"})
        EXPECT_EQ(readFile(folder() / name), std::string("antes ") + name);
    EXPECT_FALSE(fs::exists(folder() / "HP0001"));
    EXPECT_EQ(w().sbMensagens->currentMessage().toStdString(),
              "Nada foi gravado: a pasta " + folder().string() + " ficou como estava");
    // The window is given back, with the name ready to be typed over: another name generates, and
    // Back still leads to the text.
    EXPECT_EQ(w().focusWidget(), w().edDirDestino);
    EXPECT_EQ(w().edDirDestino->selectedText(), QString::fromUtf8("Resumo de Física"));
    EXPECT_FALSE(w().pnGeraArq->isVisible());
    EXPECT_TRUE(w().sbAnterior->isEnabled());
    EXPECT_TRUE(w().sbSair->isEnabled());
    w().edDirDestino->setText("Resumo de Quimica");
    click(w().sbGerarArquivos);
    EXPECT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(readFile(root() / "Resumo de Quimica" / "Original.txt"), kText);
}

INSTANTIATE_TEST_SUITE_P(Answers, Replacing,
                         ::testing::Values(ReplacingCase{"Substituir", QMessageBox::Yes, true},
                                           ReplacingCase{"Manter", QMessageBox::No, false},
                                           ReplacingCase{"Esc", QMessageBox::NoButton, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quelmaro::test
