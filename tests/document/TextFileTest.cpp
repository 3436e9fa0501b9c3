// Saving the text over a file the user chose: the file is replaced whole, as the bytes stand.

#include "document/TextFile.h"

#include "document/Error.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace quelmaro::test {
namespace {

namespace fs = std::filesystem;

const std::string kText = "Notas\r\n$.---->>>> Separador <<<<----.$\r\nF\xEDsica:\r\n\x87r\xB2\r\n";

class ReplaceText : public ::testing::Test {
protected:
    void replace(const fs::path& path)
    {
        const TextLines lines = TextLines::split(kText);
        replaceText(path.string(), lines);
    }
    // Nothing but the named entries is left in the folder.
    void expectOnly(std::initializer_list<std::string> names) const
    {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, std::vector<std::string>(names));
    }

    TempDir dir;
};

TEST_F(ReplaceText, WritesANewFileAsTheBytesStand)
{
    replace(dir.path() / "notas.txt");
    EXPECT_EQ(readFile(dir.path() / "notas.txt"), kText);
    expectOnly({"notas.txt"});
}

TEST_F(ReplaceText, ReplacesAnExistingFileWholeAndKeepsItsPermissions)
{
    const fs::path file = dir.write("notas.txt", std::string(100000, 'x'));
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    replace(file);
    EXPECT_EQ(readFile(file), kText);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    expectOnly({"notas.txt"});
}

TEST_F(ReplaceText, FollowsASymbolicLinkToItsFile)
{
    const fs::path file = dir.write("real.txt", "old");
    fs::create_symlink("real.txt", dir.path() / "link.txt");
    replace(dir.path() / "link.txt");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.txt"));
    EXPECT_EQ(readFile(file), kText);
    expectOnly({"link.txt", "real.txt"});
}

TEST_F(ReplaceText, AnyNameTheFolderTakesCanBeSavedTo)
{
    const std::string longest(255, 'n');
    replace(dir.path() / longest);
    EXPECT_EQ(readFile(dir.path() / longest), kText);
    expectOnly({longest});
}

TEST_F(ReplaceText, AFolderThatCannotHoldItIsAnErrorThatNamesTheFile)
{
    dir.write("arquivo", "x");
    const fs::path path = dir.path() / "arquivo" / "notas.txt";
    try {
        replace(path);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path.string());
    }
    expectOnly({"arquivo"});
}

TEST_F(ReplaceText, AFolderInThePlaceOfTheFileStaysAndNothingIsLeft)
{
    fs::create_directory(dir.path() / "notas.txt");
    EXPECT_THROW(replace(dir.path() / "notas.txt"), Error);
    EXPECT_TRUE(fs::is_directory(dir.path() / "notas.txt"));
    expectOnly({"notas.txt"});
}

} // namespace
} // namespace quelmaro::test
