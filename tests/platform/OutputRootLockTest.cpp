#include "platform/OutputRootLock.h"

#include "document/Error.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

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
TEST(OutputRootLock, AnEmptyLockFileThatNoProcessHoldsIsTakenOver)
{
    test::TempDir dir;
    std::ofstream(dir.path() / kOutputLockName).flush();
    EXPECT_NE(lockOutputRoot(dir.path(), std::chrono::milliseconds::zero()), nullptr);
}

} // namespace
} // namespace quelmaro
