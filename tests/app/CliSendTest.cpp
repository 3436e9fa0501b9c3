// quelmaro-cli enviar against a calculator at the other end of a socat pseudo-terminal pair: the
// real C-Kermit in server mode with the HP 48's limits, and kermit_mimic, a stand-in of the tests'
// own that drops any packet over 94 bytes as the calculator does. Every file must arrive byte for
// byte under the name the installer expects, and each failure must say what happened.

#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quelmaro::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using Clock = std::chrono::steady_clock;

// Generous: a loaded machine runs many of these at once.
constexpr auto kPatience = 60s;

// A process of the test's, its standard output a pipe the test reads, its standard error a file;
// ended (SIGTERM, then SIGKILL) if still running when it goes.
class Child {
public:
    Child(const std::vector<std::string>& args, const fs::path& errors,
          const std::vector<std::string>& extraEnvironment = {})
    {
        int out[2];
        if (pipe(out) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        std::vector<std::string> all = args;
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment = extraEnvironment;
        for (char** e = environ; *e; ++e)
            environment.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        // SIGINT and SIGTERM as a terminal gives them, whatever the test's caller ignores.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        const int failed = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        output_ = out[0];
        if (failed != 0)
            throw std::runtime_error("posix_spawnp " + args[0]);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child()
    {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGTERM);
            if (!waitExit(5s)) {
                kill(pid_, SIGKILL);
                waitExit(kPatience);
            }
        }
        close(output_);
    }

    pid_t pid() const { return pid_; }

