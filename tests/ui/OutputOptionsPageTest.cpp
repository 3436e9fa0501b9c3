// Step 4's check boxes as its table makes them: places, tab order, texts, defaults and the options
// they give.

#include "output/OptionRows.h"
#include "ui/support/Mnemonic.h"
#include "ui/widgets/WindowFont.h"
#include "ui/window/OutputOptionsPage.h"
#include "ui/widgets/SpeedButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <iterator>
#include <set>

namespace quelmaro {
namespace {

class OptionsPage : public ::testing::Test {
protected:
    OptionsPage()
    {
        stack.setFont(windowFont());
        stack.resize(536, 288);
        page = new OutputOptionsPage(&stack);
        stack.addWidget(page);
    }
    QStackedWidget stack;
    OutputOptionsPage* page = nullptr;
};

// The page as the layout has always had it: the table's computation gives the same places.
TEST_F(OptionsPage, PutsTodaysControlsInTheirPlaces)
{
    // The group box grows only to hold a row of boxes below the buttons' row.
    const QRect box = page->gbGerarTextoHP->geometry();
    EXPECT_EQ(box.topLeft(), QPoint(11, 10));
    EXPECT_EQ(box.width(), 506);
    EXPECT_GE(box.height(), 258);
    EXPECT_EQ(page->optionBox(&GenerationOptions::sorting)->geometry(), QRect(335, 180, 161, 18));
    EXPECT_EQ(page->optionBox(&GenerationOptions::indexing)->geometry(), QRect(335, 160, 161, 18));
    EXPECT_EQ(page->optionBox(&GenerationOptions::safe)->geometry().topLeft(), QPoint(10, 208));
    EXPECT_EQ(page->optionBox(&GenerationOptions::breakLines)->geometry(), QRect(252, 208, 244, 18));
    EXPECT_EQ(page->optionBox(&GenerationOptions::directory)->geometry(), QRect(10, 229, 240, 18));
    EXPECT_EQ(page->btVisualizar->geometry(), QRect(252, 226, 95, 24));
    EXPECT_EQ(page->sbGerarArquivos->geometry(), QRect(371, 226, 125, 24));
}

// Any row, today's or a new one: its box is where the page can show it, over no other control,
// with a mnemonic of its own, and its text fits.
TEST_F(OptionsPage, GivesEveryRowAPlaceOfItsOwn)
{
    const QRect inside = page->gbGerarTextoHP->contentsRect();
    EXPECT_TRUE(QRect(0, 0, 536, 288).contains(page->gbGerarTextoHP->geometry())); // the window's page stack
    const QList<QWidget*> controls = page->gbGerarTextoHP->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const OptionRow& row : kOptionRows) {
        const QCheckBox* box = page->optionBox(row.field);
        const std::string name(row.control);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(inside.contains(box->geometry())) << name;
        EXPECT_LE(box->sizeHint().width(), box->width()) << name;
        for (const QWidget* other : controls) {
            if (other != box) {
                EXPECT_FALSE(box->geometry().intersects(other->geometry()))
                    << name << " over " << other->objectName().toStdString();
            }
        }
    }
    std::set<QChar> mnemonics;
    for (const QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        if (const QChar key = test::mnemonicOf(button->text()); !key.isNull()) {
            EXPECT_TRUE(mnemonics.insert(key).second) << button->text().toStdString();
        }
    }
}

TEST_F(OptionsPage, BuildsEachRowsBoxWithItsNameTextHintAndDefault)
{
    QWidget* previous = page->edDirDestino;
    for (const OptionRow& row : kOptionRows) {
        QCheckBox* box = page->optionBox(row.field);
        EXPECT_EQ(box->objectName().toStdString(), row.control);
        EXPECT_EQ(box->text().toStdString(), row.caption);
        EXPECT_EQ(box->toolTip().toStdString(), row.hint);
        EXPECT_EQ(box->isChecked(), GenerationOptions{}.*row.field) << row.control;
        EXPECT_EQ(previous->nextInFocusChain(), box) << row.control;
        previous = box;
    }
    EXPECT_EQ(previous->nextInFocusChain(), page->btVisualizar);
    EXPECT_EQ(page->options(), GenerationOptions{});
}

// A box changes its own field, and no other.
TEST_F(OptionsPage, GivesEachBoxToItsField)
{
    for (const OptionRow& row : kOptionRows) {
        QCheckBox* box = page->optionBox(row.field);
        box->toggle();
        GenerationOptions expected;
        expected.*row.field = !(expected.*row.field);
        EXPECT_EQ(page->options(), expected) << row.control;
        box->toggle();
    }
}

} // namespace
} // namespace quelmaro
