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
    EXPECT_FALSE(CopyFileContents("a/TARGET", "A/target"));
    {
        const FullDisk full(100'000);
        EXPECT_FALSE(CopyFileContents("A/large", "A/target"));
    }
    EXPECT_EQ(root.ReadFile("A/target"), "old");

    EXPECT_TRUE(CopyFileContents("A/large", "A/target"));
    EXPECT_TRUE(root.ReadFile("A/target") == sLarge);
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
    for (int i = -1; ReadIntLine(in, i);)
        aiRead.push_back(i);
    EXPECT_THAT(aiRead, testing::ElementsAre(5, 7, 0));
}

TEST(FileContents, TellsWhetherAFolderIsEmpty)
{
    const GameRoot root;
    std::filesystem::create_directory(root.GetPath("empty"));
    root.WriteFile("full/file", "");

    for (const char* szDir : {"", "missing/", "empty", "empty/"})
        EXPECT_TRUE(DirectoryIsEmpty(szDir)) << szDir;
    for (const char* szDir : {"full", "full/"})
        EXPECT_FALSE(DirectoryIsEmpty(szDir)) << szDir;
}
