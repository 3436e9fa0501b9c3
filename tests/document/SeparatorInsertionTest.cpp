#include "document/SeparatorInsertion.h"

#include "document/Error.h"
#include "document/LineBuffer.h"
#include "document/Markup.h"
#include "document/RecordingEditorLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace quelmaro::test {
namespace {

using View = RecordingEditorLines::View;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string SEP(kSeparador);

std::string joined(const std::vector<std::string>& lines, bool endsWithBreak)
{
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k)
        text += (k ? "\r\n" : "") + lines[k];
    return endsWithBreak ? text + "\r\n" : text;
}

// The position where row `row` of `text` begins.
std::size_t rowStart(const std::string& text, int row)
{
    std::size_t at = 0;
    for (int r = 0; r < row; ++r)
        at = text.find('\n', at) + 1;
    return at;
}

const std::string kThreeLines = "L0\r\nL1\r\nL2";
const std::string kSevenLines = "L0\r\nL1\r\nL2\r\nL3\r\nL4\r\nL5\r\nL6";

struct Situation {
    const char* name;
    std::string before;
    std::vector<std::size_t> carets; // every one of them gives the same result
    int k;
    int c;
    std::vector<std::string> linesAfter;
    bool endsWithBreak;
    int caretRow;
    bool scrolled;
};

void PrintTo(const Situation& s, std::ostream* os)
{
    *os << s.name;
}

class SeparatorInsertion : public ::testing::TestWithParam<Situation> {};

