#include "document/Markup.h"

#include "document/LineBuffer.h"
#include "document/RecordingEditorLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quelmaro::test {
namespace {

using ::testing::ElementsAre;

const std::string SEP(kSeparador);

TEST(SeparatorLine, ContainsTheSeparatorTextExactly)
{
    struct Case {
        const char* name;
        std::string line;
        bool separator;
    };
    const std::vector<Case> cases = {
        {"the separator text alone", SEP, true},
        {"blanks in front, a comment behind", "  " + SEP + " comentário", true},
        {"twice in a line", SEP + SEP, true},
        {"twice with text between", SEP + " e " + SEP, true},
        {"right after other text", "x" + SEP, true},
        {"word in small letters", "$.---->>>> separador <<<<----.$", false},
        {"word in capitals", "$.---->>>> SEPARADOR <<<<----.$", false},
        {"three greater-than signs", "$.---->>> Separador <<<<----.$", false},
        {"three less-than signs", "$.---->>>> Separador <<<----.$", false},
        {"three hyphens", "$.--->>>> Separador <<<<----.$", false},
        {"blanks missing", "$.---->>>>Separador<<<<----.$", false},
        {"last character missing", SEP.substr(0, SEP.size() - 1), false},
        {"first character missing", SEP.substr(1), false},
        {"only the word", "Separador", false},
        {"empty line", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSeparatorLine(c.line), c.separator) << c.name;
}

// A line of `length` characters that holds the separator text starting at `at`.
std::string longLineWithSeparatorAt(std::size_t at, std::size_t length)
{
    std::string line(length, '.');
    line.replace(at, SEP.size(), SEP);
    return line;
}

struct TextCase {
    const char* name;
    std::string text;
    bool exists;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExisteSeparadorOn : public ::testing::TestWithParam<TextCase> {};

TEST_P(ExisteSeparadorOn, EditorLines)
{
    LineBuffer editor;
    editor.replaceAll(GetParam().text);
    int changes = 0;
    editor.setChangeHandler([&] { ++changes; });
    EXPECT_EQ(ExisteSeparador(editor), GetParam().exists);
    EXPECT_EQ(editor.text(), GetParam().text);
    EXPECT_EQ(changes, 0);
}

TEST_P(ExisteSeparadorOn, TextLines)
{
    const std::string& text = GetParam().text;
    const TextLines lines = TextLines::split(text);
    EXPECT_EQ(ExisteSeparador(lines), GetParam().exists);
}

const std::size_t kSeparatorLast = kLineReadLimit - kSeparador.size(); // the last start still read

INSTANTIATE_TEST_SUITE_P(
    Texts, ExisteSeparadorOn,
    ::testing::Values(
        TextCase{"empty", "", false},
        TextCase{"plain_lines", "Lista de exercicios\r\nVetores:\r\nSoma\r\n", false},
        TextCase{"only_a_separator", SEP, true},
        TextCase{"separator_last_line", "a\r\nb\r\n" + SEP, true},
        TextCase{"separator_last_line_and_break", "a\r\n" + SEP + "\r\n", true},
        TextCase{"separator_first_line", SEP + "\r\nLab:\r\nconteudo", true},
        TextCase{"separator_with_comment", "texto\r\n  " + SEP + " fim", true},
        TextCase{"small_letter_word", "a\r\n$.---->>>> separador <<<<----.$\r\nb", false},
        TextCase{"three_greater_than", "$.---->>> Separador <<<<----.$\r\n", false},
        TextCase{"split_over_two_lines", "$.---->>>> Sepa\r\nrador <<<<----.$", false},
        TextCase{"split_at_the_blank", "$.---->>>>\r\n Separador <<<<----.$\r\n", false},
        TextCase{"many_lines_before_the_first", std::string(200, 'x') + "\r\nl\r\nl\r\nl\r\nl\r\n" + SEP, true},
        TextCase{"long_line_separator_ends_at_the_cut",
                 longLineWithSeparatorAt(kSeparatorLast, 6000), true},
        TextCase{"long_line_separator_across_the_cut",
                 longLineWithSeparatorAt(kSeparatorLast + 1, 6000), false},
        TextCase{"long_line_separator_far_beyond_the_cut",
                 "a\r\n" + longLineWithSeparatorAt(5000, 6000) + "\r\nb", false},
        TextCase{"long_line_then_separator_line",
                 longLineWithSeparatorAt(5000, 6000) + "\r\n" + SEP, true}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(ExisteSeparadorReads, LinesBelowTheCountInOrderUntilTheFirstFound)
{
    struct Case {
        std::string text;
        std::vector<int> reads;
        bool exists;
    };
    const std::vector<Case> cases = {
        {"", {}, false},
        {"a\r\nb\r\n", {0, 1}, false}, // the trailing empty row is not read
        {"a\r\n" + SEP + "\r\n" + SEP, {0, 1}, true},
        {SEP + "\r\nb", {0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        RecordingEditorLines editor;
        editor.replaceAll(c.text);
        EXPECT_EQ(ExisteSeparador(editor), c.exists);
        EXPECT_EQ(editor.lineReads, c.reads);
        EXPECT_EQ(editor.countReads, 1);
    }
}

} // namespace
} // namespace quelmaro::test
