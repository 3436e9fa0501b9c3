#pragma once
// quelmaro-cli started in the background while the test holds what it waits for (a folder's lock),
// and the lock as a run takes it.

#include "support/CliRun.h"
#include "support/TempDir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quelmaro::test {

// Takes a folder's lock as a run does, for as long as the test holds it.
class HeldFolder {
public:
    explicit HeldFolder(const std::filesystem::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0)
            throw std::runtime_error("flock " + folder.string());
    }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    ~HeldFolder() { ::close(fd_); }

private:
    int fd_;
};

// quelmaro-cli started in the background, its standard error into a file that the test reads.
class Background {
public:
    Background(const std::vector<std::string>& args, const std::filesystem::path& errors) : errors_(errors)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int failed = spawnCli(pid_, args, &actions);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0)
            throw std::runtime_error("posix_spawn");
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
    ~Background()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Whether standard error comes to hold `text` within a generous time.
    bool saysWithin(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(60)) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (readFile(errors_).find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    int wait()
    {
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
        pid_ = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::filesystem::path errors_;
};

} // namespace quelmaro::test