TEST_P(SeparatorInsertion, InsertsAtTheCaretRow)
{
    const Situation& s = GetParam();
    const std::string after = joined(s.linesAfter, s.endsWithBreak);
    for (std::size_t caret : s.carets) {
        SCOPED_TRACE("caret at " + std::to_string(caret));
        RecordingEditorLines editor;
        editor.replaceAll(s.before);
        editor.setCaretPosition(caret);
        editor.changes = 0;
        int linhaCursor = -1;

        InsereSeparador(editor, "Lab", linhaCursor);

        EXPECT_EQ(linhaCursor, s.k);
        EXPECT_EQ(editor.text(), after);
        EXPECT_EQ(editor.count(), static_cast<int>(s.linesAfter.size()));
        EXPECT_EQ(editor.caretRow(), s.caretRow);
        EXPECT_EQ(editor.caretPosition(), rowStart(after, s.caretRow));
        // One change for each empty line asked for, one each for the separator and the label line.
        EXPECT_EQ(editor.changes, s.c + 2);
        if (s.scrolled) {
            EXPECT_THAT(editor.views, ElementsAre(View::ScrollToEnd, View::ScrollOneRowUp, View::ScrollOneRowUp));
        } else {
            EXPECT_THAT(editor.views, IsEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Situations, SeparatorInsertion,
    ::testing::Values(
        Situation{"empty text", "", {0}, 0, 0, {SEP, "Lab:"}, true, 2, true},
        Situation{"last line, no break at the end", kThreeLines, {8, 9, 10}, 2, 2,
                  {"L0", "L1", "L2", "", SEP, "Lab:"}, true, 6, true},
        Situation{"trailing empty row", kThreeLines + "\r\n", {12}, 3, 1,
                  {"L0", "L1", "L2", "", SEP, "Lab:"}, true, 6, true},
        Situation{"inner line, no break at the end", kSevenLines, {8, 9, 10}, 2, 2,
                  {"L0", "L1", "L2", "L3", SEP, "Lab:", "L4", "L5", "L6", ""}, true, 6, false},
        Situation{"line 0 of one line", "L0", {0, 1}, 0, 0, {SEP, "Lab:", "L0"}, false, 2, true},
        Situation{"line 0 of two lines", "L0\r\nL1", {0, 2}, 0, 0, {SEP, "Lab:", "L0", "L1"}, false, 2, true},
        Situation{"line 0 of two lines and a break", "L0\r\nL1\r\n", {0, 1}, 0, 0,
                  {SEP, "Lab:", "L0", "L1"}, true, 2, true},
        Situation{"line 0 of three lines", kThreeLines, {0, 2}, 0, 0, {SEP, "Lab:", "L0", "L1", "L2"}, false, 2,
                  false},
        Situation{"line 0 of three lines and a break", kThreeLines + "\r\n", {1}, 0, 0,
                  {SEP, "Lab:", "L0", "L1", "L2"}, true, 2, false},
        Situation{"last line before a break", kThreeLines + "\r\n", {8, 10}, 2, 2,
                  {"L0", "L1", "L2", "", SEP, "Lab:", ""}, true, 6, false},
        Situation{"inner line, break at the end", kSevenLines + "\r\n", {8, 10}, 2, 2,
                  {"L0", "L1", "L2", "L3", SEP, "Lab:", "L4", "L5", "L6", "", ""}, true, 6, false},
        Situation{"empty inner line", "L0\r\nL1\r\n\r\nL3\r\nL4\r\nL5\r\nL6", {8}, 2, 1,
                  {"L0", "L1", "", SEP, "Lab:", "L3", "L4", "L5", "L6"}, true, 5, false},
        Situation{"end of one empty line", "\r\n", {2}, 1, 1, {"", "", SEP, "Lab:"}, true, 4, true},
        Situation{"end of one empty line, caret in front", "\r\n", {0}, 0, 0, {SEP, "Lab:", ""}, true, 2, true}),
    [](const ::testing::TestParamInfo<Situation>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(SeparatorInsertionLabel, LabelLineIsTheLabelAndAColon)
{
    for (const std::string label : {"Lab", "Vetores", "a vidas", "abcdefghijklmnopqrstuvwxy"}) {
        SCOPED_TRACE(label);
        LineBuffer editor;
        int linhaCursor = -1;
        InsereSeparador(editor, label, linhaCursor);
        EXPECT_EQ(editor.line(0), SEP);
        EXPECT_EQ(editor.line(1), label + ":");
    }
    // The longest label the field takes gives a label line of 26 characters.
    LineBuffer editor;
    int linhaCursor = -1;
    InsereSeparador(editor, std::string(kLabelFieldMaxLength, 'z'), linhaCursor);
    EXPECT_EQ(editor.line(1).size(), 26u);
}

TEST(SeparatorInsertionLimit, FailingStepEndsTheInsertionAndEarlierLinesStay)
{
    struct Case {
        std::size_t limit;
        std::string after;
    };
    // "L0", "L1" with the caret on L1: two empty appends, then the separator, then the label line.
    const std::vector<Case> cases = {
        {8, "L0\r\nL1\r\n"},
        {10, "L0\r\nL1\r\n\r\n"},
        {43, "L0\r\nL1\r\n\r\n" + SEP + "\r\n"},
        {45, "L0\r\nL1\r\n\r\n" + SEP + "\r\nLa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        RecordingEditorLines editor(c.limit);
        editor.replaceAll("L0\r\nL1");
        editor.setCaretPosition(5);
        int linhaCursor = -1;
        try {
            InsereSeparador(editor, "Lab", linhaCursor);
            ADD_FAILURE() << "the insertion did not fail";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "RichEdit line insertion error");
        }
        EXPECT_EQ(linhaCursor, 1);
        EXPECT_EQ(editor.text(), c.after);
        EXPECT_THAT(editor.views, IsEmpty());
    }
}

TEST(LabelKeyFilter, AcceptsLabelCharactersAndBackspaceOnly)
{
    const std::string accepted = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789\b";
    for (int code = 0; code < 256; ++code) {
        const char typed = static_cast<char>(code);
        const char expected = accepted.find(typed) != std::string::npos ? typed : '\0';
        EXPECT_EQ(filterLabelKey(typed), expected) << "code " << code;
    }
    // The refusals that matter most, by name.
    for (const char typed : {' ', '-', '\xE9', '\xC7', '\r', '\n', '\t', ':', '_'})
        EXPECT_EQ(filterLabelKey(typed), '\0') << "code " << static_cast<int>(static_cast<unsigned char>(typed));
}

TEST(LabelFieldChange, EnablesInsertionAndReplacesADigitInFront)
{
    struct Case {
        std::string text;
        bool enabled;
        std::optional<std::string> newText;
    };
    const std::vector<Case> cases = {
        {"", false, std::nullopt},
        {"a", true, std::nullopt},
        {"Vetores", true, std::nullopt},
        {"1", true, "a"},
        {"0", true, "a"},
        {"9", true, "a"},
        {"7abc", true, "aabc"},
        {"1b", true, "ab"},
        {"9 vidas", true, "a vidas"},
        {"a1", true, std::nullopt},
        {" 9", true, std::nullopt},
        {"\xE9tica", true, std::nullopt},
        {"99", true, "a9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        const LabelFieldState state = labelFieldChanged(c.text);
        EXPECT_EQ(state.insertEnabled, c.enabled);
        EXPECT_EQ(state.newText, c.newText);
        if (state.newText) {
            // Setting the new text runs the rule again; it then only enables the button.
            const LabelFieldState again = labelFieldChanged(*state.newText);
            EXPECT_TRUE(again.insertEnabled);
            EXPECT_EQ(again.newText, std::nullopt);
        }
    }
}

// The label field driven by the two rules: keys go through the filter, every change through the
// change rule; backspace deletes in front of the caret.
struct LabelField {
    std::string text;
    std::size_t caret = 0;
    bool insertEnabled = false;

    void press(char key)
    {
        const char c = filterLabelKey(key);
        if (c == '\0')
            return;
        if (c == '\b') {
            if (caret > 0)
                change(text.erase(--caret, 1));
        } else if (text.size() < static_cast<std::size_t>(kLabelFieldMaxLength)) {
            text.insert(caret++, 1, c);
            change(text);
        }
    }
    void change(std::string newText)
    {
        text = std::move(newText);
        const LabelFieldState state = labelFieldChanged(text);
        insertEnabled = state.insertEnabled;
        if (state.newText) {
            caret = state.newText->size();
            change(*state.newText);
        }
    }
};

TEST(LabelFieldTyping, KeysAndChangesTogether)
{
    constexpr std::size_t kEnd = std::string::npos;
    struct Step {
        std::size_t caret; // where the caret is put first; kEnd leaves it where it is
        std::string keys;
    };
    struct Case {
        const char* name;
        std::string start;
        std::vector<Step> steps;
        std::string text;
        std::size_t caret;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"a digit in the empty field", "", {{kEnd, "1"}}, "a", 1, true},
        {"digit then letters", "", {{kEnd, "1bc"}}, "abc", 3, true},
        {"digit in front of abc", "abc", {{0, "7"}}, "aabc", 4, true},
        {"deleting the a of a1b", "a1b", {{1, "\b"}}, "ab", 2, true},
        {"refused keys add nothing", "ab", {{kEnd, " -\xE9\r"}}, "ab", 2, true},
        {"backspace still deletes", "ab", {{kEnd, "\b"}}, "a", 1, true},
        {"deleting everything disables", "ab", {{kEnd, "\b\b"}}, "", 0, false},
        {"no 26th character", "", {{kEnd, "abcdefghijklmnopqrstuvwxyz"}}, "abcdefghijklmnopqrstuvwxy", 25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelField field;
        field.change(c.start);
        field.caret = field.text.size();
        for (const Step& step : c.steps) {
            if (step.caret != kEnd)
                field.caret = step.caret;
            for (char key : step.keys)
                field.press(key);
        }
        EXPECT_EQ(field.text, c.text);
        EXPECT_EQ(field.caret, c.caret);
        EXPECT_EQ(field.insertEnabled, c.enabled);
    }
}

TEST(LabelFieldPaste, OnlyADigitInFrontIsReplaced)
{
    LabelField field;
    field.change("9 vidas");
    EXPECT_EQ(field.text, "a vidas");
    EXPECT_TRUE(field.insertEnabled);

    LineBuffer editor;
    int linhaCursor = -1;
    InsereSeparador(editor, field.text, linhaCursor);
    EXPECT_EQ(editor.line(1), "a vidas:");
}

TEST(EditorActions, FollowTheLineCount)
{
    for (const auto& [lines, enabled] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, true}, {500, true}})
        EXPECT_EQ(editorActionsEnabled(lines), enabled) << lines << " lines";

    // Hung on the editor's change notification, as the window does.
    LineBuffer editor;
    bool enabled = false;
    editor.setChangeHandler([&] { enabled = editorActionsEnabled(editor.count()); });
    editor.replaceAll("x");
    EXPECT_TRUE(enabled);
    editor.deleteLine(0);
    EXPECT_FALSE(enabled);
    editor.appendLine("");
    EXPECT_TRUE(enabled);
    editor.clear();
    EXPECT_FALSE(enabled);
}

} // namespace
} // namespace quelmaro::test
