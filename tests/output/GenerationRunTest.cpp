#include "output/GenerationRun.h"

#include "document/Error.h"
#include "document/Markup.h"
#include "output/RecordingHost.h"
#include "support/TempDir.h"
#include "support/JoinedLines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace quelmaro {
namespace {

using test::joinedLines;

namespace fs = std::filesystem;
using test::readFile;
using test::RecordingHost;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::string SEP(kSeparador);
const std::string H = "%%HP: T(3)A(D)F(.);\r\n";

// The worked example: nine lines, two sections.
const std::vector<std::string> kExample = {
    "Lista de exercicios", SEP, "Vetores:", "Soma de dois vetores", "Produto escalar", "", SEP,
    "Matrizes:", "Determinante 2x2"};

class GenerationRun : public ::testing::Test {
protected:
    GenerationResult run(const std::string& bytes)
    {
        text_ = bytes;
        TextLines lines = TextLines::split(text_);
        return GerarArquivos(lines, dir.path(), host);
    }
    std::string output(const std::string& name) const
    {
        return readFile(dir.path() / host.folder / name);
    }
    std::vector<std::string> sectionFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path() / host.folder))
            if (entry.path().filename().string().rfind("HP", 0) == 0)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    RecordingHost host;
    std::string text_;
};

TEST_F(GenerationRun, WorkedExampleGivesItsFilesByteForByte)
{
    ASSERT_EQ(run(joinedLines(kExample)), GenerationResult::Written);

    const std::string hp0 = H + "\"Vetores:\r\nSoma de dois vetores\r\nProduto escalar\"\r\n";
    const std::string hp1 = H + "\"Matrizes:\r\nDeterminante 2x2\"";
    EXPECT_EQ(output("HP0000"), hp0);
    EXPECT_EQ(hp0.size(), 72u);
    EXPECT_EQ(output("HP0001"), hp1);
    EXPECT_EQ(hp1.size(), 50u);
    EXPECT_EQ(output("Original.txt"), joinedLines(kExample));
    EXPECT_THAT(sectionFiles(), ElementsAre("HP0000", "HP0001"));

    const std::string installer = output("instala");
    EXPECT_EQ(installer.size(), 363u);
    EXPECT_EQ(installer,
              H + "\\<< CLLCD\r\n"
                  "\"Instalando...\" 3 DISP \r\n"
                  "{ \\<< CLLCD \"Escolha\" {\r\n"
                  "Matrizes\r\n"
                  "Vetores\r\n"
                  " } 1 CHOOSE\r\n"
                  "IF 1 == THEN EVAL END \\>> } OBJ\\-> DROP VerTxt STO {Vetores\r\n"
                  "Matrizes\r\n"
                  "} LDestino STO {\r\n"
                  "HP0000\r\n"
                  "HP0001\r\n"
                  "} LOrigem STO\r\n"
                  "1 2\r\n"
                  "FOR I LOrigem I GET DUP\r\n"
                  "EVAL SWAP PURGE\r\n"
                  "LDestino I GET STO\r\n"
                  "NEXT { VerTxt } ORDER\r\n"
                  "{ LOrigem LDestino INSTALA } PURGE\r\n"
                  "\\>>");
}

TEST_F(GenerationRun, FeedbackComesInTheOrderOfTheRun)
{
    run(joinedLines(kExample));
    EXPECT_THAT(host.calls,
                ElementsAre("started 9", "pending", "options", "destination", "file HP0000",
                            "pending", "progress 4", "progress 5", "progress 6", "file HP0001",
                            "pending", "progress 9", "sorting", "finished", "pending"));
    EXPECT_EQ(fs::path(host.destination), dir.path() / "saida");
}

TEST_F(GenerationRun, IndexingAndSortingShapeOnlyTheInstaller)
{
    host.indexingAt = [](int) { return true; };
    run(joinedLines(kExample));
    EXPECT_EQ(output("HP0000").size(), 72u);
    EXPECT_THAT(output("instala"),
                HasSubstr("{\r\nMatrizes~0001\r\nVetores~0000\r\n } 1 CHOOSE\r\n"
                          "IF 1 == THEN EVAL END \\>> } OBJ\\-> DROP VerTxt STO {Vetores~0000\r\n"
                          "Matrizes~0001\r\n}"));
}

