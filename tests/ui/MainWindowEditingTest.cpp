// Step 3 as a user works on it: typing, the label field, separator insertion and the analysis.

#include "ui/support/MainWindowFixture.h"
#include "ui/support/TypedCharacters.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QStatusBar>

#include <functional>
#include <ostream>

#include <gmock/gmock.h>

namespace quelmaro::test {
namespace {

class Editing : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        toStep3();
    }
};

TEST_F(Editing, StartsEmptyWithTheFocusInTheEditor)
{
    EXPECT_EQ(QApplication::focusWidget(), w().reTexto);
    EXPECT_FALSE(w().sbProximo->isEnabled());
    EXPECT_FALSE(w().sbAnterior->isEnabled());
    type(w().reTexto, "x");
    EXPECT_TRUE(w().sbProximo->isEnabled());
    EXPECT_TRUE(w().sbAnalisaTexto->isEnabled());
    key(w().reTexto, Qt::Key_Backspace);
    EXPECT_FALSE(w().sbProximo->isEnabled());
    EXPECT_FALSE(w().sbAnalisaTexto->isEnabled());
}

struct LabelTyping {
    const char* name;
    QString typed;
    QString field;
};

class LabelField : public Editing, public ::testing::WithParamInterface<LabelTyping> {};

TEST_P(LabelField, AcceptsOnlyLabelCharactersAndNoDigitInFront)
{
    type(w().edRotulo, GetParam().typed);
    EXPECT_EQ(w().edRotulo->text(), GetParam().field);
    EXPECT_EQ(w().sbInsereSeparador->isEnabled(), !GetParam().field.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelField,
    ::testing::Values(LabelTyping{"DigitInFront", "1", "a"}, LabelTyping{"DigitThenLetters", "1bc", "abc"},
                      LabelTyping{"Refused", " -.:!", ""}, LabelTyping{"Mixed", "Cap 3 - x", "Cap3x"},
                      LabelTyping{"TwentySixth", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxy"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelField, DigitTypedInFrontMovesTheCaretToTheEnd)
{
    type(w().edRotulo, "abc");
    w().edRotulo->setCursorPosition(0);
    type(w().edRotulo, "7");
    EXPECT_EQ(w().edRotulo->text(), "aabc");
    EXPECT_EQ(w().edRotulo->cursorPosition(), 4);
}

TEST_F(LabelField, DeletingTheLetterInFrontOfADigit)
{
    type(w().edRotulo, "a1b");
    w().edRotulo->setCursorPosition(1);
    key(w().edRotulo, Qt::Key_Backspace);
    EXPECT_EQ(w().edRotulo->text(), "ab");
}

TEST_F(LabelField, AccentedLettersAndEnterAddNothing)
{
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("ç"));
    QApplication::sendEvent(w().edRotulo, &accented);
    key(w().edRotulo, Qt::Key_Return);
    EXPECT_TRUE(w().edRotulo->text().isEmpty());
}

TEST_F(LabelField, PastedTextIsNotFilteredButLosesADigitInFront)
{
    QApplication::clipboard()->setText("9 vidas");
    w().edRotulo->paste();
    EXPECT_EQ(w().edRotulo->text(), "a vidas");
    key(w().edRotulo, Qt::Key_Return);
    EXPECT_EQ(text(), SEP + "\r\na vidas:\r\n");
}

TEST_F(Editing, F2JumpsToTheLabelFieldAndEnterOnAnEmptyFieldBack)
{
    type(w().reTexto, "abc");
    key(w().reTexto, Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), w().edRotulo);
    EXPECT_EQ(text(), "abc");
    key(w().edRotulo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w().reTexto);
    EXPECT_EQ(text(), "abc");
}

struct Insertion {
    const char* name;
    std::string before;
    std::size_t caret; // position in the text; npos for its end
    std::string after;
    int caretRow;
};

class SeparatorInsertion : public Editing, public ::testing::WithParamInterface<Insertion> {};

TEST_P(SeparatorInsertion, PutsTheMarkupAtTheCaretRow)
{
    const Insertion& c = GetParam();
    typeText(c.before);
    w().lines().setCaretPosition(c.caret == std::string::npos ? c.before.size() : c.caret);
    type(w().edRotulo, "Lab");
    click(w().sbInsereSeparador);
    EXPECT_EQ(text(), c.after);
    EXPECT_EQ(w().lines().caretRow(), c.caretRow);
    EXPECT_TRUE(w().edRotulo->text().isEmpty());
    EXPECT_FALSE(w().sbInsereSeparador->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w().reTexto);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeparatorInsertion,
    ::testing::Values(
        Insertion{"EmptyText", "", 0, SEP + "\r\nLab:\r\n", 2},
        Insertion{"LastLineWithoutBreak", "L0\r\nL1\r\nL2", 8, "L0\r\nL1\r\nL2\r\n\r\n" + SEP + "\r\nLab:\r\n", 6},
        Insertion{"EndOfTextAfterABreak", "L0\r\nL1\r\nL2\r\n", std::string::npos,
                  "L0\r\nL1\r\nL2\r\n\r\n" + SEP + "\r\nLab:\r\n", 6},
        Insertion{"MiddleOfText", "L0\r\nL1\r\nL2\r\nL3\r\nL4", 9,
                  "L0\r\nL1\r\nL2\r\nL3\r\n" + SEP + "\r\nLab:\r\nL4\r\n\r\n", 6},
        Insertion{"FirstRow", "L0\r\nL1", 1, SEP + "\r\nLab:\r\nL0\r\nL1", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editing, EnterInTheLabelFieldInsertsLikeTheButton)
{
    type(w().reTexto, "x");
    key(w().reTexto, Qt::Key_Return);
    key(w().reTexto, Qt::Key_F2);
    type(w().edRotulo, "Vetores");
    key(w().edRotulo, Qt::Key_Return);
    EXPECT_EQ(text(), "x\r\n\r\n" + SEP + "\r\nVetores:\r\n");
    EXPECT_EQ(QApplication::focusWidget(), w().reTexto);
    type(w().reTexto, "Soma");
    EXPECT_EQ(text(), "x\r\n\r\n" + SEP + "\r\nVetores:\r\nSoma");
}

// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z in the editor, as a user presses them.
void undoKeys(QWidget* editor)
{
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
}
void redoKeys(QWidget* editor, bool withY)
{
    if (withY)
        QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    else
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

// What the program does to the text on step 3 is one undoable step, after the typing before it.
struct ProgramCommandCase {
    const char* name;
    std::string before; // typed before the command, line breaks as Enter
    std::function<void(TfrPrincipal&)> command;
    std::string after;
    bool redoWithY;
};

std::ostream& operator<<(std::ostream& os, const ProgramCommandCase& c)
{
    return os << c.name;
}

class ProgramCommands : public Editing, public ::testing::WithParamInterface<ProgramCommandCase> {
protected:
    void typeLines(const std::string& text)
    {
        for (char c : text) {
            if (c == '\n')
                key(w().reTexto, Qt::Key_Return);
            else
                type(w().reTexto, QString(QChar(c)));
        }
    }
};

TEST_P(ProgramCommands, AreOneStepToUndoAndRedoAndTheTypingBeforeStaysUndoable)
{
    const ProgramCommandCase& c = GetParam();
    typeLines(c.before);
    const std::string typed = text();
    c.command(w());
    ASSERT_EQ(text(), c.after);
    w().reTexto->setFocus();
    undoKeys(w().reTexto);
    EXPECT_EQ(text(), typed);
    redoKeys(w().reTexto, c.redoWithY);
    EXPECT_EQ(text(), c.after);
    undoKeys(w().reTexto);
    // The typing goes back too, word by word, to the empty text.
    for (int k = 0; k < 20 && !text().empty(); ++k)
        undoKeys(w().reTexto);
    EXPECT_EQ(text(), "");
    for (int k = 0; k < 40; ++k)
        redoKeys(w().reTexto, c.redoWithY);
    EXPECT_EQ(text(), c.after);
}

void insertLabel(TfrPrincipal& w, const QString& label)
{
    QTest::keyClicks(w.edRotulo, label);
    QTest::mouseClick(w.sbInsereSeparador, Qt::LeftButton);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramCommands,
    ::testing::Values(
        ProgramCommandCase{"insertion at the end", "Notas\nsoma",
                           [](TfrPrincipal& w) { insertLabel(w, QStringLiteral("Vetores")); },
                           "Notas\r\nsoma\r\n\r\n" + SEP + "\r\nVetores:\r\n", true},
        ProgramCommandCase{"insertion at the start",
                           "x",
                           [](TfrPrincipal& w) {
                               w.lines().setCaretPosition(0);
                               insertLabel(w, QStringLiteral("L"));
                           },
                           SEP + "\r\nL:\r\nx", false},
        ProgramCommandCase{"analysis",
                           "Resumo\n\n" + SEP + "\nFisica 1:\n\n\nF = m.a\n",
                           [](TfrPrincipal& w) { QTest::mouseClick(w.sbAnalisaTexto, Qt::LeftButton); },
                           "Resumo\r\n" + SEP + "\r\nFisicaa1:\r\nF = m.a\r\n", true},
        ProgramCommandCase{"analysis, redone with Ctrl+Shift+Z",
                           SEP + "\nA:\n\n" + SEP + "\nB:\nb\n",
                           [](TfrPrincipal& w) { QTest::mouseClick(w.sbAnalisaTexto, Qt::LeftButton); },
                           SEP + "\r\nA:\r\nb\r\n", false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A new text is written for the calculator: typed or pasted symbols get its codes, and what it has
// no code for becomes "?" with a word in the status bar.
struct NewTextCase {
    const char* name;
    QString typed;
    bool pasted;
    std::string bytes;
    QString shown;
    QString status;
};

std::ostream& operator<<(std::ostream& os, const NewTextCase& c)
{
    return os << c.name;
}

class NewText : public Editing, public ::testing::WithParamInterface<NewTextCase> {};

TEST_P(NewText, TakesTheCalculatorsSymbols)
{
    const NewTextCase& c = GetParam();
    if (c.pasted) {
        QApplication::clipboard()->setText(c.typed);
        key(w().reTexto, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeCharacters(w().reTexto, c.typed);
    }
    EXPECT_EQ(text(), c.bytes);
    EXPECT_EQ(w().reTexto->toPlainText(), c.shown);
    EXPECT_EQ(w().sbMensagens->currentMessage(), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewText,
    ::testing::Values(
        NewTextCase{"typed", QString::fromUtf8("2πr ≤ ∞"), false, "2\x87r \x89 \x9F", QString::fromUtf8("2πr ≤ ∞"),
                    QString()},
        NewTextCase{"pasted", QString::fromUtf8("Δx → 0, θ = 90°"), true, "\x9Bx \x8D 0, \x95 = 90\xB0",
                    QString::fromUtf8("Δx → 0, θ = 90°"), QString()},
        NewTextCase{"typed quotes", QString::fromUtf8("“x”"), false, "\xABx\xBB", QString::fromUtf8("«x»"), QString()},
        NewTextCase{"a character without a code typed", QString::fromUtf8("ok \u4E2D"), false, "ok ?",
                    QStringLiteral("ok ?"),
                    QString::fromUtf8("1 caractere digitado ou colado sem equivalente virou \"?\": \u4E2D (U+4E2D)")},
        NewTextCase{"pasted, two without a code", QString::fromUtf8("π\U0001F600\u4E2D\U0001F600"), true,
                    "\x87???", QString::fromUtf8("π???"),
                    QString::fromUtf8("3 caracteres digitados ou colados sem equivalente viraram \"?\": "
                                     "\U0001F600 (U+1F600), \u4E2D (U+4E2D)")}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(Editing, TheStatusNamesEveryCharacterTypingTurnedIntoQuestionMarks)
{
    typeCharacters(w().reTexto, QString::fromUtf8("a\u4E2Db\u263Ac\u4E2D"));
    EXPECT_EQ(w().sbMensagens->currentMessage(),
              QString::fromUtf8("3 caracteres digitados ou colados sem equivalente viraram \"?\": \u4E2D (U+4E2D), "
                                "\u263A (U+263A)"));
    // Bounded: the first ten different ones, then an ellipsis.
    for (char32_t c = 0x4E00; c < 0x4E0C; ++c)
        typeCharacters(w().reTexto, QString::fromUcs4(&c, 1));
    const QString many = w().sbMensagens->currentMessage();
    EXPECT_TRUE(many.startsWith(QStringLiteral("15 caracteres"))) << many.toStdString();
    EXPECT_EQ(many.count(QStringLiteral("(U+")), 10);
    EXPECT_TRUE(many.endsWith(QString::fromUtf8(", …"))) << many.toStdString();
    // A new page starts a new count.
    click(w().sbProximo);
    click(w().sbAnterior);
    typeCharacters(w().reTexto, QString::fromUtf8("\u4E2D"));
    EXPECT_EQ(w().sbMensagens->currentMessage(),
              QString::fromUtf8("1 caractere digitado ou colado sem equivalente virou \"?\": \u4E2D (U+4E2D)"));
}

// From the end of a long text: the caret stays on its line, at the same height in the view.
TEST_F(Editing, AnalysisKeepsTheCaretOnItsLineAndInView)
{
    std::string long_;
    for (int k = 0; k < 3000; ++k)
        long_ += (k % 50 == 0 ? SEP + "\r\nS" + std::to_string(k) + ":\r\n" : std::string()) + "linha " +
                 std::to_string(k) + "\r\n\r\n";
    typeText(long_ + "fim do texto");
    w().lines().setCaretPosition(text().size() - 3);
    const QRect was = w().reTexto->cursorRect(w().reTexto->caretPosition());
    ASSERT_FALSE(was.isNull());
    click(w().sbAnalisaTexto);
    const std::string analysed = text();
    ASSERT_LT(analysed.size(), long_.size());
    EXPECT_EQ(w().reTexto->caretPosition(), analysed.size() - 3);
    EXPECT_EQ(w().reTexto->cursorRect(w().reTexto->caretPosition()).top(), was.top());

    // A line in the middle, wherever it went.
    const std::size_t middle = analysed.find("linha 1234");
    typeText(analysed.substr(0, middle) + "\r\n\r\n" + analysed.substr(middle));
    w().lines().setCaretPosition(middle + 6);
    click(w().sbAnalisaTexto);
    EXPECT_EQ(w().reTexto->caretPosition(), middle + 2);
}

TEST_F(Editing, AnInsertionAfterAnAnalysisGoesBackFirst)
{
    typeText("a\r\n" + SEP + "\r\nL:\r\n\r\n\r\nb\r\n");
    click(w().sbAnalisaTexto);
    const std::string analysed = text();
    w().lines().setCaretPosition(text().size());
    type(w().edRotulo, "M");
    click(w().sbInsereSeparador);
    ASSERT_NE(text(), analysed);
    undoKeys(w().reTexto);
    EXPECT_EQ(text(), analysed);
    undoKeys(w().reTexto);
    EXPECT_EQ(text(), "a\r\n" + SEP + "\r\nL:\r\n\r\n\r\nb\r\n");
}

TEST_F(Editing, AnalysisTidiesTheTextBehindItsPanel)
{
    typeText("Meu resumo\r\n\r\n" + SEP + "\r\nFisica 1:\r\n\r\n\r\n" + SEP + "\r\nDuplicado:\r\nF = m.a\r\n\r\n"
             "E = m.c2\r\n--" + SEP + "--\r\n2a Lei de Newton - A\xE7\xE3o e Rea\xE7\xE3o:\r\nToda a\xE7\xE3o tem\r\n"
             "uma rea\xE7\xE3o.\r\n\r\n");
    bool panelShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { panelShown = panelShown || w().pnAnalisa->isVisible(); });
    watch.start(0);
    click(w().sbAnalisaTexto);
    EXPECT_TRUE(panelShown);
    EXPECT_FALSE(w().pnAnalisa->isVisible());
    EXPECT_EQ(text(), "Meu resumo\r\n" + SEP + "\r\nFisicaa1:\r\nF = m.a\r\nE = m.c2\r\n\r\n" + SEP +
                          "\r\naaaLeiadeaNewtonaaaAaaoae:\r\nToda a\xE7\xE3o tem\r\numa rea\xE7\xE3o.\r\n");
    EXPECT_EQ(w().reTexto->toPlainText().split(u'\n')[8], QString::fromUtf8("Toda ação tem"));
}

TEST_F(Editing, AnalysisWithoutSeparatorWarnsAndChangesNothing)
{
    type(w().reTexto, "so texto");
    ModalDialogs dialogs;
    click(w().sbAnalisaTexto);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].title, "Warning");
    EXPECT_EQ(dialogs.seen()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(dialogs.seen()[0].text, QString::fromUtf8("Não foi encontrado nenhum rótulo identificador...\n"
                                                        "Não será possível continuar...\n\n"
                                                        "Verifique e tente novamente."));
    EXPECT_EQ(text(), "so texto");
    EXPECT_EQ(w().focusWidget(), w().reTexto);
}

} // namespace
} // namespace quelmaro::test
