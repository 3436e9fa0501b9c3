#include "platform/WritingFolderLock.h"

#include "document/Error.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace quelmaro {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// However the folder is reached, it is one folder with one lock.
TEST(WritingFolderLock, IsOneForTheFolderHoweverItIsNamed)
{
    test::TempDir dir;
    fs::create_directories(dir.path() / "rn" / "sub");
    fs::create_directory_symlink(dir.path() / "rn" / "sub", dir.path() / "atalho");
    const auto held = lockWritingFolder(dir.path() / "rn" / "sub", std::chrono::milliseconds::zero());
    for (const fs::path& name : {dir.path() / "rn" / "sub", dir.path() / "atalho", dir.path() / "rn" / "sub" / "."}) {
        int waited = 0;
        try {
            lockWritingFolder(name, std::chrono::milliseconds(150), [&](bool) { ++waited; });
            ADD_FAILURE() << name << " taken twice";
        } catch (const Error& e) {
            EXPECT_THAT(e.what(), HasSubstr("está em uso por outra geração"));
        }
        EXPECT_GT(waited, 0) << name;
    }
    // Another folder is free.
    EXPECT_NE(lockWritingFolder(dir.path() / "rn", std::chrono::milliseconds::zero()), nullptr);
}

TEST(WritingFolderLock, IsFreeAgainOnceReleasedAndSaysWhyAFolderCannotBeTaken)
{
    test::TempDir dir;
    lockWritingFolder(dir.path(), std::chrono::milliseconds::zero()).reset();
    EXPECT_NE(lockWritingFolder(dir.path(), std::chrono::milliseconds::zero()), nullptr);
    const fs::path file = dir.write("arquivo", "x");
    try {
        lockWritingFolder(file, std::chrono::milliseconds::zero());
        FAIL() << "a file taken for a folder";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr(file.string() + " não pode ser usada: não é uma pasta"));
    }
}

} // namespace
} // namespace quelmaro