TEST_F(GenerationRun, MenuKeepsTextOrderWithoutSorting)
{
    host.sortingValue = false;
    run(joinedLines(kExample));
    EXPECT_THAT(output("instala"), HasSubstr("{\r\nVetores\r\nMatrizes\r\n } 1 CHOOSE"));
}

TEST_F(GenerationRun, IndexingIsReadAgainForEverySection)
{
    // Ticked while the run lets pending work happen after the first section is named.
    host.indexingAt = [](int reads) { return reads >= 1; };
    run(joinedLines({SEP, "A:", "x", "", SEP, "B:", "y", "", SEP, "C:", "z"}));
    EXPECT_THAT(output("instala"), HasSubstr("STO {A\r\nB~0001\r\nC~0002\r\n} LDestino"));
}

TEST_F(GenerationRun, HeaderCarriesTheOptions)
{
    host.options = {'0', 'G', ','};
    run(joinedLines(kExample));
    EXPECT_EQ(output("HP0001"), "%%HP: T(0)A(G)F(,);\r\n\"Matrizes:\r\nDeterminante 2x2\"");
    EXPECT_EQ(output("instala").substr(0, 21), "%%HP: T(0)A(G)F(,);\r\n");
}

struct SectionCase {
    const char* name;
    std::vector<std::string> lines;
    bool finalBreak;
    std::vector<std::string> files; // expected content of HP0000, HP0001, ... after the header
};

