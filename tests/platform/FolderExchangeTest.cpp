#include "platform/FolderExchange.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace quelmaro {
namespace {

namespace fs = std::filesystem;

TEST(FolderExchange, SwapsTwoFoldersWithWhatTheyHold)
{
    test::TempDir dir;
    fs::create_directories(dir.path() / "a");
    fs::create_directories(dir.path() / "b");
    dir.write("a/from-a", "1");
    dir.write("b/from-b", "2");
    const bool swapped = exchangeFolders(dir.path() / "a", dir.path() / "b");
#ifdef __linux__
    ASSERT_TRUE(swapped) << "the file systems of the tests' machines can swap";
#endif
    EXPECT_EQ(fs::exists(dir.path() / "a" / "from-b"), swapped);
    EXPECT_EQ(fs::exists(dir.path() / "b" / "from-a"), swapped);
    EXPECT_NE(fs::exists(dir.path() / "a" / "from-a"), swapped);
}

TEST(FolderExchange, ChangesNothingWhenOneFolderIsMissing)
{
    test::TempDir dir;
    fs::create_directories(dir.path() / "a");
    dir.write("a/from-a", "1");
    EXPECT_FALSE(exchangeFolders(dir.path() / "a", dir.path() / "missing"));
    EXPECT_TRUE(fs::exists(dir.path() / "a" / "from-a"));
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

} // namespace
} // namespace quelmaro
