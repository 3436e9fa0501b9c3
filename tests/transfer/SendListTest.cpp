// Which files of a generated folder go to the calculator, in which order and under which names:
// the folders are written by the generation run itself.

#include "transfer/SendList.h"

#include "document/Error.h"
#include "document/Markup.h"
#include "output/GenerationRun.h"
#include "output/RecordingHost.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quelmaro {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::RecordingHost;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

const std::string SEP(kSeparador);

std::vector<std::pair<std::string, std::string>> names(const std::vector<SendFile>& files)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const SendFile& f : files)
        out.emplace_back(f.localName, f.calculatorName);
    return out;
}

class SendList : public ::testing::Test {
protected:
    fs::path generate(const std::string& text, bool safe, bool directory)
    {
        host.folder = "Notas de aula";
        host.value.safe = safe;
        host.value.directory = directory;
        text_ = text;
        TextLines lines = TextLines::split(text_);
        GerarArquivos(lines, dir.path(), host);
        return dir.path() / host.folder;
    }
    const std::string twoSections = SEP + "\r\nVetores:\r\nSoma\r\n\r\n" + SEP + "\r\nMatrizes:\r\nDet\r\n";
    TempDir dir;
    RecordingHost host;
    std::string text_;
};

TEST_F(SendList, TheSectionsInOrderAndTheInstallerLastUnderTheNameItPurges)
{
    for (const bool safe : {false, true}) {
        const fs::path folder = generate(twoSections, safe, false);
        const std::vector<SendFile> files = filesToSend(folder, false);
        const std::string installer = safe ? "instala" : "INSTALA";
        EXPECT_THAT(names(files), ElementsAre(Pair("HP0000", "HP0000"), Pair("HP0001", "HP0001"),
                                              Pair("instala", installer)))
            << safe;
        for (const SendFile& f : files)
            EXPECT_EQ(f.size, static_cast<std::int64_t>(readFile(folder / f.localName).size()));
        // The name it purges is the one the installer's text gives.
        EXPECT_THAT(readFile(folder / "instala"), HasSubstr(installer + " } PURGE"));
    }
}

TEST_F(SendList, AMendedTextWithoutSectionsSendsItsInstallerAsInstala)
{
    const fs::path folder = generate("Só um texto\r\n" + SEP + "\r\n", true, false);
    EXPECT_THAT(names(filesToSend(folder, false)), ElementsAre(Pair("instala", "instala")));
}

TEST_F(SendList, TheDirectoryFileAloneUnderItsName)
{
    const fs::path folder = generate(twoSections, false, true);
    const std::vector<SendFile> files = filesToSend(folder, true);
    EXPECT_THAT(names(files), ElementsAre(Pair("NotasDeAula", "NotasDeAula")));
    EXPECT_EQ(directoryFileOf(folder), "NotasDeAula");
    // Without the option the set goes, and the directory file stays.
    EXPECT_EQ(filesToSend(folder, false).size(), 3u);
}

TEST_F(SendList, SectionNumbersPastFourDigitsComeAfterTheOthers)
{
    const fs::path folder = generate(twoSections, false, false);
    for (const char* name : {"HP9999", "HP10000", "HP0010"})
        fs::copy_file(folder / "HP0000", folder / name);
    fs::create_directory(folder / "HP0002"); // not a file
    std::vector<std::string> order;
    for (const SendFile& f : filesToSend(folder, false))
        order.push_back(f.calculatorName);
    EXPECT_THAT(order, ElementsAre("HP0000", "HP0001", "HP0010", "HP9999", "HP10000", "INSTALA"));
}

TEST_F(SendList, AFolderWithoutASetOrWithoutItsDirectoryFileIsRefusedWithWhatToDo)
{
    const fs::path folder = generate(twoSections, false, false);
    EXPECT_EQ(directoryFileOf(folder), std::nullopt);
    EXPECT_THAT([&] { filesToSend(folder, true); },
                ::testing::ThrowsMessage<Error>(HasSubstr("não tem o arquivo de diretório NotasDeAula")));
    fs::remove(folder / "instala");
    EXPECT_THAT([&] { filesToSend(folder, false); },
                ::testing::ThrowsMessage<Error>(HasSubstr("não tem um conjunto gerado")));
    EXPECT_THAT([&] { filesToSend(dir.path() / "nada", false); },
                ::testing::ThrowsMessage<Error>(HasSubstr("não existe")));
    // An installer that is not the run's.
    test::TempDir other;
    other.write("instala", "%%HP: T(3)A(D)F(.);\r\n\\<< 1 \\>>");
    EXPECT_THAT([&] { filesToSend(other.path(), false); },
                ::testing::ThrowsMessage<Error>(HasSubstr("não tem um conjunto gerado")));
}

} // namespace
} // namespace quelmaro
