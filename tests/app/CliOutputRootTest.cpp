// The output root and the destination name as `gerar` takes them: a root it cannot use is refused
// with what is wrong with it, a name of the program's own temporaries is refused as a usage error,
// a root named with bytes that are no UTF-8 is that very folder, and the folders a failed run made
// go again.

#include "document/Markup.h"
#include "support/BackgroundRun.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelmaro::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const std::string kText = std::string(kSeparador) + "\r\nA:\r\nx\r\n";

// As an ordinary user: the tests run as root, whom no permission stops.

// Everything below a folder, by relative path: what a run left there.
std::vector<std::string> entriesBelow(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        names.push_back(it->path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// A folder of the test that an ordinary user can reach, with the input readable to all.
class Workspace {
public:
    Workspace()
    {
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
        input = dir.write("entrada.txt", kText);
    }
    // A folder owned by nobody, for the runs made as nobody.
    fs::path nobodysFolder(const std::string& name) const
    {
        const fs::path folder = dir.path() / name;
        fs::create_directories(folder);
        if (::chown(folder.c_str(), 65534, 65534) != 0)
            throw std::runtime_error("chown");
        return folder;
    }
    TempDir dir;
    fs::path input;
};

struct BadRoot {
    const char* name;
    // Makes what the root is, and returns the arguments after "gerar INPUT".
    std::function<std::vector<std::string>(const Workspace&)> make;
    std::vector<std::string> wrapper; // runs the program
    std::vector<std::pair<std::string, std::string>> environment;
    std::string message; // part of standard error; "{dir}" stands for the test's folder
};

class BadRoots : public ::testing::TestWithParam<BadRoot> {};

TEST_P(BadRoots, AreRefusedWithWhatIsWrongAndNothingMade)
{
    Workspace w;
    const std::vector<std::string> extra = GetParam().make(w);
    const std::vector<std::string> before = entriesBelow(w.dir.path());
    std::vector<std::string> args = {"gerar", w.input.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = runCli(args, {.environment = GetParam().environment, .wrapper = GetParam().wrapper});
    if (r.err.find("unshare:") != std::string::npos || r.err.find("mount:") != std::string::npos)
        GTEST_SKIP() << "no mount namespace here: " << r.err;
    std::string message = GetParam().message;
    if (const auto at = message.find("{dir}"); at != std::string::npos)
        message.replace(at, 5, w.dir.path().string());
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_THAT(r.err, HasSubstr(message));
    EXPECT_THAT(r.err, ::testing::Not(HasSubstr("Cannot create file")));
    EXPECT_EQ(entriesBelow(w.dir.path()), before);
}

std::vector<std::string> rootAt(const fs::path& root)
{
    return {"--raiz", root.string()};
}

// The read-only mount is made in a mount namespace of the run's own, with the folder `inside` made
// in it first when there is one.
std::vector<std::string> readOnlyMountAt(const fs::path& folder, const std::string& inside)
{
    const std::string made = inside.empty() ? "" : " && mkdir " + (folder / inside).string() +
                                                        " && mount -o remount,ro " + folder.string();
    return {"unshare", "-m", "sh", "-c",
            "mount -t tmpfs -o " + std::string(inside.empty() ? "ro" : "rw") + " quelmaro-ro " + folder.string() + made +
                " && exec \"$0\" \"$@\""};
}

std::vector<std::string> envWithoutHome()
{
    std::vector<std::string> words = {"env", "-u", "HOME"};
    words.insert(words.end(), kAsNobody.begin(), kAsNobody.end());
    return words;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadRoots,
    ::testing::Values(
        BadRoot{"AFile", [](const Workspace& w) { return rootAt(w.dir.write("arquivo", "x")); }, {}, {},
                "{dir}/arquivo não pode ser usada: não é uma pasta"},
        BadRoot{"AFifo",
                [](const Workspace& w) {
                    ::mkfifo((w.dir.path() / "fifo").c_str(), 0644);
                    return rootAt(w.dir.path() / "fifo");
                },
                {}, {}, "{dir}/fifo não pode ser usada: não é uma pasta"},
        BadRoot{"ASymbolicLinkLoop",
                [](const Workspace& w) {
                    fs::create_symlink("laço", w.dir.path() / "laço");
                    return rootAt(w.dir.path() / "laço");
                },
                {}, {}, "laço não pode ser usada: os links simbólicos do caminho formam um laço"},
        BadRoot{"DevNull", [](const Workspace&) { return rootAt("/dev/null"); }, {}, {},
                "/dev/null não pode ser usada: não é uma pasta"},
        BadRoot{"BelowAFile", [](const Workspace& w) { return rootAt(w.dir.write("arquivo", "x") / "sub"); }, {},
                {}, "não é uma pasta"},
        BadRoot{"WithoutPermission",
                [](const Workspace& w) {
                    fs::create_directories(w.dir.path() / "alheia");
                    return rootAt(w.dir.path() / "alheia");
                },
                kAsNobody, {}, "{dir}/alheia não pode ser usada: sem permissão"},
        BadRoot{"BelowAFolderWithoutPermission",
                [](const Workspace& w) {
                    fs::create_directories(w.dir.path() / "alheia");
                    return rootAt(w.dir.path() / "alheia" / "SaidaHP");
                },
                kAsNobody, {}, "sem permissão"},
        BadRoot{"HomeThatDoesNotExist", [](const Workspace&) { return std::vector<std::string>{}; }, {},
                {{"HOME", "/nonexistent"}}, "A pasta pessoal /nonexistent (de HOME)"},
        // The user database gives nobody's home folder, /nonexistent.
        BadRoot{"HomeUnsetTakenFromTheUserDatabase", [](const Workspace&) { return std::vector<std::string>{}; },
                envWithoutHome(), {}, "A pasta pessoal /nonexistent (do cadastro de usuários)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The read-only mount needs the test's folder in its command: a case of its own, for a root to be
// made there and for one that is there.
TEST(BadRoot, OnAReadOnlyMountSaysSo)
{
    for (const std::string existing : {"", "SaidaHP"}) {
        Workspace w;
        const fs::path mount = w.dir.path() / "montada";
        fs::create_directories(mount);
        const auto r = runCli({"gerar", w.input.string(), "--raiz", (mount / "SaidaHP").string()},
                              {.wrapper = readOnlyMountAt(mount, existing)});
        if (r.err.find("unshare:") != std::string::npos || r.err.find("mount:") != std::string::npos)
            GTEST_SKIP() << "no mount namespace here: " << r.err;
        EXPECT_EQ(r.status, 3) << existing;
        EXPECT_THAT(r.err, HasSubstr((mount / "SaidaHP").string() +
                                     " não pode ser usada: está num disco somente leitura"));
        EXPECT_TRUE(fs::is_empty(mount));
    }
}

struct TemporaryName {
    const char* name;
    std::vector<std::string> args; // after the command's input; "{dir}" stands for the test's folder
    std::string element;           // the name the message quotes
};

class TemporaryNames : public ::testing::TestWithParam<TemporaryName> {};

TEST_P(TemporaryNames, AreRefusedAsDestinationsAndNothingIsMade)
{
    Workspace w;
    const fs::path root = w.dir.path() / "raiz";
    const bool analisar = GetParam().args.front() == "-o";
    std::vector<std::string> args = {analisar ? "analisar" : "gerar", w.input.string()};
    if (!analisar)
        args.insert(args.end(), {"--raiz", root.string()});
    for (std::string arg : GetParam().args) {
        if (const auto at = arg.find("{dir}"); at != std::string::npos)
            arg.replace(at, 5, w.dir.path().string());
        args.push_back(arg);
    }
    const auto r = runCli(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_THAT(r.err, HasSubstr("\"" + GetParam().element + "\" é o nome de um temporário do programa"));
    EXPECT_EQ(entriesBelow(w.dir.path()), std::vector<std::string>{"entrada.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, TemporaryNames,
    ::testing::Values(
        TemporaryName{"StagingFolderOfASet", {"--destino", ".d.quelmaro-novo-meu"}, ".d.quelmaro-novo-meu"},
        TemporaryName{"StagingFolderInsideTheDestination", {"--destino", "d/.quelmaro-novo-x"}, ".quelmaro-novo-x"},
        TemporaryName{"EarlierSetPutAside", {"--destino", "a\\.b.quelmaro-anterior-1\\c"}, ".b.quelmaro-anterior-1"},
        TemporaryName{"TheLockFile", {"--destino", ".quelmaro.lock"}, ".quelmaro.lock"},
        TemporaryName{"TheLockFilesGuard", {"--destino", ".quelmaro.lock.rmlock"}, ".quelmaro.lock.rmlock"},
        TemporaryName{"ARootInsideAStagingFolder", {"--raiz", "{dir}/.r.quelmaro-novo-1/SaidaHP"}, ".r.quelmaro-novo-1"},
        TemporaryName{"TheAnalysissTemporary", {"-o", "{dir}/.saida.txt.quelmaro-123"}, ".saida.txt.quelmaro-123"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TemporaryNames, NamesThatOnlyLookAlikeAreTaken)
{
    Workspace w;
    for (const std::string name : {"d.quelmaro-novo-meu", "quelmaro.lock", ".quelmaro"}) {
        const auto r = runCli({"gerar", w.input.string(), "--raiz", (w.dir.path() / "raiz").string(), "--destino", name});
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_TRUE(fs::exists(w.dir.path() / "raiz" / name / "instala")) << name;
    }
}

// A root whose name is no UTF-8 is that folder, byte for byte, with its lock; a folder whose name
// has U+FFFD in its place is another one, left alone.
TEST(RootNamedWithBytes, IsThatFolderAndNoOther)
{
    Workspace w;
    const fs::path root = w.dir.path() / "r5\xff";
    const fs::path lookalike = w.dir.path() / "r5\xEF\xBF\xBD";
    fs::create_directories(lookalike);
    const auto r = runCli({"gerar", w.input.string(), "--raiz", root.string(), "--destino", "d\xe9"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, (root / "d\xe9").string() + "\n");
    EXPECT_EQ(entriesBelow(root), (std::vector<std::string>{"d\xe9", "d\xe9/HP0000", "d\xe9/Original.txt", "d\xe9/instala"}));
    EXPECT_TRUE(fs::is_empty(lookalike));
}

// A run that ends before its set is written takes away the folders it made on the way, and only
// those: the folders that were there stay.
TEST(FailedRun, LeavesNoneOfTheFoldersItMade)
{
    Workspace w;
    const fs::path root = w.dir.path() / "raiz";
    fs::create_directories(root / "a" / "b");
    // The run waits for the folder it writes in, having made its destination there.
    const HeldFolder held(root / "a" / "b");
    const fs::path errors = w.dir.path() / "erros";
    Background run({"gerar", w.input.string(), "--raiz", root.string(), "--destino", "a/b/c"}, errors);
    ASSERT_TRUE(run.saysWithin("aguardando outra geração em " + (root / "a" / "b").string()));
    EXPECT_TRUE(fs::is_directory(root / "a" / "b" / "c"));
    ::kill(run.pid(), SIGTERM);
    EXPECT_EQ(run.wait(), 128 + SIGTERM) << readFile(errors);
    EXPECT_EQ(entriesBelow(root), (std::vector<std::string>{"a", "a/b"}));
}

} // namespace
} // namespace quelmaro::test
