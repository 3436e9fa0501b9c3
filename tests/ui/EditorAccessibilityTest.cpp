// What assistive tools read of the editor: characters with one "\n" per row break, against the
// editor's bytes with CR LF.

#include "ui/editor/PlainTextEditor.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace quelmaro {
namespace {

class EditorAccessibility : public ::testing::Test {
protected:
    EditorAccessibility()
    {
        editor.resize(300, 200);
        editor.show();
        editor.setFocus();
        editor.setBytes("ab\r\n\x80" "d\r\n");
        accessible = QAccessible::queryAccessibleInterface(&editor);
    }
    QAccessibleTextInterface& text() { return *accessible->textInterface(); }

    PlainTextEditor editor{nullptr};
    QAccessibleInterface* accessible = nullptr;
};

TEST_F(EditorAccessibility, ReadsCharactersWithOneBreakPerRow)
{
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->textInterface(), nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().multiLine);
    EXPECT_TRUE(accessible->state().editable);
    EXPECT_EQ(text().characterCount(), 6);
    EXPECT_EQ(text().text(0, 6), QString::fromUtf8("ab\n€d\n"));
    EXPECT_EQ(text().text(2, 4), QString::fromUtf8("\n€"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QString::fromUtf8("ab\n€d\n"));
}

TEST_F(EditorAccessibility, CaretAndSelectionGoBothWays)
{
    // Offset 3 is the second row's start: byte 4, behind the CR LF.
    text().setCursorPosition(3);
    EXPECT_EQ(editor.caretPosition(), 4u);
    EXPECT_EQ(text().cursorPosition(), 3);
    text().setSelection(0, 1, 5);
    EXPECT_EQ(editor.selectionStart(), 1u);
    EXPECT_EQ(editor.selectionEnd(), 6u);
    int start = -1, end = -1;
    text().selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 5));
    EXPECT_EQ(text().selectionCount(), 1);
    text().removeSelection(0);
    EXPECT_EQ(text().selectionCount(), 0);
}

TEST_F(EditorAccessibility, CharacterPlacesAndPointsAgree)
{
    for (int offset : {0, 1, 3, 4}) {
        const QRect place = text().characterRect(offset);
        ASSERT_FALSE(place.isNull()) << offset;
        EXPECT_EQ(text().offsetAtPoint(place.center()), offset);
    }
}

} // namespace
} // namespace quelmaro