    // Whether the output has shown `text` before the deadline.
    bool waitForOutput(const std::string& text, std::chrono::seconds patience = kPatience)
    {
        const auto deadline = Clock::now() + patience;
        while (seen_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{output_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(output_, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            seen_.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    // The wait status once it has ended, or nothing by the deadline.
    std::optional<int> waitExit(std::chrono::seconds patience = kPatience)
    {
        const auto deadline = Clock::now() + patience;
        while (!status_) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                status_ = status;
            else if (Clock::now() > deadline)
                break;
            else
                std::this_thread::sleep_for(10ms);
        }
        return status_;
    }

    bool running()
    {
        if (status_)
            return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_)
            status_ = status;
        return !status_;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string seen_;
    std::optional<int> status_;
};

// A socat pseudo-terminal pair: `calculator` is the calculator's end, `pc` the program's, under a
// name that holds what a script must not read as its own (blanks, braces, a backslash, a comma, a
// semicolon, a trailing "-").
class SerialPair {
public:
    explicit SerialPair(const TempDir& dir)
        : calculator(dir.path() / "calculadora"), plainPc(dir.path() / "pc"),
          pc(dir.path() / "porta {x} \\v(time) ;#, -"),
          socat_({"socat", "-d", "-d", "pty,raw,echo=0,link=" + calculator.string(),
                  "pty,raw,echo=0,link=" + plainPc.string()},
                 dir.path() / "socat.err")
    {
        const auto deadline = Clock::now() + kPatience;
        std::error_code ec;
        while (!(fs::exists(calculator, ec) && fs::exists(plainPc, ec)) && Clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        fs::create_symlink(fs::read_symlink(plainPc), pc);
    }
    // The lock file C-Kermit makes for the program's end.
    fs::path lockFile() const { return fs::path("/var/lock") / ("LCK.." + fs::read_symlink(plainPc).filename().string()); }
    fs::path device() const { return fs::read_symlink(plainPc); }

    const fs::path calculator;
    const fs::path plainPc;
    const fs::path pc;

private:
    Child socat_;
};

enum class Receiver { CKermit, Mimic };

// The calculator's server, storing what it receives into `folder`.
std::unique_ptr<Child> startServer(Receiver receiver, const TempDir& dir, const SerialPair& line,
                                   const fs::path& folder, const std::vector<std::string>& mimicOptions = {})
{
    fs::create_directories(folder);
    std::unique_ptr<Child> server;
    if (receiver == Receiver::CKermit) {
        const fs::path script = dir.write("servidor.ksc",
                                          "set take error on\n"
                                          "set modem type none\n"
                                          "set line " + line.calculator.string() + "\n"
                                          "set carrier-watch off\nset flow-control none\nset parity none\n"
                                          "set block-check 3\nset receive packet-length 94\nset window 1\n"
                                          "set prefixing all\nset file names literal\nset transfer mode manual\n"
                                          "set file type binary\nset reliable off\nset streaming off\n"
                                          "cd " + folder.string() + "\n"
                                          "server\nexit 0\n");
        server = std::make_unique<Child>(std::vector<std::string>{"kermit", script.string(), "-Y"},
                                         dir.path() / "servidor.err");
        EXPECT_TRUE(server->waitForOutput("Entering server mode")) << readFile(dir.path() / "servidor.err");
    } else {
        std::vector<std::string> args = {KERMIT_MIMIC, line.calculator.string(), folder.string()};
        args.insert(args.end(), mimicOptions.begin(), mimicOptions.end());
        server = std::make_unique<Child>(args, dir.path() / "servidor.err");
        EXPECT_TRUE(server->waitForOutput("ready")) << readFile(dir.path() / "servidor.err");
    }
    return server;
}

std::map<std::string, std::string> contents(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

// A text whose files need every kind of care on the line: Windows-1252 letters, codes 128 to 159
// (the calculator's symbols, which the mend keeps), the control prefix "#", and a section long
// enough for hundreds of packets.
std::string sampleText()
{
    const std::string sep = "$.---->>>> Separador <<<<----.$\r\n";
    std::string text = "Notas\r\n" + sep + "Vetores:\r\nSoma \xe9 comutativa # 100%\r\n\r\n" + sep +
                       "Matrizes:\r\nDet \x80\x8d\x90\x9f \\pi ~ {a} \"aspas\"\r\n\r\n" + sep + "Longa:\r\n";
    for (int i = 0; i < 400; ++i)
        text += "Linha " + std::to_string(i) + " com acentua\xe7\xe3o e\ttabula\xe7\xe3o\r\n";
    return text + "\r\n";
}

class Send : public ::testing::Test {
protected:
    // A set generated by the command line into the folder "Aula 1" (its directory file is Aula1).
    fs::path generate(bool safe)
    {
        const fs::path input = dir.write("notas.txt", sampleText());
        std::vector<std::string> args = {"gerar", input.string(), "--raiz", dir.path().string(), "--destino",
                                         "Aula 1", "--diretorio"};
        if (safe)
            args.push_back("--seguro");
        const CliResult r = runCli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return dir.path() / "Aula 1";
    }
    CliResult send(const fs::path& folder, const fs::path& device, std::vector<std::string> options = {},
                   std::vector<std::pair<std::string, std::string>> environment = {})
    {
        std::vector<std::string> args = {"enviar", folder.string(), "--porta", device.string()};
        args.insert(args.end(), options.begin(), options.end());
        environment.emplace_back("TMPDIR", scratch.string());
        return runCli(args, CliSetup{environment});
    }
    void SetUp() override { fs::create_directory(scratch); }

    TempDir dir;
    const fs::path scratch = dir.path() / "tmp";
    const fs::path received = dir.path() / "recebidos";
};

struct Transfer {
    const char* name;
    Receiver receiver;
    bool safe;
    bool directoryOnly;
    bool finish;
};

class SendTransfer : public Send, public ::testing::WithParamInterface<Transfer> {};

TEST_P(SendTransfer, EveryFileArrivesByteForByteUnderTheNameTheInstallerExpects)
{
    const Transfer& t = GetParam();
    const fs::path folder = generate(t.safe);
    const SerialPair line(dir);
    const std::unique_ptr<Child> server = startServer(t.receiver, dir, line, received);

    std::vector<std::string> options;
    if (t.directoryOnly)
        options.push_back("--diretorio");
    if (t.finish)
        options.push_back("--encerrar");
    const CliResult r = send(folder, line.pc, options);
    EXPECT_EQ(r.status, 0) << r.err << readFile(dir.path() / "servidor.err");
    EXPECT_THAT(r.out, HasSubstr("enviado"));
    EXPECT_THAT(r.out, HasSubstr(line.pc.string()));

    std::map<std::string, std::string> expected;
    if (t.directoryOnly) {
        expected["Aula1"] = readFile(folder / "Aula1");
    } else {
        for (const char* section : {"HP0000", "HP0001", "HP0002"})
            expected[section] = readFile(folder / section);
        expected[t.safe ? "instala" : "INSTALA"] = readFile(folder / "instala");
    }
    if (t.finish) {
        // FINISH ends the server.
        const std::optional<int> status = server->waitExit();
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    } else {
        EXPECT_TRUE(server->running());
    }
    EXPECT_EQ(contents(received), expected);
    EXPECT_THAT(entries(scratch), IsEmpty()); // no script left
    EXPECT_FALSE(fs::exists(line.lockFile()));
}

INSTANTIATE_TEST_SUITE_P(
    Receivers, SendTransfer,
    ::testing::Values(Transfer{"CKermitDefault", Receiver::CKermit, false, false, true},
                      Transfer{"CKermitSafe", Receiver::CKermit, true, false, true},
                      Transfer{"CKermitDirectory", Receiver::CKermit, false, true, true},
                      Transfer{"MimicDefault", Receiver::Mimic, false, false, true},
                      Transfer{"MimicSafe", Receiver::Mimic, true, false, true},
                      Transfer{"MimicDirectory", Receiver::Mimic, true, true, true},
                      Transfer{"MimicStaysAServerWithoutEncerrar", Receiver::Mimic, false, false, false}),
    [](const ::testing::TestParamInfo<Transfer>& info) { return std::string(info.param.name); });

TEST_F(Send, NobodyAnsweringIsToldWithHowToStartTheServer)
{
    const fs::path folder = generate(false);
    const SerialPair line(dir);
    const auto started = Clock::now();
    const CliResult r = send(folder, line.pc, {"--tempo-limite", "2"});
    EXPECT_EQ(r.status, 3);
    EXPECT_LT(Clock::now() - started, kPatience);
    EXPECT_THAT(r.err, HasSubstr("A calculadora não respondeu em " + line.pc.string() + " em 2 segundos"));
    EXPECT_THAT(r.err, HasSubstr("nenhum arquivo chegou à calculadora"));
    EXPECT_THAT(r.err, HasSubstr("HP 48S/SX"));
    EXPECT_THAT(r.err, HasSubstr("HP 48G/GX"));
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(entries(scratch), IsEmpty());
    EXPECT_FALSE(fs::exists(line.lockFile()));
}

TEST_F(Send, AFileTheCalculatorRefusesIsNamedWithItsMessage)
{
    const fs::path folder = generate(false);
    const SerialPair line(dir);
    const std::unique_ptr<Child> server =
        startServer(Receiver::Mimic, dir, line, received, {"--refuse", "HP0001=Insufficient Memory"});
    const CliResult r = send(folder, line.pc, {"--encerrar"});
    EXPECT_EQ(r.status, 3);
    EXPECT_THAT(r.err, HasSubstr("A calculadora recusou o arquivo HP0001 em " + line.pc.string() +
                                 ": \"Insufficient Memory\""));
    EXPECT_THAT(r.err, HasSubstr("chegou à calculadora 1 de 4 arquivos"));
    EXPECT_EQ(contents(received), (std::map<std::string, std::string>{{"HP0000", readFile(folder / "HP0000")}}));
    // The server was not told to finish: it is still there.
    EXPECT_TRUE(server->running());
}

TEST_F(Send, AnUnansweredFinishIsToldAfterEveryFileArrived)
{
    const fs::path folder = generate(true);
    const SerialPair line(dir);
    const std::unique_ptr<Child> server = startServer(Receiver::Mimic, dir, line, received, {"--ignore-finish"});
    const CliResult r = send(folder, line.pc, {"--encerrar", "--tempo-limite", "2"});
    EXPECT_EQ(r.status, 3);
    EXPECT_THAT(r.err, HasSubstr("Os arquivos chegaram à calculadora (4 arquivos), mas ela não respondeu ao pedido "
                                 "de encerrar o modo servidor em " + line.pc.string()));
    EXPECT_EQ(contents(received).size(), 4u);
}

TEST_F(Send, NoSuchDeviceAndNoKermitEachHaveTheirMessage)
{
    const fs::path folder = generate(false);
    const fs::path missing = dir.path() / "ttyUSB9";
    CliResult r = send(folder, missing);
    EXPECT_EQ(r.status, 3);
    EXPECT_THAT(r.err, HasSubstr("O dispositivo " + missing.string() + " não existe"));

    const SerialPair line(dir);
    r = send(folder, line.pc, {}, {{"PATH", (dir.path() / "sem-programas").string()}});
    EXPECT_EQ(r.status, 3);
    EXPECT_THAT(r.err, HasSubstr("O C-Kermit (o programa kermit) não está instalado"));
    EXPECT_THAT(r.err, HasSubstr("sudo apt install ckermit"));
    EXPECT_THAT(entries(scratch), IsEmpty());
}

// As an ordinary user without the dialout group, the pseudo-terminal socat made as root is not
// theirs to open.
TEST_F(Send, ADeviceTheUserMayNotOpenNamesTheDialoutGroup)
{
    if (geteuid() != 0 || std::system("command -v setpriv >/dev/null") != 0)
        GTEST_SKIP() << "needs root and setpriv to run as another user";
    const fs::path folder = generate(false);
    const SerialPair line(dir);
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(scratch, fs::perms::all);
    chmod(line.device().c_str(), 0620);
    const CliResult r = runCli({"enviar", folder.string(), "--porta", line.pc.string()},
                               CliSetup{{{"TMPDIR", scratch.string()}},
                                        {},
                                        "/dev/null",
                                        {},
                                        false,
                                        {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"}});
    EXPECT_EQ(r.status, 3);
    EXPECT_THAT(r.err, HasSubstr("Sem permissão para abrir " + line.pc.string()));
    EXPECT_THAT(r.err, HasSubstr("dialout"));
    EXPECT_THAT(entries(scratch), IsEmpty());
}

TEST_F(Send, AFolderWithoutASetOrWithoutADirectoryFileIsRefused)
{
    const fs::path folder = generate(false);
    const SerialPair line(dir);
    fs::remove(folder / "Aula1");
    CliResult r = send(folder, line.pc, {"--diretorio"});
    EXPECT_EQ(r.status, 3);
    EXPECT_THAT(r.err, HasSubstr("não tem o arquivo de diretório Aula1"));
    r = send(dir.path(), line.pc);
    EXPECT_EQ(r.status, 3);
    EXPECT_THAT(r.err, HasSubstr("não tem um conjunto gerado"));
}

// Ctrl+C, or SIGTERM, while C-Kermit waits for the calculator: C-Kermit is ended at once, the user
// is told to press CANCEL, and neither the script nor the device's lock stays.
class SendStopped : public Send, public ::testing::WithParamInterface<int> {};

TEST_P(SendStopped, EndsCKermitAtOnceAndLeavesNothing)
{
    const fs::path folder = generate(false);
    const SerialPair line(dir);
    const fs::path errors = dir.path() / "enviar.err";
    Child cli({QUELMARO_CLI, "enviar", folder.string(), "--porta", line.pc.string()}, errors,
              {"TMPDIR=" + scratch.string()});
    // The first file is under way once the line is open and its lock taken.
    const auto deadline = Clock::now() + kPatience;
    while (readFile(errors).find("enviando HP0000") == std::string::npos && Clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_THAT(readFile(errors), HasSubstr("enviando HP0000"));
    const auto stopped = Clock::now();
    kill(cli.pid(), GetParam());
    const std::optional<int> status = cli.waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_LT(Clock::now() - stopped, 20s);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam()) << *status;
    EXPECT_THAT(readFile(errors), HasSubstr("pressione CANCEL"));
    EXPECT_THAT(readFile(errors), HasSubstr("nenhum arquivo chegou à calculadora"));
    EXPECT_THAT(entries(scratch), IsEmpty());
    EXPECT_FALSE(fs::exists(line.lockFile()));
    EXPECT_THAT(readFile(errors), Not(HasSubstr("C-Kermit>")));
}

INSTANTIATE_TEST_SUITE_P(Signals, SendStopped, ::testing::Values(SIGINT, SIGTERM));

} // namespace
} // namespace quelmaro::test
