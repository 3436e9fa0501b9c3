#pragma once
// quelmaro-cli run as a separate program, as a user or a script runs it.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <spawn.h>

namespace quelmaro::test {

// How a run is set up; left as they are, the fields give a run on /dev/null with both outputs kept.
struct CliSetup {
    std::vector<std::pair<std::string, std::string>> environment{}; // set for this run only: HOME, LC_ALL...
    std::filesystem::path folder{};            // the working folder; empty: this process's
    std::filesystem::path input = "/dev/null"; // standard input
    std::filesystem::path output{};            // standard output into this file (/dev/full...); empty: kept
    bool outputClosed = false;                 // standard output closed, as a caller may leave it
    std::vector<std::string> wrapper{};        // a command that runs the program: setpriv, prlimit...
};

// The wrapper that runs the program as an ordinary user, for what root may do and a user may not.
inline const std::vector<std::string> kAsNobody = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};

struct CliResult {
    bool exited; // false when a signal ended it
    int status;  // the exit status, -1 when it did not exit
    std::string out;
    std::string err;
};

// Runs the program with `args` and waits for its end.
CliResult runCli(const std::vector<std::string>& args, const CliSetup& setup = {});

// Starts the program with `args`, its standard streams as `actions` sets them and this process's
// environment, without waiting; returns what posix_spawn returns.
int spawnCli(pid_t& pid, const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions);

} // namespace quelmaro::test
