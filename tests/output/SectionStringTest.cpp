// A section's string and its file, over random texts of quotes, backslashes, long lines, accented
// bytes and labels with and without ':', under every combination of the mend, line breaking, the
// transfer scheme and the binary directory: each form agrees with the others and with the
// calculator's model of what it holds.

#include "output/ImportedSection.h"

#include "document/Markup.h"
#include "output/DirectoryFile.h"
#include "output/GenerationRun.h"
#include "output/LineBreaking.h"
#include "output/RecordingHost.h"
#include "output/SafeSections.h"
#include "output/SectionFile.h"
#include "output/SectionScan.h"
#include "analysis/RandomMarkup.h"
#include "support/BinaryObjects.h"
#include "support/CalculatorModel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quelmaro {
namespace {

using test::RecordingHost;
using test::TempDir;
namespace calc = test::calc;

const std::vector<std::string> kLabels = {
    "Vetores:", "Matrizes", "F\xedsica:", "", ":", "\"Aspas\":", "a\\pi:", "  Espa\xe7os  :", "x\\\\y", "ele \"disse\"",
    "Resumo de eletricidade b\xe1sica muito longo:", "Se\xe7\xe3o",
};

const std::vector<std::string> kWords = {
    "Soma", "de", "\"oi\"", "\\065", "\\pi", "\\\\", "\\", "a\xe7\xe3o", "\x8d\x87\x80", "12\"", "x", "\\<<", "\\>>",
    "Pneumoultramicroscopicossilicovulcanoconiotico", "C:\\dados\\novo", "\"", "\xab\xbb",
};

std::string randomLine(std::mt19937& random)
{
    const auto below = [&](int n) { return std::uniform_int_distribution(0, n - 1)(random); };
    switch (below(12)) {
    case 0: return "";
    case 1: return std::string(static_cast<std::size_t>(1 + below(30)), ' ');
    case 2: {
        // Bytes the sequences, the quotes and the cuts meet in.
        const std::string bytes = "ab\"\\ \xe9";
        std::string line;
        for (int k = 20 + below(100); k > 0; --k)
            line += bytes[static_cast<std::size_t>(below(static_cast<int>(bytes.size())))];
        return line;
    }
    case 3:
        // Longer than reading gives a line.
        return below(4) == 0 ? std::string(kLineReadLimit - 3 + static_cast<std::size_t>(below(8)), 'x') : "fim.";
    default: {
        std::string line;
        // No space at all makes a long line's cuts hard ones, which the sequences move.
        const std::string space(static_cast<std::size_t>(below(4) == 0 ? 3 * below(2) : 1), ' ');
        for (int k = 1 + below(12); k > 0; --k)
            line += (line.empty() ? "" : space) + kWords[static_cast<std::size_t>(below(static_cast<int>(kWords.size())))];
        return line;
    }
    }
}

std::string randomText(std::mt19937& random)
{
    const auto below = [&](int n) { return std::uniform_int_distribution(0, n - 1)(random); };
    std::string text = below(2) ? "Notas\r\n" : "";
    for (int s = 1 + below(4); s > 0; --s) {
        text += std::string(kSeparador) + "\r\n";
        text += (below(5) ? kLabels[static_cast<std::size_t>(below(static_cast<int>(kLabels.size())))] : randomLine(random)) +
                "\r\n";
        for (int k = below(6); k > 0; --k)
            text += randomLine(random) + "\r\n";
        // Without the empty line before the next separator, the closing quote goes behind the line
        // before the last, and a line is left after it.
        if (below(3))
            text += "\r\n";
    }
    if (below(3) == 0)
        while (text.ends_with("\r\n"))
            text.resize(text.size() - 2);
    return text;
}

GenerationOptions writing(bool safe, bool breakLines, char scheme, bool binary)
{
    GenerationOptions how;
    how.safe = safe;
    how.breakLines = breakLines;
    how.transfer.scheme = scheme;
    how.binary = binary;
    return how;
}

std::vector<GenerationOptions> everyWriting()
{
    std::vector<GenerationOptions> all;
    for (const bool safe : {false, true})
        for (const bool breakLines : {false, true})
            for (const char scheme : {'0', '1', '2', '3'})
                for (const bool binary : {false, true})
                    all.push_back(writing(safe, breakLines, scheme, binary));
    return all;
}

std::string describe(const GenerationOptions& how)
{
    return std::string("scheme ") + how.transfer.scheme + (how.safe ? ", safe" : "") +
           (how.breakLines ? ", broken lines" : "") + (how.binary ? ", binary" : "");
}

// The string's lines, cut at each CR LF (no line of a text holds a CR or an LF).
std::vector<std::string> linesOf(std::string_view string)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (true) {
        const std::size_t end = string.find("\r\n", from);
        lines.emplace_back(string.substr(from, end == std::string_view::npos ? end : end - from));
        if (end == std::string_view::npos)
            return lines;
        from = end + 2;
    }
}

std::string withLf(std::string_view string)
{
    std::string lf;
    for (std::size_t k = 0; k < string.size(); ++k)
        if (!(string[k] == '\r' && k + 1 < string.size() && string[k + 1] == '\n'))
            lf += string[k];
    return lf;
}

