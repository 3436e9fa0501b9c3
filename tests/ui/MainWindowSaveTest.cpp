// "Salvar texto como..." on step 3: Ctrl+S or the editor's context menu, the platform's save dialog,
// the text written as Original.txt is, and what the window knows afterwards.

#include "ui/support/TextsFolderFixture.h"
#include "ui/support/TypedCharacters.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStatusBar>

#include <gmock/gmock.h>

#include <functional>
#include <ostream>

namespace quelmaro::test {
namespace {

using ::testing::HasSubstr;

class SavingText : public TextsFolder {
protected:
    void SetUp() override
    {
        TextsFolder::SetUp();
        toStep3();
        typeCharacters(w().reTexto, QString::fromUtf8("Notas de física: π ≤ 4"));
        key(w().reTexto, Qt::Key_Return);
    }
    // The window active again, as after any dialog: the shortcut is the window's.
    void pressCtrlS()
    {
        w().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
        key(w().reTexto, Qt::Key_S, Qt::ControlModifier);
    }
    std::string status() { return w().sbMensagens->currentMessage().toStdString(); }

    // The calculator's codes of a new text: π 135, ≤ 137.
    const std::string typed = "Notas de f\xEDsica: \x87 \x89 4\r\n";
};

TEST_F(SavingText, CtrlSWritesTheTextsBytesWhereTheUserChooses)
{
    ASSERT_EQ(text(), typed);
    ModalDialogs dialogs;
    dialogs.chooseFile(QString::fromStdString((texts / "notas.txt").string()));
    pressCtrlS();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].title, "Salvar texto como");
    // A new text has no file yet: a name in step 2's folder is proposed.
    EXPECT_EQ(dialogs.seen()[0].text, w().flArquivos->folder() + QStringLiteral("/texto.txt"));
    EXPECT_EQ(readFile(texts / "notas.txt"), typed);
    EXPECT_EQ(status(), "Texto salvo em " + (texts / "notas.txt").string());
    EXPECT_FALSE(w().reTexto->isModified());
    EXPECT_EQ(page(), w().tsPasso3);
}

struct LaterChange {
    const char* name;
    std::function<void(TfrPrincipal&)> change;
};

class SavedThenChanged : public SavingText, public ::testing::WithParamInterface<LaterChange> {};

TEST_P(SavedThenChanged, TheWordOnTheSaveGoesWithTheChange)
{
    ModalDialogs dialogs;
    dialogs.chooseFile(QString::fromStdString((texts / "notas.txt").string()));
    typeText(SEP + "\r\nA:\r\n\r\nx");
    pressCtrlS();
    ASSERT_THAT(status(), HasSubstr("Texto salvo em "));
    key(w().reTexto, Qt::Key_End); // no change
    EXPECT_THAT(status(), HasSubstr("Texto salvo em "));
    GetParam().change(w());
    EXPECT_EQ(status(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedThenChanged,
                         ::testing::Values(LaterChange{"Typing", [](TfrPrincipal& w) { QTest::keyClicks(w.reTexto, "y"); }},
                                           LaterChange{"Analysis",
                                                       [](TfrPrincipal& w) {
                                                           QTest::mouseClick(w.sbAnalisaTexto, Qt::LeftButton);
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavingText, TheEditorsContextMenuOffersItToo)
{
    ModalDialogs dialogs;
    dialogs.chooseFile(QString::fromStdString((texts / "menu.txt").string()));
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            QTest::keyClick(menu, Qt::Key_S); // the mnemonic of "&Salvar texto como..."
    });
    // A right click on the text.
    QWidget* viewport = w().reTexto->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), viewport->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(viewport, &event);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].title, "Salvar texto como");
    EXPECT_EQ(readFile(texts / "menu.txt"), typed);
}

