#include "platform/OutputRootLock.h"

#include "document/Error.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace quelmaro {
namespace {

using ::testing::HasSubstr;

TEST(OutputRootLock, ASecondRunIsToldWhoHoldsTheRootWhenTheWaitEnds)
{
    test::TempDir dir;
    const auto held = lockOutputRoot(dir.path(), std::chrono::milliseconds::zero());
    int waited = 0;
    try {
        lockOutputRoot(dir.path(), std::chrono::milliseconds(350), [&](bool first) { waited += first ? 100 : 1; });
        FAIL() << "taken twice";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("está em uso por outra geração (processo "));
        EXPECT_THAT(e.what(), HasSubstr(dir.path().string()));
    }
    EXPECT_GE(waited, 102) << "told once, then asked before each part of the wait";
    EXPECT_LT(waited, 200);
}

TEST(OutputRootLock, IsFreeAgainOnceReleased)
{
    test::TempDir dir;
    lockOutputRoot(dir.path(), std::chrono::milliseconds::zero()).reset();
    EXPECT_NE(lockOutputRoot(dir.path(), std::chrono::milliseconds::zero()), nullptr);
}

// What a run killed while making the lock file leaves: the file, empty.
// The root's own lock file lies in the root named by its bytes, UTF-8 or not, and nowhere else.
TEST(OutputRootLock, LiesInTheRootNamedByItsBytes)
{
    test::TempDir dir;
    const std::filesystem::path root = dir.path() / "r5\xff";
    const std::filesystem::path lookalike = dir.path() / "r5\xEF\xBF\xBD";
    std::filesystem::create_directories(root);
    std::filesystem::create_directories(lookalike);
    const auto held = lockOutputRoot(root, std::chrono::milliseconds::zero());
    EXPECT_TRUE(std::filesystem::exists(root / kOutputLockName));
    EXPECT_TRUE(std::filesystem::is_empty(lookalike));
    EXPECT_THROW(lockOutputRoot(root, std::chrono::milliseconds::zero()), Error);
    EXPECT_NE(lockOutputRoot(lookalike, std::chrono::milliseconds::zero()), nullptr);
}

TEST(OutputRootLock, AnEmptyLockFileThatNoProcessHoldsIsTakenOver)
{
    test::TempDir dir;
    std::ofstream(dir.path() / kOutputLockName).flush();
    std::filesystem::last_write_time(dir.path() / kOutputLockName,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::seconds(5));
    EXPECT_NE(lockOutputRoot(dir.path(), std::chrono::milliseconds::zero()), nullptr);
}

// A run that has just made the lock file names itself in it a moment later: until the file is a
// second old, another run takes it for a run that is starting, and waits.
TEST(OutputRootLock, ANewLockFileWithoutANameIsWaitedFor)
{
    test::TempDir dir;
    std::ofstream(dir.path() / kOutputLockName).flush();
    EXPECT_THROW(lockOutputRoot(dir.path(), std::chrono::milliseconds(100)), Error);
    EXPECT_NE(lockOutputRoot(dir.path(), std::chrono::milliseconds(3000)), nullptr);
}

// A process that has ended, for a lock file to name.
pid_t endedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// What a run killed while taking over another's lock leaves: the guard of that takeover. It goes
// once its process has ended; the guard of a live process stays.
TEST(OutputRootLock, ALeftGuardOfATakeoverGoesWhenItsProcessHasEnded)
{
    test::TempDir dir;
    const std::filesystem::path guard = dir.path() / (std::string(kOutputLockName) + ".rmlock");
    for (const pid_t pid : {endedProcess(), getpid()}) {
        // As QLockFile writes it: the process, its program's name, the host (empty: this one).
        std::ofstream(guard) << pid << "\n" << std::filesystem::read_symlink("/proc/self/exe").filename().string()
                             << "\n\n";
        lockOutputRoot(dir.path(), std::chrono::milliseconds::zero()).reset();
        EXPECT_EQ(std::filesystem::exists(guard), pid == getpid()) << pid;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / kOutputLockName));
    }
}

} // namespace
} // namespace quelmaro
