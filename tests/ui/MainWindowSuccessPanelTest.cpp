// The message at the end of a generation holds the keyboard until it is closed, as a message box
// does; the panel's own rules for any row of buttons.

#include "ui/support/MainWindowFixture.h"
#include "ui/window/MessagePanel.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QtTest/qtestspontaneevent.h>

#include <ostream>

namespace quelmaro::test {
namespace {

const std::string kText = "Notas\r\n" + SEP + "\r\nVetores:\r\nSoma\r\n" + SEP + "\r\nMatrizes:\r\nDeterminante";

class SuccessPanel : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        toStep3();
        typeText(kText);
        click(w().sbProximo);
        w().edDirDestino->setText("notas");
        click(w().sbGerarArquivos);
        ASSERT_TRUE(w().sbSucesso->isVisible());
    }
    bool panelUp() { return w().pnGeraArq->isVisible(); }
    QWidget* focus() { return QApplication::focusWidget(); }
    QWidget* firstOption() { return w().rgEsquemaASCII->item(w().rgEsquemaASCII->itemIndex()); }
};

TEST_F(SuccessPanel, TakesTheFocus)
{
    EXPECT_EQ(focus(), w().pnGeraArq);
}

// A key pressed while the panel has the focus: whether it closes the panel, and where the focus is then.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool closes;
};

std::ostream& operator<<(std::ostream& os, const KeyCase& c)
{
    return os << c.name;
}

class SuccessPanelKeys : public SuccessPanel, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SuccessPanelKeys, CloseItAsOkDoesOrKeepTheFocusOnIt)
{
    key(focus(), GetParam().key, GetParam().modifiers);
    EXPECT_EQ(panelUp(), !GetParam().closes);
    if (GetParam().closes) {
        // As OK leaves it: only Sair and Autor act, and the focus is on the page's first control.
        EXPECT_EQ(focus(), firstOption());
        EXPECT_TRUE(w().sbSair->isEnabled());
        EXPECT_TRUE(w().sbAutor->isEnabled());
        EXPECT_FALSE(w().sbGerarArquivos->isEnabled());
    } else {
        // On the panel, or on its other button (Enviar para a calculadora...).
        EXPECT_TRUE(focus() == w().pnGeraArq || w().pnGeraArq->isAncestorOf(focus())) << focus();
        EXPECT_FALSE(w().sbSair->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, SuccessPanelKeys,
                         ::testing::Values(KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, true},
                                           KeyCase{"Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
                                           KeyCase{"Esc", Qt::Key_Escape, Qt::NoModifier, true},
                                           KeyCase{"Space", Qt::Key_Space, Qt::NoModifier, true},
                                           KeyCase{"Tab", Qt::Key_Tab, Qt::NoModifier, false},
                                           KeyCase{"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, false},
                                           KeyCase{"a letter", Qt::Key_X, Qt::NoModifier, false},
                                           KeyCase{"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SuccessPanel, TabFromAnOptionClickedBeneathComesBackToIt)
{
    // The options stay usable with the mouse under the message.
    click(w().cbQuebrar);
    EXPECT_TRUE(w().cbQuebrar->isChecked());
    EXPECT_EQ(focus(), w().cbQuebrar);
    key(focus(), Qt::Key_Tab);
    EXPECT_EQ(focus(), w().pnGeraArq);
    key(focus(), Qt::Key_Escape);
    EXPECT_FALSE(panelUp());
    // Once it is closed, Tab goes round the options again.
    key(focus(), Qt::Key_Tab);
    EXPECT_NE(focus(), w().pnGeraArq);
    EXPECT_TRUE(w().tsPasso4->isAncestorOf(focus()));
}

// The window manager's close box and Alt+F4 ask as they do elsewhere; the message stays up meanwhile.
TEST_F(SuccessPanel, TheCloseBoxAsksTheQuitQuestion)
{
    const auto closeBox = [&] {
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        qApp->notify(&w(), &close);
        return close.isAccepted();
    };
    ModalDialogs dialogs(QMessageBox::No);
    EXPECT_FALSE(closeBox());
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].text, "Deseja encerrar este aplicativo?");
    EXPECT_TRUE(panelUp());
    dialogs.setAnswer(QMessageBox::Yes);
    EXPECT_TRUE(closeBox());
}

// The panel's rules for buttons that take the focus, as a later row of buttons will hold.
class PanelWithButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        page.resize(300, 200);
        panel = new MessagePanel(&page);
        panel->setGeometry(10, 10, 280, 100);
        panel->setButtonRow(QRect(4, 40, 272, 25));
        ok = new QPushButton(QStringLiteral("OK"));
        send = new QPushButton(QStringLiteral("Enviar"));
        panel->addButton(ok);
        panel->addButton(send);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++oks; });
        QObject::connect(send, &QPushButton::clicked, [this] { ++sends; });
        ok->hide();
        page.show();
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        EXPECT_FALSE(panel->holdsKeyboard());
        ok->show(); // the closing button shown: the panel takes the keyboard
    }
    QWidget* focus() { return QApplication::focusWidget(); }

    QWidget page;
    MessagePanel* panel = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* send = nullptr;
    int oks = 0;
    int sends = 0;
};

TEST_F(PanelWithButtons, TabGoesRoundItsButtonsAndEachKeyPressesTheRightOne)
{
    EXPECT_EQ(focus(), panel);
    EXPECT_LT(ok->x() + ok->width(), send->x()); // one row, in the order added
    QTest::keyClick(focus(), Qt::Key_Tab);
    EXPECT_EQ(focus(), ok);
    QTest::keyClick(focus(), Qt::Key_Tab);
    EXPECT_EQ(focus(), send);
    QTest::keyClick(focus(), Qt::Key_Tab);
    EXPECT_EQ(focus(), panel);
    QTest::keyClick(focus(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focus(), send);
    QTest::keyClick(focus(), Qt::Key_Return);
    QTest::keyClick(focus(), Qt::Key_Space);
    EXPECT_EQ(sends, 2);
    EXPECT_EQ(oks, 0);
    // Esc is the closing button's wherever the focus is in the panel.
    QTest::keyClick(focus(), Qt::Key_Escape);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(sends, 2);
}

} // namespace
} // namespace quelmaro::test
