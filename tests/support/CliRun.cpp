#include "support/CliRun.h"

#include "support/ShellQuoted.h"
#include "support/TempDir.h"

#include <cstdlib>

#include <sys/wait.h>

extern char** environ;

namespace quelmaro::test {

CliResult runCli(const std::vector<std::string>& args, const CliSetup& setup)
{
    // The captured streams go to a folder of their own, so that they never show among the test's files.
    const TempDir captured;
    const auto out = captured.path() / "stdout";
    const auto err = captured.path() / "stderr";
    std::string command;
    if (!setup.folder.empty())
        command += "cd " + shellQuoted(setup.folder.string()) + " && ";
    for (const auto& [name, value] : setup.environment)
        command += name + "=" + shellQuoted(value) + " ";
    for (const auto& word : setup.wrapper)
        command += shellQuoted(word) + " ";
    command += shellQuoted(QUELMARO_CLI);
    for (const auto& arg : args)
        command += " " + shellQuoted(arg);
    if (setup.outputClosed)
        command += " >&-";
    else
        command += " >" + shellQuoted((setup.output.empty() ? out : setup.output).string());
    command += " 2>" + shellQuoted(err.string()) + " <" + shellQuoted(setup.input.string());
    const int raw = std::system(command.c_str());
    const bool exited = WIFEXITED(raw);
    return {exited, exited ? WEXITSTATUS(raw) : -1, setup.output.empty() && !setup.outputClosed ? readFile(out) : "",
            readFile(err)};
}

int spawnCli(pid_t& pid, const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions)
{
    std::vector<std::string> all = {QUELMARO_CLI};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return posix_spawn(&pid, QUELMARO_CLI, actions, nullptr, argv.data(), environ);
}

} // namespace quelmaro::test