TEST_F(SavingText, ReplacingAFileAsksFirst)
{
    writeText("notas.txt", "antigo");
    const QString path = QString::fromStdString((texts / "notas.txt").string());
    ModalDialogs dialogs(QMessageBox::No);
    dialogs.chooseFile(path);
    pressCtrlS();
    ASSERT_EQ(dialogs.seen().size(), 2u); // the dialog and the question; then the dialog is given up
    EXPECT_THAT(dialogs.seen()[1].text.toStdString(), HasSubstr("already exists"));
    EXPECT_EQ(readFile(texts / "notas.txt"), "antigo");
    EXPECT_TRUE(w().reTexto->isModified());

    dialogs.setAnswer(QMessageBox::Yes);
    dialogs.chooseFile(path);
    pressCtrlS();
    EXPECT_EQ(readFile(texts / "notas.txt"), typed);
}

TEST_F(SavingText, AFailureIsTheWindowsErrorReport)
{
    writeText("arquivo", "x");
    const std::filesystem::path path = texts / "arquivo" / "notas.txt";
    ModalDialogs dialogs;
    dialogs.chooseFile(QString::fromStdString(path.string()));
    pressCtrlS();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[1].title, "Quelmaro");
    EXPECT_EQ(dialogs.seen()[1].icon, QMessageBox::Critical);
    EXPECT_EQ(dialogs.seen()[1].text.toStdString(), "Cannot create file " + path.string() + ".");
    EXPECT_TRUE(w().reTexto->isModified());
}

TEST_F(SavingText, ASavedTextBringsNoQuestionAndIsProposedAgain)
{
    ModalDialogs dialogs;
    dialogs.chooseFile(QString::fromStdString((texts / "notas.txt").string()));
    pressCtrlS();
    // Leaving says nothing of unsaved edits.
    dialogs.setAnswer(QMessageBox::No);
    click(w().sbSair);
    EXPECT_EQ(dialogs.seen().back().text, "Deseja encerrar este aplicativo?");
    // The next save proposes the file saved to.
    dialogs.setAnswer(QMessageBox::Ok);
    pressCtrlS();
    EXPECT_EQ(dialogs.seen().back().title, "Salvar texto como");
    EXPECT_EQ(dialogs.seen().back().text.toStdString(), (texts / "notas.txt").string());
}

TEST_F(SavingText, OnlyStep3Saves)
{
    click(w().sbProximo);
    ASSERT_EQ(page(), w().tsPasso4);
    ModalDialogs dialogs;
    key(&w(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.seen().empty());
}

// What the save dialog proposes for an opened file: the file itself, or for a text converted from
// UTF-8 a name of its own beside it, so that the original is not replaced by mistake.
struct ProposalCase {
    const char* name;
    std::string bytes;
    QMessageBox::StandardButton convert;
    const char* proposed;
};

std::ostream& operator<<(std::ostream& os, const ProposalCase& c)
{
    return os << c.name;
}

class SaveProposal : public TextsFolder, public ::testing::WithParamInterface<ProposalCase> {};

TEST_P(SaveProposal, NamesTheFileOrOneBesideIt)
{
    writeText("nota.txt", GetParam().bytes);
    chooseOpening();
    showTexts();
    ASSERT_NO_FATAL_FAILURE(pick("nota.txt"));
    ModalDialogs dialogs(GetParam().convert);
    click(w().sbProximo);
    ASSERT_EQ(page(), w().tsPasso3);
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    key(w().reTexto, Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(dialogs.seen().empty());
    EXPECT_EQ(dialogs.seen().back().title, "Salvar texto como");
    EXPECT_EQ(dialogs.seen().back().text.toStdString(), (texts / GetParam().proposed).string());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveProposal,
    ::testing::Values(ProposalCase{"Windows-1252", "a\xE7\xE3o\n", QMessageBox::Yes, "nota.txt"},
                      ProposalCase{"UTF-8 kept as it is", "a\xC3\xA7\xC3\xA3o\n", QMessageBox::No, "nota.txt"},
                      ProposalCase{"UTF-8 converted", "a\xC3\xA7\xC3\xA3o\n", QMessageBox::Yes,
                                   "nota-calculadora.txt"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

} // namespace
} // namespace quelmaro::test
