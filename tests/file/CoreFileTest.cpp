/*
 * Checks how CoreFile reads, seeks and saves, working on paths inside the folder tree that
 * GameRoot provides. A save goes into a temporary file beside the target, such as new.c.txt.new
 * for c.txt, and Close renames it over the target, so the old contents stay until then. Several
 * tests interrupt or obstruct that path at one point and then look at the target, the leftovers
 * and the reported error. Paths below "TVL/" are stored scrambled and those below "@mem/" never
 * reach the disk, so some checks are repeated on them.
 */
#include "file/CoreFile.h"

#include "core/CoreException.h"
#include "core/StringUtil.h"
#include "file/CoreFileObjDirect.h"
#include "file/TreeFiles.h"
#include "support/GameRoot.h"

#include <filesystem>
#include <functional>
#include <gmock/gmock.h>

using namespace testing;

namespace
{
class CoreFileTest : public Test
{
protected:
    // GoogleTest builds a new fixture for each test, so the root exists before the body runs and
    // outlives the CoreFile objects local to it.
    GameRoot m_Root;
};

TEST_F(CoreFileTest, SplitsLinesWhateverTheirEnds)
{
    // After 1023 letters the \r is byte 1024 and the \n byte 1025, so the pair is split by a
    // 1024-byte boundary and must still count as one line end.
    const std::string sAlmostABuffer(1023, 'x');
    // Only \n ends a line, and one \r before it goes too. A \r inside a line is kept, one at the
    // very end of the file is dropped, and a last line left empty by that is not returned: "a\n\r"
    // gives just "a".
    const std::pair<std::string, std::vector<CStdStr>> CASES[] = {
        {"", {}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\rb\r", {"a\rb"}},
        {"a\n\r", {"a"}},
        {sAlmostABuffer + "\r\nb", {sAlmostABuffer, "b"}},
        {sAlmostABuffer + "\rb", {sAlmostABuffer + "\rb"}},
    };
    for (const auto& [sText, asExpected] : CASES)
    {
        m_Root.WriteFile("lines", sText);
        CoreFile file("lines");
        std::vector<CStdStr> asLines;
        // AtEOF stays false even after the last line has been returned; it turns true only with
        // the GetLine that finds nothing more.
        for (CStdStr sLine; file.GetLine(sLine) == 1; asLines.push_back(sLine))
            EXPECT_FALSE(file.AtEOF());
        EXPECT_EQ(asLines, asExpected);
        EXPECT_TRUE(file.AtEOF());
    }
}

TEST_F(CoreFileTest, KeepsItsPlaceAcrossLinesReadsSeeksAndCopies)
{
    // The first line takes 10 bytes with its \n, so the noise starts at offset 10 and the whole is
    // 70010 bytes long.
    const std::string sData = "123456789\n" + MakeNoise(70000);
    for (const char* szPath : {"folder", "TVL/scrambled", "@mem/memory"})
    {
        SCOPED_TRACE(szPath);
        ASSERT_TRUE(WriteToTree(szPath, sData));
        CoreFile file(szPath);
        CStdStr sGot;
        file.GetLine(sGot);

        // The copy starts at offset 10 like its source but keeps a position of its own: the 5000
        // bytes read from the source next do not move it, and it still returns all 70000 remaining
        // bytes.
        CoreFile copy(file);
        std::string sBlock(5000, '\0');
        EXPECT_EQ(file.Read(sBlock.data(), sBlock.size()), 5000);
        EXPECT_EQ(sBlock, sData.substr(10, 5000));
        copy.ReadToString(sGot);
        EXPECT_EQ(sGot, sData.substr(10));

        // Reading 7 bytes proves that the data matches the reported position, but it also moves
        // the file on, so each relative seek below starts 7 further: 70 + 7 + 3 = 80, 80 + 7 +
        // 2000 = 2087, 2087 + 7 - 94 = 2000.
        const auto ExpectToBeAt = [&](int iResult, int iPosition)
        {
            EXPECT_EQ(iResult, iPosition);
            file.ReadToString(sGot, 7);
            EXPECT_EQ(sGot, sData.substr(iPosition, 7));
        };
        ExpectToBeAt(file.Seek(70), 70);
        ExpectToBeAt(file.SeekFromCurrent(3), 80);
        ExpectToBeAt(file.SeekFromCurrent(2000), 2087);
        ExpectToBeAt(file.SeekWhence(-94, SEEK_CUR), 2000);
        // Four bytes before the end is 70010 - 4 = 70006. The read of 7 that follows gets only 4,
        // which is what sets AtEOF.
        ExpectToBeAt(file.SeekWhence(-4, SEEK_END), 70006);
        EXPECT_TRUE(file.AtEOF());
        EXPECT_EQ(file.Seek(-5), -1);
        file.Rewind();
        ExpectToBeAt(file.Tell(), 0);
    }
}

TEST_F(CoreFileTest, LeavesAPartialRecordUnread)
{
    // 38 bytes hold 9 whole records of 4, which is 36 bytes, and 2 more. The position must stop at
    // 36 so that a later plain Read still gets those 2.
    m_Root.WriteFile("records", MakeNoise(38));
    CoreFile file("records");
    char records[10][4];
    EXPECT_EQ(file.ReadRecords(records, 4, 10), 9);
    EXPECT_EQ(file.Tell(), 36);
    EXPECT_EQ(file.Read(records, 4), 2);
}

TEST_F(CoreFileTest, SaysWhyItCannotOpen)
{
    m_Root.WriteFile("folder/file", "x");
    // Opening a pipe for reading normally blocks until a writer comes, so a CoreFile that did not
    // refuse it would hang the test here.
    m_Root.Run("mkfifo pipe");
    // Errors when writing name the obstacle in the path. For "@nowhere/deep/file" that is the
    // topmost missing folder, "@nowhere/", and not the deeper one.
    const std::tuple<const char*, int, const char*> CASES[] = {
        {"folder/file", CoreFile::READ | CoreFile::WRITE, "Reading and writing are mutually exclusive"},
        {"folder/file", 0, "Neither reading nor writing specified"},
        {"missing", CoreFile::READ, "No such file or directory"},
        {"folder", CoreFile::READ, "Is a directory"},
        {"pipe", CoreFile::READ, "Invalid argument"},
        {"folder", CoreFile::WRITE, "a folder stands where the file should be"},
        {"folder/file/below", CoreFile::WRITE, "a file stands where a folder of its path should be"},
        {"@nowhere/file", CoreFile::WRITE, "the folder \"@nowhere/\" does not exist"},
        {"@nowhere/deep/file", CoreFile::WRITE, "the folder \"@nowhere/\" does not exist"},
        {"@mem", CoreFile::WRITE, "a folder stands where the file should be"},
    };
    for (const auto& [szPath, iMode, szError] : CASES)
    {
        const CoreFile file(szPath, iMode);
        EXPECT_FALSE(file.IsOpen()) << szPath;
        EXPECT_EQ(file.GetError(), szError) << szPath;
    }
}

// Whether the card's mount is gone or only its folder, before the drives are looked at again.
TEST_F(CoreFileTest, AWriteToACardThatWasTakenAwayNamesItsMountPoint)
{
    const CStdStr sCard = m_Root.GetPath("card").string();
    // Unmounting leaves the folder on disk, and the error repeats the caller's spelling, "@MC1/".
    // Deleting the folder leaves the mount, and the error then has the spelling it was mounted
    // with, "@mc1/".
    const std::tuple<std::function<void()>, const char*, bool> CASES[] = {
        {[&] { FILEMAN->Unmount("card", sCard, "@mc1"); }, "@MC1/", true},
        {[&] { m_Root.Run("rm -r card"); }, "@mc1/", false},
    };
    for (const auto& [TakeAway, szNamed, bFolderStays] : CASES)
    {
        std::filesystem::create_directory(sCard.c_str());
        FILEMAN->Mount("card", sCard, "@mc1");
        // A save that succeeds first shows that the mount works and creates "Torvell 2", so the
        // later failure can only come from TakeAway.
        ASSERT_TRUE(CoreFile("@mc1/Torvell 2/Stats.xml", CoreFile::WRITE).Close());
        TakeAway();

        const CoreFile file("@MC1/Torvell 2/Stats.xml", CoreFile::WRITE);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.GetError(), FormatString("the folder \"%s\" does not exist", szNamed));
        EXPECT_EQ(std::filesystem::exists(sCard.c_str()), bFolderStays);
        EXPECT_THAT(m_Root.GetWarnings(), Not(HasSubstr("by way of a link")));
        // In the second case the mount is still there and has to go before the test ends; in the
        // first this is a repeated Unmount.
        FILEMAN->Unmount("card", sCard, "@mc1");
    }
}

TEST_F(CoreFileTest, MisuseThrows)
{
    CoreFile file("@mem/a", CoreFile::WRITE);
    EXPECT_THAT([&] { file.Seek(1); },
                ThrowsMessage<CoreException>(StrEq("\"@mem/a\" is not open for reading; can't seek")));
    // Open is called while the object is still open for writing, with no Close in between; the
    // object then changes over to reading.
    file.Open("@mem/a");
    EXPECT_THAT([&] { file.Write("x"); }, ThrowsMessage<CoreException>(StrEq("\"@mem/a\" is not open for writing")));
    file.Close();
    CStdStr sLine;
    EXPECT_THAT([&] { file.GetLine(sLine); }, ThrowsMessage<CoreException>(StrEq("\"@mem/a\" is not open.")));
    // Unlike the calls above, Flush on a closed file reports -1 instead of throwing.
    EXPECT_EQ(file.Flush(), -1);
}

TEST_F(CoreFileTest, ReplacesTheTargetOnlyOnClosing)
{
    m_Root.WriteFile("a/c.txt", "old");
    // A rename needs write permission on the folder, not on the file it replaces, so a read-only
    // target can still be saved.
    m_Root.Run("chmod a-w a/c.txt");

    CoreFile file("a/c.txt", CoreFile::WRITE);
    file.PutLine("new");
    // Flush pushes the line only as far as the temporary file, so the target still reads "old".
    file.Flush();
    EXPECT_EQ(m_Root.ReadFile("a/c.txt"), "old");
    // The directory caches are dropped so that ListTree shows what is on disk now.
    FlushAllDirCaches();
    EXPECT_THAT(ListTree("a/*"), ElementsAre("c.txt", "new.c.txt.new"));

    EXPECT_TRUE(file.Close());
    EXPECT_EQ(m_Root.ReadFile("a/c.txt"), "new\r\n");
    EXPECT_THAT(ListTree("a/*"), ElementsAre("c.txt"));

    file.Open("a/c.txt", CoreFile::WRITE | CoreFile::WRITE_DIRECT);
    // WRITE_DIRECT works on the target itself: right after opening, ls shows no temporary file and
    // cat prints nothing, because the old contents are already gone.
    EXPECT_EQ(m_Root.Run("ls a; cat a/*").sOutput, "c.txt\n");
}

TEST_F(CoreFileTest, AFailedWriteKeepsTheOldFileThoughTheDiskHasRoomAgain)
{
    for (const char* szPath : {"Data/save", "TVL/save"})
    {
        // The smaller one fails in Flush and the larger in Write, both after a short write.
        for (const size_t iSize : {30000, 200000})
        {
            ASSERT_TRUE(WriteToTree(szPath, "good"));
            CoreFile file(szPath, CoreFile::WRITE);
            {
                const FullDisk full(20000);
                // Flush runs only if Write has accepted the data, so either of the two may be the
                // call that meets the limit of 20000 bytes.
                EXPECT_TRUE(file.Write(MakeNoise(iSize)) == -1 || file.Flush() == -1);
            }
            // The failure must stick once there is room again. Otherwise "more" would follow a gap
            // and Close would put a damaged file in place of "good".
            EXPECT_EQ(file.Write("more"), -1);
            EXPECT_FALSE(file.Close());
            EXPECT_EQ(file.GetError(), "File too large");
            EXPECT_EQ(ReadFromTree(szPath), "good");
            EXPECT_FALSE(m_Root.Exists(GetTempWritePath(szPath))) << szPath;
        }
        EXPECT_THAT(m_Root.GetWarnings(), HasSubstr("Error writing " + m_Root.GetPath(szPath).string()));
    }
}

TEST_F(CoreFileTest, ReportsAFailedRename)
{
    CoreFile file("target", CoreFile::WRITE);
    // This makes "target" a folder after the file was opened, so opening succeeds and only the
    // rename in Close can fail. The temporary file must not stay behind.
    m_Root.WriteFile("target/in the way", "");
    EXPECT_FALSE(file.Close());
    EXPECT_THAT(file.GetError(), StartsWith("Error renaming"));
    EXPECT_THAT(ListTree("*"), Not(Contains("new.target.new")));
}

TEST_F(CoreFileTest, ALinkUnderTheTemporaryNameIsNotFollowed)
{
    m_Root.WriteFile("Data/victim", "precious");
    // Opening the temporary name through this link would truncate and overwrite the victim.
    m_Root.Link("Card/new.Stats.xml.new", m_Root.GetPath("Data/victim"));
    CoreFile file("Card/Stats.xml", CoreFile::WRITE);
    file.Write("scores");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(m_Root.ReadFile("Card/Stats.xml"), "scores");
    EXPECT_EQ(m_Root.ReadFile("Data/victim"), "precious");
}

TEST_F(CoreFileTest, APrivateFileIsNeverReadableByOthers)
{
    m_Root.WriteFile("Data/key", "old");
    // The leftover has mode 644. Opening an existing file keeps its mode, so reusing it as it is
    // would leave the private data readable by others while it is being written.
    CutASaveShort("Data/key", "left over");
    EXPECT_EQ(m_Root.Run("stat -c %a Data/new.key.new").sOutput, "644\n");

    CoreFile file("Data/key", CoreFile::WRITE | CoreFile::WRITE_PRIVATE);
    EXPECT_EQ(m_Root.Run("stat -c %a Data/new.key.new").sOutput, "600\n");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(m_Root.Run("stat -c %a Data/key").sOutput, "600\n");
}

TEST_F(CoreFileTest, TheNextSaveRemovesTheTemporaryFileThatTheGameLeftAndNothingElse)
{
    CutASaveShort("Courses/Set.crs", "half a course");
    EXPECT_EQ(m_Root.ReadFile("Courses/new.Set.crs.new"), "half a course");
    // Files of a player's that look like the game's: one under the very name that the next save would use.
    m_Root.WriteFile("Courses/new.Mine.crs.new", "the player's");
    m_Root.WriteFile("Data/new.Torvell.ini.new", "the player's");
    // The link points at a leftover that the game may delete, yet the link itself is not the
    // game's and must survive the saves of Torvell.ini.
    m_Root.Link("Data/new.Torvell.ini.2.new", m_Root.GetPath("Courses/new.Set.crs.new"));

    EXPECT_TRUE(WriteToTree("Courses/Set.crs", "whole"));
    EXPECT_EQ(m_Root.Run("LC_ALL=C ls Courses").sOutput, "Set.crs\nnew.Mine.crs.new\n");
    EXPECT_EQ(m_Root.ReadFile("Courses/Set.crs"), "whole");

    // Its own leftover under another name, where a player's file had the first, goes with the next save too.
    CutASaveShort("Data/Torvell.ini");
    // The plain name is held by the player's file and number 2 by the link, so the temporary file
    // gets number 3.
    EXPECT_TRUE(m_Root.Exists("Data/new.Torvell.ini.3.new"));
    EXPECT_TRUE(WriteToTree("Data/Torvell.ini", "settings"));
    EXPECT_EQ(m_Root.Run("LC_ALL=C ls Data; cat Data/new.Torvell.ini.new").sOutput,
              "Torvell.ini\nnew.Torvell.ini.2.new\nnew.Torvell.ini.new\nthe player's");
    EXPECT_EQ(m_Root.ReadFile("Courses/Set.crs"), "whole");
    // %X prints the last access in seconds since 1970. A ten-digit value starting with 3 lies in
    // 2065 or later, and the finished file must not carry such a time.
    EXPECT_THAT(m_Root.Run("stat -c %X Data/Torvell.ini").sOutput, Not(StartsWith("3")));
}

TEST_F(CoreFileTest, EveryMarkedLeftoverOfAFileGoesWithItsNextSave)
{
    // One made while a player's file had the first name, which is free again by the next save.
    m_Root.WriteFile("Songs/S/new.a.vk.new", "the player's");
    CutASaveShort("Songs/S/a.vk");
    EXPECT_TRUE(m_Root.Exists("Songs/S/new.a.vk.2.new"));
    // With the first name free, the next save has no need of number 2 for itself, but must still
    // find and remove the leftover there.
    m_Root.Run("rm Songs/S/new.a.vk.new");
    EXPECT_TRUE(WriteToTree("Songs/S/a.vk", "whole"));
    EXPECT_EQ(m_Root.Run("ls Songs/S").sOutput, "a.vk\n");
}

TEST_F(CoreFileTest, EveryNameThatTheFolderTakesCanBeSaved)
{
    const auto Repeat = [](std::string_view sPiece, size_t iTimes)
    {
        std::string sText;
        for (size_t i = 0; i < iTimes; ++i)
            sText += sPiece;
        return sText;
    };
    // Up to the folder's limit of 255 bytes, around where "new." and ".new" no longer fit, in one- and two-byte
    // letters.
    for (const std::string& sName : {Repeat("a", 240) + ".crs", Repeat("b", 243) + ".crs", Repeat("c", 247) + ".crs",
                                     Repeat("d", 251) + ".crs", Repeat("\xC3\xA9", 125) + ".crs", Repeat("f", 255)})
    {
        const std::string sPath = "Courses/" + sName;
        ASSERT_TRUE(WriteToTree(sPath, "first")) << sName.size();
        EXPECT_EQ(ReadFromTree(sPath), "first");

        // What a save cut short leaves is the game's, and goes with the next one.
        CutASaveShort(sPath, "half");
        // The leftover is searched for by its shape, since a long name cannot appear in it in
        // full.
        const std::string sLeftover = m_Root.Run("ls -A Courses | grep '^new\\..*\\.new$'").sOutput;
        EXPECT_THAT(sLeftover, Not(IsEmpty())) << sName.size();
        EXPECT_LE(sLeftover.size(), 255 + std::string_view("\n").size());
        EXPECT_EQ(ReadFromTree(sPath), "first");
        ASSERT_TRUE(WriteToTree(sPath, "second"));
        EXPECT_EQ(ReadFromTree(sPath), "second");
        EXPECT_EQ(m_Root.Run("ls -A Courses | wc -l").sOutput, "1\n") << sName.size();
        // Each name starts without a Courses folder, so the count of 1 above covers only its own
        // files.
        m_Root.Run("rm -r Courses");
    }
}

TEST_F(CoreFileTest, ScramblingDependsOnThePositionAlone)
{
    const std::string sZeros(130, '\0');
    WriteToTree("TVL/whole", sZeros);
    CoreFile file("TVL/bytes", CoreFile::WRITE);
    // Flushing after every byte makes 130 separate writes, which must store the same bytes as the
    // single write did.
    for (const char& cByte : sZeros)
    {
        file.Write(&cByte, 1);
        file.Flush();
    }
    file.Close();

    const std::string sStored = m_Root.ReadFile("TVL/whole");
    EXPECT_EQ(m_Root.ReadFile("TVL/bytes"), sStored);
    EXPECT_THAT(sStored, Each(Ne('\0')));
    // The pattern repeats every 64 bytes: the 66 bytes from offset 64 to 130 equal the first 66.
    EXPECT_EQ(sStored.substr(0, 66), sStored.substr(64));
}

TEST_F(CoreFileTest, AMemoryFileLivesOnForItsReaders)
{
    WriteToTree("@mem/dir/a", "first");
    // Opened before the second write and spelled in other letter case, this reader keeps the
    // contents it was opened on.
    CoreFile replaced("@mem/DIR/A");
    WriteToTree("@mem/dir/a", "second");
    FlushAllDirCaches();
    CoreFile removed("@mem/dir/a");
    EXPECT_TRUE(FILEMAN->Remove("@mem/dir/a"));
    EXPECT_FALSE(PathExists("@mem/dir/a"));

    CStdStr sText;
    replaced.ReadToString(sText);
    EXPECT_EQ(sText, "first");
    removed.ReadToString(sText);
    EXPECT_EQ(sText, "second");
    // A seek past the end stops at the length, 6 for "second".
    EXPECT_EQ(removed.Seek(100), 6);
    EXPECT_FALSE(m_Root.Exists("@mem"));
}
} // namespace
