// separatorFlags over snapshots whose lines no longer lie in the one text split cut them from: the
// analysis' output, and lines edited to view unrelated buffers. Each flag must be what reading the
// line itself says, and nothing outside the lines may be read.

#include "document/Markup.h"

#include "analysis/TextAnalysis.h"
#include "document/TextLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quelmaro {
namespace {

const std::string SEP(kSeparador);

// What reading each line on its own gives.
std::vector<char> flagsLineByLine(const TextLines& text)
{
    std::vector<char> flags;
    for (int i = 0; i < text.count(); ++i)
        flags.push_back(isSeparatorLine(text.line(i)) ? 1 : 0);
    return flags;
}

TEST(SeparatorFlagsAfterAnalysis, AreThoseOfTheAnalysedTextSplitAgain)
{
    const std::vector<std::string> texts = {
        // The separator line becomes the separator text, which is no view into the text.
        "x" + SEP + "\nAbc:\n",
        "x" + SEP + "\r\nAbc:\r\nconteudo\r\n",
        // Label lines that the analysis rewrites are owned by the snapshot.
        "antes\r\n" + SEP + " fim\r\n9 r\xF3tulo!:\r\nlinha\r\n\r\n\r\n" + SEP + "\r\n" +
            std::string(40, '?') + "\r\n" + SEP + "x\r\n",
        // Separators in a row and an empty line put in before each of them.
        SEP + "\r\n" + SEP + "\r\nA b:\r\nx\r\n" + SEP + "\r\n\r\n" + SEP + "\r\n" + SEP,
    };
    for (const std::string& bytes : texts) {
        SCOPED_TRACE(bytes);
        TextLines text = TextLines::split(bytes);
        analyseText(text);
        const std::string joined = text.join();
        const TextLines again = TextLines::split(joined);
        EXPECT_EQ(separatorFlags(text), flagsLineByLine(text));
        EXPECT_EQ(separatorFlags(text), separatorFlags(again));
    }
}

// Lines edited to view strings from elsewhere, in every order of their addresses.
struct EditedCase {
    const char* name;
    std::function<std::vector<std::string_view>(TextLines&, const std::string& elsewhere)> lines;
};

void PrintTo(const EditedCase& c, std::ostream* os)
{
    *os << c.name;
}

class SeparatorFlagsOfEditedLines : public ::testing::TestWithParam<EditedCase> {};

TEST_P(SeparatorFlagsOfEditedLines, AreWhatEachLineHolds)
{
    const std::string bytes = "um\r\n" + SEP + "\r\nRotulo:\r\ndois\r\n";
    // Another buffer with separator texts between the pieces the lines view.
    const std::string elsewhere = SEP + "abc" + SEP + "def" + SEP + "ghi";
    TextLines text = TextLines::split(bytes);
    text.lines() = GetParam().lines(text, elsewhere);
    EXPECT_EQ(separatorFlags(text), flagsLineByLine(text));
}

std::string_view piece(const std::string& s, std::size_t at, std::size_t n)
{
    return std::string_view(s).substr(at, n);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeparatorFlagsOfEditedLines,
    ::testing::Values(
        EditedCase{"constant_then_split_text",
                   [](TextLines& t, const std::string&) {
                       return std::vector<std::string_view>{kSeparador, t.fullLine(2), t.fullLine(3)};
                   }},
        EditedCase{"split_text_then_owned",
                   [](TextLines& t, const std::string&) {
                       return std::vector<std::string_view>{t.fullLine(0), t.own(SEP + " novo"), t.own("B:")};
                   }},
        EditedCase{"owned_then_constant",
                   [](TextLines& t, const std::string&) {
                       return std::vector<std::string_view>{t.own("zz"), kSeparador, t.own("")};
                   }},
        EditedCase{"pieces_of_another_buffer_between_its_separators",
                   [](TextLines&, const std::string& e) {
                       const std::size_t n = kSeparador.size();
                       return std::vector<std::string_view>{piece(e, n, 3), piece(e, 2 * n + 3, 3),
                                                            piece(e, 3 * n + 6, 3)};
                   }},
        EditedCase{"a_separator_cut_by_the_view",
                   [](TextLines&, const std::string& e) {
                       return std::vector<std::string_view>{piece(e, 0, 10), piece(e, 10, kSeparador.size())};
                   }},
        EditedCase{"lines_out_of_order_in_the_split_text",
                   [](TextLines& t, const std::string&) {
                       return std::vector<std::string_view>{t.fullLine(3), t.fullLine(1), t.fullLine(0)};
                   }},
        EditedCase{"the_separator_of_another_buffer_and_the_split_text",
                   [](TextLines& t, const std::string& e) {
                       return std::vector<std::string_view>{piece(e, 0, kSeparador.size()), t.fullLine(0),
                                                            piece(e, kSeparador.size() + 3, kSeparador.size())};
                   }}),
    [](const ::testing::TestParamInfo<EditedCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quelmaro
