// quelmaro-cli stopped by SIGINT, SIGTERM or SIGHUP in the middle of a run: it leaves no temporary behind and
// ends as the signal ends a program, so that its caller sees the signal.

#include "document/Markup.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelmaro::test {
namespace {

namespace fs = std::filesystem;

const std::string SEP(kSeparador);

// A quelmaro-cli process; its standard input and error are pipes held by the test, which is how it
// keeps the run going (waiting for more input, or for room to write its warnings).
class Process {
public:
    explicit Process(const std::vector<std::string>& args)
    {
        int in[2];
        int err[2];
        if (pipe(in) != 0 || pipe(err) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        for (const int fd : {in[0], in[1], err[0], err[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        const int failed = spawnCli(pid_, args, &actions);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(err[1]);
        input_ = in[1];
        errors_ = err[0];
        if (failed != 0)
            throw std::runtime_error("posix_spawn");
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(input_);
        close(errors_);
    }

    void write(const std::string& bytes)
    {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(input_, bytes.data() + done, bytes.size() - done);
            ASSERT_GT(n, 0);
            done += static_cast<std::size_t>(n);
        }
    }
    // How many bytes of standard error wait in its pipe.
    int errorsWaiting() const
    {
        int n = 0;
        ioctl(errors_, FIONREAD, &n);
        return n;
    }
    // Sends the signal and returns the raw status.
    int stop(int signal)
    {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int errors_ = -1;
};

// Waits until `ready` holds, for at most a minute.
template <class Ready> bool eventually(Ready ready)
{
    for (int k = 0; k < 6000; ++k) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).string());
    return names;
}

std::string signalName(const ::testing::TestParamInfo<int>& info)
{
    return std::string(sigabbrev_np(info.param));
}

class Stopped : public ::testing::TestWithParam<int> {};

TEST_P(Stopped, AnalysisIntoAFileLeavesNothing)
{
    TempDir dir;
    const fs::path out = dir.path() / "saida" / "resultado.txt";
    fs::create_directory(out.parent_path());
    Process cli({"analisar", "-", "-o", out.string()});
    // Several megabytes of sections: the result is being written under its temporary name.
    std::string text;
    for (int k = 0; k < 40000; ++k)
        text += SEP + "\r\nRotulo " + std::to_string(k) + ":\r\n" + std::string(150, 'x') + "\r\n\r\n";
    cli.write(text);
    ASSERT_TRUE(eventually([&] { return !fs::is_empty(out.parent_path()); }));
    const int status = cli.stop(GetParam());
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), GetParam());
    EXPECT_EQ(entries(out.parent_path()), std::vector<std::string>{});
}

TEST_P(Stopped, GenerationDuringItsWarningsWritesNothing)
{
    TempDir dir;
    std::string text = SEP + "\r\nA:\r\n";
    for (int k = 0; k < 1000; ++k)
        text += std::string(1000, '"') + "\r\n";
    const fs::path input = dir.write("entrada.txt", text);
    const fs::path root = dir.path() / "raiz";
    fs::create_directory(root);
    Process cli({"gerar", input.string(), "--raiz", root.string(), "--destino", "d", "--todos"});
    // Standard error is not read: the run waits for room to write the next warnings.
    ASSERT_TRUE(eventually([&] { return cli.errorsWaiting() > 0; }));
    const int status = cli.stop(GetParam());
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), GetParam());
    EXPECT_EQ(entries(root), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, Stopped, ::testing::Values(SIGINT, SIGTERM, SIGHUP), signalName);

} // namespace
} // namespace quelmaro::test
