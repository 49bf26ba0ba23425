/*
 * Checks the helpers that work on whole files: copying, deriving a neighbouring name with a
 * suffix, reading and writing numbers as lines, and telling whether a folder is empty. Each test
 * creates its GameRoot first, because the helpers take paths relative to it. Failed copies are
 * checked by what remains in the destination.
 */
#include "file/FileContents.h"

#include "file/CoreFile.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>

TEST(FileContents, AFailedCopyLeavesTheDestination)
{
    const GameRoot root;
    const std::string sLarge(200'000, 'x');
    root.WriteFile("A/large", sLarge);
    root.WriteFile("A/target", "old");

    EXPECT_FALSE(CopyFileContents("A/missing", "A/target"));
    // The source differs from the destination in letter case only.
    EXPECT_FALSE(CopyFileContents("a/TARGET", "A/target"));
    {
        // The limit stops the copy halfway through its 200,000 bytes, after some have been
        // written, and "old" must still survive.
        const FullDisk full(100'000);
        EXPECT_FALSE(CopyFileContents("A/large", "A/target"));
    }
    EXPECT_EQ(root.ReadFile("A/target"), "old");

    EXPECT_TRUE(CopyFileContents("A/large", "A/target"));
    EXPECT_TRUE(root.ReadFile("A/target") == sLarge);
}

TEST(FileContents, EveryNameAFolderTakesHasANeighbourWithASuffix)
{
    const GameRoot root;
    // Two names that differ only past what a shortened one keeps, and one of two-byte characters.
    const std::string sLong(251, 'a'), sOtherLong = std::string(250, 'a') + 'b';
    std::string sAccented = "x";
    // The name has 1 + 126 * 2 = 253 bytes, or 257 with ".old". The leading x puts each accented
    // letter at an odd offset, so a cut at an even length would split one.
    for (int i = 0; i < 126; ++i)
        sAccented += "\xC3\xA9";
    EXPECT_EQ(GetSuffixedPath("A/song.vk", ".old"), "A/song.vk.old");
    EXPECT_EQ(GetSuffixedPath(std::string(251, 'a'), ".old"), std::string(251, 'a') + ".old");
    EXPECT_NE(GetSuffixedPath("A/" + sLong + ".vk", ".old"), GetSuffixedPath("A/" + sOtherLong + ".vk", ".old"));

    for (const std::string& sName : {sLong + ".vk", sOtherLong + ".vk", sAccented})
    {
        SCOPED_TRACE(sName);
        root.WriteFile("A/" + sName, "chart");
        const CStdStr sPath = GetSuffixedPath("A/" + sName, ".old");
        EXPECT_TRUE(sPath.starts_with("A/") && sPath.ends_with(".old")) << sPath;
        // Whole characters only.
        EXPECT_FALSE(sPath.find("\xC3.") != std::string::npos || sPath.find("\xC3~") != std::string::npos) << sPath;
        ASSERT_TRUE(CopyFileContents("A/" + sName, sPath));
        EXPECT_EQ(root.ReadFile(sPath), "chart");
    }
}

TEST(FileContents, TheReadThatMeetsTheEndStillSucceeds)
{
    const GameRoot root;
    {
        CoreFile out("numbers", CoreFile::WRITE);
        ASSERT_TRUE(WriteIntLine(out, 5) && WriteFloatLine(out, 7.5f));
    }
    EXPECT_EQ(root.ReadFile("numbers"), "5\r\n7.500000\r\n");

    CoreFile in("numbers");
    std::vector<int> aiRead;
    // The third read meets the end, yet succeeds and sets 0; only the fourth fails. A loop like
    // this one therefore sees an extra 0 after the last number. "7.500000" reads as 7.
    for (int i = -1; ReadIntLine(in, i);)
        aiRead.push_back(i);
    EXPECT_THAT(aiRead, testing::ElementsAre(5, 7, 0));
}

TEST(FileContents, TellsWhetherAFolderIsEmpty)
{
    const GameRoot root;
    std::filesystem::create_directory(root.GetPath("empty"));
    root.WriteFile("full/file", "");

    // A missing folder counts as empty, and so does the empty path, although the root holds two
    // folders by now.
    for (const char* szDir : {"", "missing/", "empty", "empty/"})
        EXPECT_TRUE(DirectoryIsEmpty(szDir)) << szDir;
    for (const char* szDir : {"full", "full/"})
        EXPECT_FALSE(DirectoryIsEmpty(szDir)) << szDir;
}