// The string is the label line whole, then each content line up to the closing one as the file
// writes it (with breaking, its screen lines), one line each; a string that no content line closes
// ends with a line break. The file gives it between quotes, or mended, then the lines after the
// closing one, each ending with its break (the mend's only empty ones). The binary directory's is
// the mended string with LF for each CR LF, and the held string with `binary`.
TEST(SectionString, IsWhatTheFileTheDirectoryAndTheBinaryObjectHold)
{
    std::mt19937 random(2027);
    const std::vector<GenerationOptions> writings = everyWriting();
    for (int round = 0; round < 150; ++round) {
        const std::string bytes = randomText(random);
        const TextLines text = TextLines::split(bytes);
        for (const SectionSpan& span : scanSections(text)) {
            for (const GenerationOptions& how : writings) {
                const std::string context = "round " + std::to_string(round) + ", section " +
                                            std::to_string(span.number) + ", " + describe(how);
                const std::string string = sectionString(text, span, how);
                const int closing = stringClosing(text, span, how.safe);
                std::vector<std::string> expected = {std::string(writtenLine(text, span.label, how.safe))};
                for (int j = span.firstContent; j <= (closing < 0 ? span.end - 1 : closing); ++j) {
                    const std::string_view line = writtenLine(text, j, how.safe);
                    if (!how.breakLines) {
                        expected.emplace_back(line);
                        continue;
                    }
                    for (const std::string_view piece : screenPieces(line, how.safe ? '0' : how.transfer.scheme))
                        expected.emplace_back(piece);
                }
                if (closing < 0)
                    expected.emplace_back();
                ASSERT_EQ(linesOf(string), expected) << context;

                const std::string body = sectionBody(text, span, how);
                const std::string delimited = how.safe ? safeString(string, how.transfer.scheme) : "\"" + string + "\"";
                ASSERT_TRUE(body.starts_with(delimited)) << context;
                const std::string after = body.substr(delimited.size());
                EXPECT_EQ(after.empty(), closing < 0 || closing == span.end - 1) << context;
                if (!after.empty()) {
                    EXPECT_TRUE(after.ends_with("\r\n")) << context;
                }
                if (how.safe) {
                    EXPECT_EQ(after.find_first_not_of("\r\n"), std::string::npos) << context;
                }

                GenerationOptions mended = how;
                mended.safe = true;
                const std::string binary = binaryString(text, span, how);
                EXPECT_EQ(binary, withLf(sectionString(text, span, mended))) << context;
                if (how.binary) {
                    EXPECT_EQ(heldString(text, span, how), binary) << context;
                }
            }
            if (HasFailure())
                return;
        }
    }
}

// What the calculator's model holds once a mended scheme 3 set is installed, and what the binary
// directory holds under each entry, is the held string, section by section.
TEST(SectionString, HeldIsWhatTheCalculatorHolds)
{
    std::mt19937 random(48);
    TempDir dir;
    for (int round = 0; round < 120; ++round) {
        const std::string bytes = randomText(random);
        const TextLines text = TextLines::split(bytes);
        const std::vector<SectionSpan> spans = scanSections(text);
        for (const bool breakLines : {false, true}) {
            for (const bool binary : {false, true}) {
                const GenerationOptions how = writing(!binary, breakLines, '3', binary);
                const std::string context = "round " + std::to_string(round) + ", " + describe(how) + ": " +
                                            test::escapeBytes(bytes);
                RecordingHost host;
                host.folder = "r" + std::to_string(round) + (breakLines ? "b" : "") + (binary ? "d" : "");
                host.value = how;
                ASSERT_EQ(GerarArquivos(text, dir.path(), host).result, GenerationResult::Written) << context;
                const std::filesystem::path folder = dir.path() / host.folder;
                const std::vector<std::string> entries = heldEntries(text, spans, how);
                if (binary) {
                    const test::BinaryObject directory =
                        test::parseBinaryFile(test::readFile(folder / directoryFileName(folder)));
                    for (const SectionSpan& span : spans) {
                        const test::BinaryObject* held =
                            test::variable(directory, entries[static_cast<std::size_t>(span.number)]);
                        ASSERT_NE(held, nullptr) << "section " << span.number << ", " << context;
                        EXPECT_EQ(held->bytes, heldString(text, span, how)) << "section " << span.number << ", " << context;
                    }
                } else {
                    calc::Expectation expectation{false, {}, breakLines, calc::Series::G};
                    expectation.entry = [&](std::string_view, int number) {
                        return entries[static_cast<std::size_t>(number)];
                    };
                    const calc::FolderArrival arrived = calc::arrivals(text, folder, expectation);
                    for (const calc::SectionArrival& s : arrived.sections) {
                        ASSERT_TRUE(s.arrived) << "section " << s.number << ", " << context;
                        EXPECT_EQ(*s.arrived, heldString(text, spans[static_cast<std::size_t>(s.number)], how))
                            << "section " << s.number << ", " << context;
                    }
                }
                std::filesystem::remove_all(folder);
            }
        }
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace quelmaro
