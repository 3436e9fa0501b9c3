// Inputs that should not be: each gives a clear message and an exit status, and writes nothing it
// should not.

#include "document/Markup.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace quelmaro::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const std::string SEP(kSeparador);

struct BadInput {
    const char* name;
    std::function<void(const TempDir&, const fs::path& input)> make; // writes the input file
    std::vector<std::string> extra;                                  // after "gerar INPUT --raiz ROOT"
    int status;
    std::string message; // part of standard error; "{input}" and "{root}" stand for those paths
};

class BadInputs : public ::testing::TestWithParam<BadInput> {
protected:
    std::string expand(std::string text) const
    {
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"{input}", input().string()},
                                         {"{root}", root().string()}})
            for (std::size_t at; (at = text.find(key)) != std::string::npos;)
                text.replace(at, key.size(), value);
        return text;
    }
    fs::path input() const { return dir.path() / "entrada.txt"; }
    fs::path root() const { return dir.path() / "raiz"; }

    TempDir dir;
};

TEST_P(BadInputs, GiveAClearMessageAndLoseNothing)
{
    const BadInput& c = GetParam();
    c.make(dir, input());
    fs::create_directories(root());
    dir.write("raiz/guardado", "x");
    std::vector<std::string> args = {"gerar", input().string(), "--raiz", root().string()};
    for (const std::string& arg : c.extra)
        args.push_back(expand(arg));
    const CliResult r = runCli(args);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, c.status);
    const std::string& err = r.err;
    EXPECT_THAT(err, HasSubstr(expand(c.message)));
    if (c.status != 0) {
        EXPECT_EQ(r.out, "");
        // Nothing but what was there before.
        std::vector<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(root()))
            entries.push_back(entry.path().lexically_relative(root()).string());
        EXPECT_EQ(entries, std::vector<std::string>{"guardado"}) << err;
    }
    EXPECT_EQ(readFile(root() / "guardado"), "x");
}

void write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

const std::string kText = SEP + "\r\nL:\r\nx\r\n";

INSTANTIATE_TEST_SUITE_P(
    Table, BadInputs,
    ::testing::Values(
        BadInput{"NulBytes", [](auto&, const fs::path& p) { write(p, kText + std::string("a\0b", 3)); }, {}, 3,
                 "{input} não é um texto"},
        BadInput{"BinaryFile",
                 [](auto&, const fs::path& p) {
                     std::string bytes;
                     for (int k = 0; k < 4096; ++k)
                         bytes += static_cast<char>((k * 37) & 0xFF);
                     write(p, bytes);
                 },
                 {}, 3, "{input} não é um texto"},
        BadInput{"LargerThanTheEditorHolds",
                 [](auto&, const fs::path& p) {
                     write(p, kText);
                     fs::resize_file(p, (std::uintmax_t{300} << 20)); // sparse: no disk used
                 },
                 {}, 3, "{input} é grande demais"},
        BadInput{"Missing", [](auto&, const fs::path&) {}, {}, 3, "Cannot open file {input}"},
        BadInput{"AFolder", [](auto&, const fs::path& p) { fs::create_directories(p); }, {}, 3,
                 "Cannot open file {input}"},
        BadInput{"OnlyLineBreaks", [](auto&, const fs::path& p) { write(p, "\r\n\n\r\r\n"); }, {}, 1,
                 "Não foi encontrado nenhum rótulo identificador..."},
        BadInput{"Empty", [](auto&, const fs::path& p) { write(p, ""); }, {}, 1, "Verifique e tente novamente."},
        BadInput{"DotDotInTheFolderName", [](auto&, const fs::path& p) { write(p, kText); },
                 {"--destino", "a\\..\\..\\b"}, 3, "a\\..\\..\\b"},
        BadInput{"AbsoluteFolderName", [](auto&, const fs::path& p) { write(p, kText); },
                 {"--destino", "/tmp/quelmaro-fora"}, 3, "/tmp/quelmaro-fora"},
        BadInput{"FolderNameOf300Characters", [](auto&, const fs::path& p) { write(p, kText); },
                 {"--destino", std::string(300, 'n')}, 3, "Invalid filename"},
        BadInput{"FolderNameUnderAFile", [](auto&, const fs::path& p) { write(p, kText); },
                 {"--destino", "guardado\\sub"}, 3, "{root}/guardado/sub"}),
    [](const auto& info) { return std::string(info.param.name); });

// Inputs that look bad but are texts: they must go through whole.
TEST(OddTexts, ALineOfTenMegabytesGoesWholeIntoTheCopyAndCutIntoItsSection)
{
    TempDir dir;
    const std::string longLine(10u << 20, 'z');
    write(dir.path() / "entrada.txt", SEP + "\r\nL:\r\n" + longLine);
    const std::string input = (dir.path() / "entrada.txt").string();
    ASSERT_EQ(runCli({"gerar", input, "--raiz", dir.path().string(), "--destino", "d"}).status, 0);
    EXPECT_EQ(fs::file_size(dir.path() / "d" / "Original.txt"), longLine.size() + SEP.size() + 6);
    EXPECT_EQ(readFile(dir.path() / "d" / "HP0000"),
              "%%HP: T(3)A(D)F(.);\r\n\"L:\r\n" + std::string(4096, 'z') + "\"");
}

TEST(OddTexts, TenThousandAndOneSectionsWithLongIndexedLabels)
{
    TempDir dir;
    std::string text;
    const std::string label(25, 'L');
    for (int k = 0; k < 10001; ++k)
        text += SEP + "\r\n" + label + ":\r\nx\r\n\r\n";
    write(dir.path() / "entrada.txt", text);
    const std::string input = (dir.path() / "entrada.txt").string();
    ASSERT_EQ(runCli({"gerar", input, "--raiz", dir.path().string(), "--destino", "d", "--indexar"}).status, 0);
    EXPECT_TRUE(fs::exists(dir.path() / "d" / "HP9999"));
    EXPECT_TRUE(fs::exists(dir.path() / "d" / "HP10000"));
    EXPECT_FALSE(fs::exists(dir.path() / "d" / "HP10001"));
    const std::string installer = readFile(dir.path() / "d" / "instala");
    EXPECT_THAT(installer, HasSubstr("\r\n" + label + "~10000\r\n"));
    EXPECT_THAT(installer, HasSubstr("\r\n1 10001\r\n"));
}

} // namespace
} // namespace quelmaro::test
