#include "document/ChunkedLineReader.h"
#include "document/TextFile.h"

#include "analysis/RandomMarkup.h"
#include "document/Error.h"
#include "document/Markup.h"
#include "document/TextLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace quelmaro {
namespace {

using test::escapeBytes;
using ::testing::HasSubstr;

const std::string SEP(kSeparador);

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// An unnamed temporary file holding `bytes`, open for reading from its start.
File fileWith(const std::string& bytes)
{
    File file(std::tmpfile());
    if (!file)
        throw std::runtime_error("no temporary file");
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::rewind(file.get());
    return file;
}

// What the reader hands out, copied: a line, "|" and 1 when it is a separator line, else 0.
struct ReadResult {
    std::vector<std::string> lines;
    bool endsWithLineBreak = false;
    bool separatorSeen = false;
    std::size_t calls = 0; // calls of next() that gave lines
};

ReadResult readAll(const std::string& bytes, std::size_t chunkSize, std::size_t limit = kTextLimit)
{
    File file = fileWith(bytes);
    ChunkedLineReader reader(file.get(), "entrada.txt", chunkSize, limit);
    ReadResult result;
    std::vector<MarkedLine> lines;
    while (reader.next(lines)) {
        EXPECT_FALSE(lines.empty());
        ++result.calls;
        for (const MarkedLine& line : lines)
            result.lines.push_back(escapeBytes(line.text) + "|" + (line.separator ? "1" : "0"));
    }
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(reader.next(lines)) << "the end stays the end";
    result.endsWithLineBreak = reader.endsWithLineBreak();
    result.separatorSeen = reader.separatorSeen();
    EXPECT_EQ(reader.lineCount(), result.lines.size());
    return result;
}

// The same as cutting the whole text at once and asking each line whether it is a separator line.
ReadResult splitAll(const std::string& bytes)
{
    const TextLines text = TextLines::split(bytes);
    const std::vector<char> flags = separatorFlags(text);
    ReadResult result;
    for (int i = 0; i < text.count(); ++i) {
        result.lines.push_back(escapeBytes(text.fullLine(i)) + "|" + (flags[static_cast<std::size_t>(i)] ? "1" : "0"));
        result.separatorSeen = result.separatorSeen || flags[static_cast<std::size_t>(i)];
    }
    result.endsWithLineBreak = text.endsWithLineBreak();
    return result;
}

struct BoundaryCase {
    const char* name;
    std::string bytes;
    std::size_t chunkSize;
    std::vector<std::string> lines; // as ReadResult gives them
    bool endsWithLineBreak;
};

void PrintTo(const BoundaryCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<BoundaryCase>& boundaryCases()
{
    static const std::vector<BoundaryCase> cases = {
        {"CrLfSplitAcrossPieces", "ab\r\ncd", 3, {"ab|0", "cd|0"}, false},
        {"CrLfSplitAtTheEnd", "ab\r\n", 3, {"ab|0"}, true},
        {"LoneCrAtPieceEnd", "ab\rcd\n", 3, {"ab|0", "cd|0"}, true},
        {"LoneCrAtPieceEndThenCr", "ab\r\rc", 3, {"ab|0", "|0", "c|0"}, false},
        {"LoneCrLastByte", "ab\r", 3, {"ab|0"}, true},
        {"LfThenCrAreTwoBreaks", "a\n\rb", 2, {"a|0", "|0", "b|0"}, false},
        {"LineLongerThanThePiece", "0123456789abcdefghij\nxy", 4, {"0123456789abcdefghij|0", "xy|0"}, false},
        {"LongLastLineWithoutBreak", "x\n0123456789abcdefghij", 4, {"x|0", "0123456789abcdefghij|0"}, false},
        {"NoFinalBreak", "a\nb", 1, {"a|0", "b|0"}, false},
        {"OnlyABreak", "\r\n", 1, {"|0"}, true},
        {"EmptyLinesOfEveryForm", "\n\r\n\r\r", 2, {"|0", "|0", "|0", "|0"}, true},
        {"Empty", "", 4, {}, false},
        {"SeparatorAcrossPieces", "x\r\n" + SEP + "\r\nL:", 5, {"x|0", SEP + "|1", "L:|0"}, false},
        {"DecoratedSeparatorInALongLine", "<<" + SEP + ">>\n", 8, {"<<" + SEP + ">>|1"}, true},
        {"SeparatorBeyondTheReadLimit", std::string(4070, '-') + SEP + "\n" + SEP, 1000,
         {std::string(4070, '-') + SEP + "|0", SEP + "|1"}, false},
        {"SeparatorEndingAtTheReadLimit", std::string(4065, '-') + SEP + "tail\n", 100,
         {std::string(4065, '-') + SEP + "tail|1"}, true},
        {"SeparatorTextBrokenByABreak", "$.---->>>> Sepa\nrador <<<<----.$", 7,
         {"$.---->>>> Sepa|0", "rador <<<<----.$|0"}, false},
    };
    return cases;
}

class ChunkedReaderBoundary : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(ChunkedReaderBoundary, GivesTheLinesOfTheText)
{
    const BoundaryCase& c = GetParam();
    std::vector<std::string> expected;
    for (const std::string& line : c.lines) {
        const std::size_t bar = line.rfind('|');
        expected.push_back(escapeBytes(line.substr(0, bar)) + line.substr(bar));
    }
    const ReadResult read = readAll(c.bytes, c.chunkSize);
    EXPECT_EQ(read.lines, expected);
    EXPECT_EQ(read.endsWithLineBreak, c.endsWithLineBreak);
}

// Every piece size, from one byte to more than the whole text, cuts the same lines.
TEST_P(ChunkedReaderBoundary, EveryPieceSizeMatchesCuttingAtOnce)
{
    const BoundaryCase& c = GetParam();
    const ReadResult whole = splitAll(c.bytes);
    const std::size_t largest = c.bytes.size() < 200 ? c.bytes.size() + 2 : 70;
    for (std::size_t chunk = 1; chunk <= largest; ++chunk) {
        const ReadResult read = readAll(c.bytes, chunk);
        EXPECT_EQ(read.lines, whole.lines) << "pieces of " << chunk;
        EXPECT_EQ(read.endsWithLineBreak, whole.endsWithLineBreak) << "pieces of " << chunk;
        EXPECT_EQ(read.separatorSeen, whole.separatorSeen) << "pieces of " << chunk;
    }
}

INSTANTIATE_TEST_SUITE_P(Reader, ChunkedReaderBoundary, ::testing::ValuesIn(boundaryCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Texts of line breaks of every form, dollars and pieces of the separator text, in random order.
std::string randomBytes(std::mt19937& random)
{
    static const std::vector<std::string> pieces = {
        "\r", "\n", "\r\n", "\n\r", "a", "bc", " ", "$", "\xE7", SEP, SEP.substr(0, 12), SEP.substr(12),
        std::string(70, 'w')};
    std::string bytes;
    const int count = std::uniform_int_distribution<int>(0, 40)(random);
    for (int k = 0; k < count; ++k)
        bytes += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    return bytes;
}

TEST(ChunkedReaderRandom, MatchesCuttingAtOnce)
{
    std::mt19937 random(20240611);
    int mismatches = 0;
    for (int round = 0; round < 600 && mismatches < 5; ++round) {
        const std::string bytes = randomBytes(random);
        const ReadResult whole = splitAll(bytes);
        for (std::size_t chunk : {1, 2, 3, 5, 8, 31, 32, 64, 65, 1000}) {
            const ReadResult read = readAll(bytes, chunk);
            if (read.lines != whole.lines || read.endsWithLineBreak != whole.endsWithLineBreak) {
                ++mismatches;
                ADD_FAILURE() << "pieces of " << chunk << ", text \"" << escapeBytes(bytes) << '"';
            }
        }
    }
}

TEST(ChunkedReaderRandom, MarkupTextsInEveryLineBreakForm)
{
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        const std::string crlf = test::randomMarkup(seed);
        std::string lf, cr;
        for (std::size_t k = 0; k < crlf.size(); ++k) {
            if (crlf[k] == '\r')
                continue;
            lf += crlf[k];
            cr += crlf[k] == '\n' ? '\r' : crlf[k];
        }
        const ReadResult whole = splitAll(crlf);
        for (const std::string& form : {crlf, lf, cr})
            for (std::size_t chunk : {7, 64, 4096}) {
                const ReadResult read = readAll(form, chunk);
                EXPECT_EQ(read.lines, whole.lines) << "seed " << seed << ", pieces of " << chunk;
                EXPECT_EQ(read.endsWithLineBreak, whole.endsWithLineBreak) << "seed " << seed;
            }
    }
}

// A piece that completes no line gives no call: the reader goes on reading.
TEST(ChunkedReader, AskedForLinesReadsOnUntilALineEnds)
{
    const ReadResult read = readAll("abcdefgh\nij", 2);
    EXPECT_EQ(read.calls, 2u);
}

std::string refusal(const std::string& bytes, std::size_t chunkSize, std::size_t limit)
{
    try {
        readAll(bytes, chunkSize, limit);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

struct RefusalCase {
    const char* name;
    std::string bytes;
    std::size_t limit;
    bool refused;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChunkedReaderRefusal : public ::testing::TestWithParam<RefusalCase> {};

// The reader refuses what reading the whole file refuses, with the same message, whatever the pieces.
TEST_P(ChunkedReaderRefusal, AsReadingTheWholeFile)
{
    const RefusalCase& c = GetParam();
    for (std::size_t chunk : {1, 3, 16, 4096}) {
        const std::string message = refusal(c.bytes, chunk, c.limit);
        if (c.refused)
            EXPECT_THAT(message, HasSubstr(c.message)) << "pieces of " << chunk;
        else
            EXPECT_EQ(message, "") << "pieces of " << chunk;
    }
    // The same verdict from the first reading that only checks.
    File file = fileWith(c.bytes);
    std::string checked;
    try {
        checkTextStream(file.get(), "entrada.txt", c.limit, 3);
    } catch (const Error& e) {
        checked = e.what();
    }
    if (c.refused)
        EXPECT_THAT(checked, HasSubstr(c.message));
    else
        EXPECT_EQ(checked, "");
}

INSTANTIATE_TEST_SUITE_P(
    Reader, ChunkedReaderRefusal,
    ::testing::Values(
        RefusalCase{"NulFirst", std::string("\0abc\n", 5), kTextLimit, true,
                    "O arquivo entrada.txt não é um texto"},
        RefusalCase{"NulInTheLastPiece", "abc\ndef\n" + std::string("x\0", 2), kTextLimit, true,
                    "O arquivo entrada.txt não é um texto"},
        RefusalCase{"NulInALongLine", std::string(50, 'a') + std::string("\0", 1) + "b", kTextLimit, true,
                    "não é um texto"},
        // 4 bytes, 6 once the lone LF breaks are CR LF.
        RefusalCase{"LimitCountsCrLf", "a\nb\n", 5, true, "O arquivo entrada.txt é grande demais"},
        RefusalCase{"AtTheLimit", "a\nb\n", 6, false, ""},
        RefusalCase{"CrLfCountedOnce", "a\r\nb\r\n", 6, false, ""},
        RefusalCase{"LoneCrCountedTwice", "a\rb\r", 5, true, "é grande demais"},
        RefusalCase{"NoFinalBreakAtTheLimit", "ab\ncd", 6, false, ""},
        RefusalCase{"OneLongLine", std::string(40, 'z'), 39, true, "é grande demais"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CheckCase {
    const char* name;
    std::string bytes;
    bool separatorText;
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(TextCheck, FindsTheSeparatorTextWhereverThePiecesCut)
{
    const CheckCase& c = GetParam();
    for (std::size_t chunk = 1; chunk <= c.bytes.size() + 1; ++chunk) {
        File file = fileWith(c.bytes);
        EXPECT_EQ(checkTextStream(file.get(), "entrada.txt", kTextLimit, chunk), c.separatorText)
            << "pieces of " << chunk;
        EXPECT_EQ(std::fgetc(file.get()), EOF) << "left at the end";
    }
}

INSTANTIATE_TEST_SUITE_P(Reader, TextCheck,
                         ::testing::Values(CheckCase{"Alone", SEP, true},
                                           CheckCase{"InTheMiddle", "intro\n" + SEP + "\nL:\n", true},
                                           CheckCase{"AtTheEnd", "abc" + SEP, true},
                                           CheckCase{"None", "a\nb\n$.---->>>> Separador <<<<---.$\n", false},
                                           CheckCase{"BrokenByABreak", "$.---->>>> Sepa\nrador <<<<----.$", false},
                                           CheckCase{"Empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quelmaro