class SectionFiles : public GenerationRun, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(SectionFiles, HoldTheSectionsAsCalculatorStrings)
{
    const SectionCase& c = GetParam();
    run(joinedLines(c.lines, c.finalBreak));
    std::vector<std::string> expectedNames;
    for (std::size_t k = 0; k < c.files.size(); ++k) {
        const std::string name = "HP000" + std::to_string(k);
        expectedNames.push_back(name);
        EXPECT_EQ(output(name), H + c.files[k]) << name;
    }
    EXPECT_EQ(sectionFiles(), expectedNames);
    EXPECT_EQ(output("Original.txt"), joinedLines(c.lines, c.finalBreak));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SectionFiles,
    ::testing::Values(
        SectionCase{"ContentRightAboveASeparator",
                    {SEP, "L1:", "a", "b", SEP, "L2:", "c"},
                    false,
                    {"\"L1:\r\na\"b\r\n", "\"L2:\r\nc\""}},
        SectionCase{"EmptyLinesInside", {SEP, "L1:", "a", "", "", "b"}, false,
                    {"\"L1:\r\na\r\n\r\n\r\nb\""}},
        SectionCase{"SeparatorAsLabelLine", {SEP, SEP, "x"}, false, {"\"" + SEP + "\r\nx\""}},
        SectionCase{"NoContentGetsClosed", {SEP, "L:", SEP, "M:", "x"}, false,
                    {"\"L:\r\n\"", "\"M:\r\nx\""}},
        SectionCase{"OneSeparatorAlone", {SEP}, false, {"\"\r\n\""}},
        SectionCase{"SingleLineRightAboveNextSeparator", {SEP, "L:", "a", SEP, "M:", "b"}, false,
                    {"\"L:\r\na\r\n\"", "\"M:\r\nb\""}},
        SectionCase{"SeparatorOnTheLastLineOpensNothing", {SEP, "L:", "x", SEP}, false,
                    {"\"L:\r\nx\r\n\""}},
        SectionCase{"FinalLineBreakChangesNoSectionFile", {"top", SEP, "L:", "x"}, true,
                    {"\"L:\r\nx\""}},
        SectionCase{"QuotesAndBackslashesGoInUnchanged", {SEP, "L\"\\:", "a\\065\"b"}, false,
                    {"\"L\"\\:\r\na\\065\"b\""}},
        SectionCase{"OnlySeparatorIsLastLine", {"a", SEP}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GenerationRun, WithoutSectionsTheInstallerHasEmptyLists)
{
    run(joinedLines({"a", "b", SEP}));
    EXPECT_THAT(output("instala"),
                HasSubstr("{ \\<< CLLCD \"Escolha\" {\r\n } 1 CHOOSE\r\n"
                          "IF 1 == THEN EVAL END \\>> } OBJ\\-> DROP VerTxt STO {} LDestino STO {\r\n"
                          "} LOrigem STO\r\n1 0\r\n"));
}

TEST_F(GenerationRun, OneSectionAndAnEmptyLabelEntry)
{
    run(joinedLines({SEP, ":", "x"}));
    EXPECT_THAT(output("instala"), HasSubstr("\"Escolha\" {\r\n\r\n } 1 CHOOSE\r\n"));
    EXPECT_THAT(output("instala"), HasSubstr("VerTxt STO {\r\n} LDestino STO {\r\nHP0000\r\n"));
    EXPECT_THAT(output("instala"), HasSubstr("\r\n1 1\r\n"));
}

TEST_F(GenerationRun, LongLinesAreCutInSectionFilesButNotInTheCopy)
{
    const std::string longLine(5000, 'x');
    run(joinedLines({SEP, "L:", longLine}));
    EXPECT_EQ(output("HP0000"), H + "\"L:\r\n" + std::string(4096, 'x') + "\"");
    EXPECT_EQ(output("Original.txt"), joinedLines({SEP, "L:", longLine}));
}

TEST_F(GenerationRun, NumbersPassFourDigits)
{
    std::vector<std::string> lines;
    for (int k = 0; k <= 10000; ++k) {
        lines.push_back(SEP);
        lines.push_back("L:");
    }
    host.indexingAt = [](int) { return true; };
    run(joinedLines(lines, true));
    EXPECT_EQ(output("HP9999"), H + "\"L:\r\n\"");
    EXPECT_EQ(output("HP10000"), H + "\"L:\r\n\"");
    EXPECT_THAT(output("instala"), HasSubstr("\r\nL~9999\r\nL~10000\r\n} LDestino"));
    EXPECT_THAT(output("instala"), HasSubstr("\r\nHP9999\r\nHP10000\r\n} LOrigem STO\r\n1 10001\r\n"));
}

TEST_F(GenerationRun, WithoutSeparatorNothingHappensButTheWarning)
{
    EXPECT_EQ(run(joinedLines({"a", "b"})), GenerationResult::NoSeparator);
    EXPECT_THAT(host.calls, ElementsAre("warn"));
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(GenerationRun, EmptyFolderNameTakesTheDefault)
{
    host.folder = "";
    run(joinedLines(kExample));
    EXPECT_EQ(host.calls.front(), "setFolderName 21_12_2023_14_30_00");
    EXPECT_TRUE(fs::exists(dir.path() / "21_12_2023_14_30_00" / "HP0001"));
}

struct FolderCase {
    const char* name;
    std::string folder;
    std::string destination; // below the root
};

class FolderNames : public GenerationRun, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FolderNames, ChooseTheDestination)
{
    dir.write("arquivo", "x");
    host.folder = GetParam().folder;
    run(joinedLines(kExample));
    fs::path expected = (dir.path() / GetParam().destination).lexically_normal();
    if (!expected.has_filename())
        expected = expected.parent_path();
    EXPECT_EQ(fs::path(host.destination), expected);
    EXPECT_TRUE(fs::exists(expected / "HP0001"));
    EXPECT_TRUE(fs::exists(expected / "instala"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderNames,
    ::testing::Values(FolderCase{"Backslashes", "a\\b", "a/b"},
                      FolderCase{"TrailingBackslash", "a\\b\\", "a/b"},
                      FolderCase{"Slashes", "c/d", "c/d"},
                      FolderCase{"Star", "x*y", "."},
                      FolderCase{"QuestionMarkBelowAFolder", "p\\q?", "p"},
                      FolderCase{"ExistingFile", "arquivo", "."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GenerationRun, WildcardNameMakesNoFolder)
{
    host.folder = "x*y";
    run(joinedLines(kExample));
    EXPECT_FALSE(fs::exists(dir.path() / "x*y"));
}

class LeavingNames : public GenerationRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(LeavingNames, AreRefusedBeforeAnythingChanges)
{
    host.folder = GetParam();
    try {
        run(joinedLines(kExample));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam()));
    }
    EXPECT_TRUE(host.calls.empty()) << host.calls.front();
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(Cases, LeavingNames,
                         ::testing::Values("..", "a\\..\\..\\b", "../x", "/tmp/x", "\\x"));

TEST_F(GenerationRun, OverwritesAnEarlierRunAndLeavesItsExtraFiles)
{
    run(joinedLines({SEP, "A:", "1", "", SEP, "B:", "2", "", SEP, "C:", "3"}));
    run(joinedLines(kExample));
    EXPECT_EQ(output("HP0000").size(), 72u);
    EXPECT_EQ(output("HP0002"), H + "\"C:\r\n3\"");
}

TEST_F(GenerationRun, RootThatIsAFileIsReportedWithItsPath)
{
    const fs::path file = dir.write("raiz", "x");
    text_ = joinedLines(kExample);
    TextLines lines = TextLines::split(text_);
    try {
        GerarArquivos(lines, file, host);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr((file / "saida").string()));
    }
}

TEST_F(GenerationRun, CopyReplacesAnEarlierOneWholeAndLeavesNoPassingFile)
{
    fs::create_directories(dir.path() / "saida");
    dir.write("saida/Original.txt", "antigo");
    run(joinedLines(kExample));
    EXPECT_EQ(output("Original.txt"), joinedLines(kExample));
    EXPECT_FALSE(fs::exists(dir.path() / "saida" / ".Original.txt.parcial"));
}

TEST_F(GenerationRun, CopyThatCannotBeCreatedNamesItsFullPath)
{
    fs::create_directories(dir.path() / "saida" / "Original.txt");
    try {
        run(joinedLines(kExample));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file " + (dir.path() / "saida" / "Original.txt").string());
    }
}

TEST_F(GenerationRun, SectionFileThatCannotBeCreatedStopsTheRun)
{
    fs::create_directories(dir.path() / "saida" / "HP0001");
    try {
        run(joinedLines(kExample));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr((dir.path() / "saida" / "HP0001").string()));
    }
    EXPECT_EQ(output("HP0000").size(), 72u);
    EXPECT_FALSE(fs::exists(dir.path() / "saida" / "instala"));
    EXPECT_EQ(host.calls.back(), "pending");
}

// /dev/full takes no byte: every write to it fails as on a full disk.
class FullDisk : public GenerationRun {
protected:
    void SetUp() override
    {
        if (!fs::exists("/dev/full"))
            GTEST_SKIP() << "no /dev/full here";
        fs::create_directories(dir.path() / "saida");
    }
    void fillUp(const std::string& name) { fs::create_symlink("/dev/full", dir.path() / "saida" / name); }
};

TEST_F(FullDisk, SectionFileIsReportedAndEarlierFilesStayComplete)
{
    fillUp("HP0001");
    try {
        run(joinedLines(kExample));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  (dir.path() / "saida" / "HP0001").string() + ": Disk full (arquivo incompleto)");
    }
    EXPECT_EQ(output("HP0000").size(), 72u);
    EXPECT_FALSE(fs::exists(dir.path() / "saida" / "instala"));
}

TEST_F(FullDisk, CopyOfTheTextIsReportedAndNeverLeftHalfWritten)
{
    // The copy is written under a passing name first.
    fillUp(".Original.txt.parcial");
    try {
        run(joinedLines(kExample));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  (dir.path() / "saida" / "Original.txt").string() +
                      ": Failed to Save Stream (Disk full)");
    }
    EXPECT_FALSE(fs::exists(dir.path() / "saida" / "HP0000"));
    EXPECT_FALSE(fs::exists(dir.path() / "saida" / "Original.txt"));
    EXPECT_FALSE(fs::exists(dir.path() / "saida" / ".Original.txt.parcial"));
}

TEST_F(FullDisk, InstallerIsReported)
{
    fillUp("instala");
    EXPECT_THROW(run(joinedLines(kExample)), Error);
    EXPECT_EQ(output("HP0001").size(), 50u);
    EXPECT_NE(host.calls.back(), "pending");
}


} // namespace
} // namespace quelmaro
