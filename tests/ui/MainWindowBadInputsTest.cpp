// Bad inputs through the window: each gives the error report, the window stays usable and the
// user's text stays as it was.

#include "ui/support/TextsFolderFixture.h"

#include "platform/OutputRootLock.h"

#include <QDir>

#include <csignal>
#include <fstream>

#include <sys/resource.h>
#include <sys/stat.h>

namespace quelmaro::test {
namespace {

const std::string kText = "meu texto\r\n" + SEP + "\r\nL:\r\nconteudo";

class BadFiles : public TextsFolder, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadFiles, OnStep2AreReportedAndTheTextStays)
{
    const std::string kind = GetParam();
    const std::filesystem::path bad = texts / "ruim.txt";
    if (kind == "nul") {
        std::ofstream(bad, std::ios::binary) << std::string("abc\0def", 7);
    } else if (kind == "fifo") {
        ASSERT_EQ(mkfifo(bad.c_str(), 0600), 0); // reading it would wait for a writer
    } else if (kind == "device") {
        std::filesystem::create_symlink("/dev/null", bad);
    } else {
        std::ofstream(bad, std::ios::binary) << kText;
        std::filesystem::resize_file(bad, std::uintmax_t{300} << 20); // sparse
    }
    writeText("bom.txt", kText);

    chooseOpening();
    showTexts();
    pick("bom.txt");
    click(w().sbProximo);
    ASSERT_EQ(text(), kText);
    click(w().sbAnterior);

    pick("ruim.txt");
    ModalDialogs dialogs;
    click(w().sbProximo);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].title, "Quelmaro");
    EXPECT_TRUE(dialogs.seen()[0].text.contains(QString::fromStdString(bad.string())));
    if (kind == "fifo" || kind == "device") {
        EXPECT_TRUE(dialogs.seen()[0].text.contains("não é um arquivo comum")) << dialogs.seen()[0].text.toStdString();
    }
    EXPECT_EQ(page(), w().tsPasso2);
    EXPECT_EQ(text(), kText);
    pick("bom.txt");
    EXPECT_TRUE(w().sbProximo->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadFiles, ::testing::Values("nul", "huge", "fifo", "device"));

struct BadFolder {
    const char* name;
    std::string folder;
    std::string message;
};

class BadFolders : public MainWindow, public ::testing::WithParamInterface<BadFolder> {};

TEST_P(BadFolders, AreReportedAndLeaveTheWindowUsable)
{
    toStep3();
    typeText(kText);
    click(w().sbProximo);
    dir.write("SaidaHP/arquivo", "x");
    std::filesystem::create_directory_symlink(dir.path(), root() / "atalho");
    w().edDirDestino->setText(QString::fromStdString(GetParam().folder));
    ModalDialogs dialogs;
    click(w().sbGerarArquivos);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_TRUE(dialogs.seen()[0].text.contains(QString::fromStdString(GetParam().message)))
        << dialogs.seen()[0].text.toStdString();
    EXPECT_EQ(text(), kText);
    for (QAbstractButton* b : {w().sbGerarArquivos, w().sbSair, w().sbAutor, w().sbAnterior})
        EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(std::filesystem::exists(root() / "Original.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "sub")) << "made outside the root";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFolders,
    ::testing::Values(BadFolder{"DotDot", "..\\fora", "..\\fora"},
                      BadFolder{"Absolute", "/tmp/quelmaro-fora", "/tmp/quelmaro-fora"},
                      BadFolder{"TooLong", std::string(300, 'n'), "Invalid filename"},
                      BadFolder{"BelowAFile", "arquivo\\sub", "arquivo/sub"},
                      BadFolder{"LinkOutOfTheRoot", "atalho\\sub", "leva para fora da pasta de saída"},
                      BadFolder{"TemporaryOfTheProgram", "d\\.d.quelmaro-novo-meu",
                                "tem o nome de um temporário do programa (\".d.quelmaro-novo-meu\")"}),
    [](const auto& info) { return std::string(info.param.name); });

// What is wrong with the output root is said, in the window's error report: here a file has taken
// the root's place since the window started.
TEST_F(MainWindow, OutputRootThatIsAFileIsReportedWithWhatIsWrong)
{
    toStep3();
    typeText(kText);
    click(w().sbProximo);
    std::filesystem::remove_all(root());
    const std::filesystem::path file = dir.write(root().filename().string(), "x");
    ModalDialogs dialogs;
    click(w().sbGerarArquivos);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].text.toStdString(),
              "A pasta de saída " + file.string() + " não pode ser usada: não é uma pasta.");
    EXPECT_EQ(readFile(file), "x");
    EXPECT_TRUE(w().sbGerarArquivos->isEnabled());
}

TEST_F(MainWindow, OutputRootInUseByAnotherRunIsReportedAndTheWindowIsGivenBack)
{
    toStep3();
    typeText(kText);
    click(w().sbProximo);
    w().edDirDestino->setText("ocupada");
    const auto otherRun = lockOutputRoot(root(), std::chrono::milliseconds::zero());
    ModalDialogs dialogs;
    click(w().sbGerarArquivos);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_TRUE(dialogs.seen()[0].text.contains("está em uso por outra geração")) << dialogs.seen()[0].text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(root() / "ocupada"));
    for (QAbstractButton* b : {w().sbGerarArquivos, w().sbSair, w().sbAutor, w().sbAnterior})
        EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(text(), kText);
}

TEST_F(MainWindow, FullDiskLeavesTheFolderAsItWasSaysSoAndTheTextStays)
{
    // A copy of the text larger than the files can be; the lock file is smaller.
    const std::string longText = kText + "\r\n" + std::string(300, 'x');
    toStep3();
    typeText(longText);
    click(w().sbProximo);
    w().edDirDestino->setText("cheio");
    ModalDialogs dialogs;
    {
        // Files past a few bytes cannot be written, as on a full disk.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = 200;
        setrlimit(RLIMIT_FSIZE, &limit);
        click(w().sbGerarArquivos);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    ASSERT_EQ(dialogs.seen().size(), 1u);
    const std::string folder = (root() / "cheio").string();
    EXPECT_EQ(dialogs.seen()[0].text.toStdString(),
              folder + "/Original.txt: Failed to Save Stream (Disk full) (nada foi gravado: a pasta " + folder +
                  " ficou como estava)");
    // The folder that the run made for its set goes with it.
    EXPECT_FALSE(std::filesystem::exists(root() / "cheio"));
    EXPECT_EQ(text(), longText);
    EXPECT_TRUE(w().sbSair->isEnabled());
}

} // namespace
} // namespace quelmaro::test
