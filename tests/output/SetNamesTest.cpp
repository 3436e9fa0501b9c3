#include "output/SetNames.h"
#include "output/FileSink.h"
#include "output/MenuEntries.h"
#include "output/OutputFile.h"
#include "output/Viewer.h"
#include "output/TransferHeader.h"

#include <gtest/gtest.h>

#include <tuple>

namespace quelmaro {
namespace {

class NumberTexts : public ::testing::TestWithParam<std::tuple<int, const char*>> {};

TEST_P(NumberTexts, HaveFourDigitsAtLeast)
{
    const auto [number, text] = GetParam();
    EXPECT_EQ(numberText(number), text);
    EXPECT_EQ(sectionFileName(number), std::string("HP") + text);
}

INSTANTIATE_TEST_SUITE_P(Table, NumberTexts,
                         ::testing::Values(std::make_tuple(0, "0000"), std::make_tuple(7, "0007"),
                                           std::make_tuple(42, "0042"), std::make_tuple(999, "0999"),
                                           std::make_tuple(9999, "9999"),
                                           std::make_tuple(10000, "10000"),
                                           std::make_tuple(123456, "123456")));

TEST_P(NumberTexts, NameTheirSectionFileBack)
{
    const int number = std::get<0>(GetParam());
    EXPECT_EQ(sectionFileNumber(sectionFileName(number)), number);
    EXPECT_TRUE(isSectionFileName(sectionFileName(number)));
    EXPECT_TRUE(isSetFileName(sectionFileName(number)));
}

// A folder's file names: whether one has the section files' form (an earlier set's file) and
// which section, if any, the run would write under it.
struct FileNameCase {
    const char* name;
    bool sectionForm;
    int number;
};

class FolderFileNames : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(FolderFileNames, AreKnownByTheirForm)
{
    const FileNameCase& c = GetParam();
    EXPECT_EQ(isSectionFileName(c.name), c.sectionForm);
    EXPECT_EQ(sectionFileNumber(c.name), c.number);
}

INSTANTIATE_TEST_SUITE_P(Table, FolderFileNames,
                         ::testing::Values(FileNameCase{"HP0042", true, 42}, FileNameCase{"HP00042", true, -1},
                                           FileNameCase{"HP42", false, -1}, FileNameCase{"HP", false, -1},
                                           FileNameCase{"hp0042", false, -1}, FileNameCase{"HP0042.txt", false, -1},
                                           FileNameCase{"HP-001", false, -1}, FileNameCase{"HP+001", false, -1},
                                           FileNameCase{"HP99999999999", true, -1}, FileNameCase{"XHP0001", false, -1}));

TEST(SetFileNames, AreTheCopyTheSectionFilesAndTheInstaller)
{
    EXPECT_TRUE(isSetFileName("Original.txt"));
    EXPECT_TRUE(isSetFileName("instala"));
    EXPECT_FALSE(isSetFileName("INSTALA"));
    EXPECT_FALSE(isSetFileName("original.txt"));
    EXPECT_FALSE(isSetFileName("HP12"));
}

struct PurgeCase {
    const char* installerEnd;
    const char* name;
};

class PurgedInstallerNames : public ::testing::TestWithParam<PurgeCase> {};

TEST_P(PurgedInstallerNames, AreReadFromTheLastPurge)
{
    const std::string installer = std::string("%%HP: T(3)A(D)F(.);\r\n\\<< CLLCD\r\n") + GetParam().installerEnd;
    EXPECT_EQ(purgedInstallerName(installer), GetParam().name);
    // Given in two pieces cut anywhere, and a byte at a time, as a large installer is.
    for (std::size_t cut = 0; cut <= installer.size(); ++cut) {
        PurgedNameSearch search;
        search.add(std::string_view(installer).substr(0, cut));
        search.add(std::string_view(installer).substr(cut));
        EXPECT_EQ(search.name(), GetParam().name) << cut;
    }
    PurgedNameSearch bytes;
    for (const char c : installer)
        bytes.add(std::string_view(&c, 1));
    EXPECT_EQ(bytes.name(), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PurgedInstallerNames,
    ::testing::Values(PurgeCase{"{ LOrigem LDestino INSTALA } PURGE\r\n\\>>", "INSTALA"},
                      PurgeCase{"{ LOrigem LDestino instala } PURGE\r\n\\>>", "instala"},
                      PurgeCase{"'instala' PURGE\r\n\\>>", "instala"},
                      PurgeCase{"{ LOrigem LDestino INSTALAR } PURGE\r\n\\>>", ""},
                      PurgeCase{"{ instala } PURGE\r\n{ LOrigem } PURGE\r\n\\>>", ""},
                      PurgeCase{"\\>>", ""}));

struct EntryCase {
    const char* labelLine;
    bool indexing;
    int number;
    const char* entry;
};

class LabelEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(LabelEntries, DropTheLastCharacterAndMayCarryTheNumber)
{
    const EntryCase& c = GetParam();
    EXPECT_EQ(labelEntry(c.labelLine, c.indexing, c.number), c.entry);
}

INSTANTIATE_TEST_SUITE_P(Table, LabelEntries,
                         ::testing::Values(EntryCase{"Vetores:", false, 0, "Vetores"},
                                           EntryCase{"Vetores:", true, 0, "Vetores~0000"},
                                           EntryCase{"Matrizes:", true, 1, "Matrizes~0001"},
                                           EntryCase{"abc", false, 3, "ab"},
                                           EntryCase{"x", false, 0, ""},
                                           EntryCase{"", false, 0, ""},
                                           EntryCase{"", true, 10000, "~10000"}));

TEST(TransferHeader, ReadsTheOptionCharacters)
{
    EXPECT_EQ(transferHeader({}), "%%HP: T(3)A(D)F(.);\r\n");
    EXPECT_EQ(transferHeader({'0', 'R', ','}), "%%HP: T(0)A(R)F(,);\r\n");
}

TEST(TransferHeader, OptionCharactersFollowTheSelectedItems)
{
    const std::string schemes = {schemeDigit(0), schemeDigit(1), schemeDigit(2), schemeDigit(3)};
    EXPECT_EQ(schemes, "0123");
    const std::string angles = {angleLetter(0), angleLetter(1), angleLetter(2), angleLetter(3),
                                angleLetter(-1)};
    EXPECT_EQ(angles, "DRGDD");
    const std::string marks = {fractionMark(0), fractionMark(1), fractionMark(2), fractionMark(-1)};
    EXPECT_EQ(marks, ".,..");
}

} // namespace
} // namespace quelmaro

namespace quelmaro {
namespace {

// The bytes of the one file written into it.
struct TextSink final : FileSink {
    std::string text;
    void write(const std::string&, std::string_view bytes) override { text.append(bytes); }
    void open(const std::string&) override {}
    void append(std::string_view bytes) override { text.append(bytes); }
    void close() override {}
};

// The series of the viewer an installer holds, read from the whole file and from pieces cut
// anywhere: an opening line cut in two or three is still found.
TEST(ViewerSeries, OfAFileInPiecesIsThatOfTheWholeFile)
{
    EntryList entries;
    entries.push_back("Notas");
    entries.push_back("Leis");
    for (const CalculatorSeries series : {CalculatorSeries::G, CalculatorSeries::S}) {
        TextSink sink;
        OutputFile out(sink, "instala");
        out.write("%%HP: T(3)A(D)F(.);\r\n{ ");
        writeViewer(out, entries, {}, series);
        out.close();
        const std::string& text = sink.text;
        ASSERT_EQ(viewerSeries(text), series);
        for (std::size_t cut = 0; cut <= text.size(); ++cut)
            for (const std::size_t second : {cut, std::min(text.size(), cut + 3)}) {
                ViewerSeriesSearch search;
                search.add(std::string_view(text).substr(0, cut));
                search.add(std::string_view(text).substr(cut, second - cut));
                search.add(std::string_view(text).substr(second));
                EXPECT_EQ(search.series(), series) << cut << " " << second;
            }
    }
}

} // namespace
} // namespace quelmaro
