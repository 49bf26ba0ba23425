#include "file/CoreFileManager.h"

#include "core/CoreException.h"
#include "core/StringUtil.h"
#include "file/CoreFileDriver.h"
#include "file/CoreFileObj.h"
#include "file/DirectFilenameDB.h"
#include "file/FilenameDB.h"
#include "file/TreeFiles.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

using namespace testing;

namespace
{
class CoreFileManagerTest : public Test
{
protected:
    void MountFolder(const char* szFolder, const char* szMountPoint) const
    {
        FILEMAN->Mount("dir", m_Root.GetPath(szFolder).string(), szMountPoint);
    }

    GameRoot m_Root;
};

TEST_F(CoreFileManagerTest, TheRootIsAboveTheProgram)
{
    EXPECT_EQ(std::filesystem::current_path(), m_Root.GetPath());
    EXPECT_TRUE(m_Root.Exists("TVL"));
    EXPECT_THAT(ListTree("*", true), ElementsAre("@mem", "TVL"));
    EXPECT_FALSE(PathExists(""));

    const CoreFileManager running;
    EXPECT_EQ(std::filesystem::current_path(),
              std::filesystem::canonical("/proc/self/exe").parent_path().parent_path());
    EXPECT_THAT([] { CoreFileManager("/Program").MountInitialFilesystems(); },
                ThrowsMessage<CoreException>(StrEq("Strange DirOfExecutable: /Program")));
}

TEST_F(CoreFileManagerTest, PathsAreCaselessAndListingsKeepTheStoredSpelling)
{
    m_Root.WriteFile("Songs/Group/Song.VK", "chart");
    EXPECT_EQ(ReadFromTree(".\\songs//x/../GROUP/song.vk"), "chart");
    EXPECT_EQ(GetFileSizeOfPath("SONGS/group/song.vk"), 5);
    EXPECT_TRUE(IsDirectory("songs/group/"));
    EXPECT_THAT(ListTree("songs/group/*.vk", false, true), ElementsAre("Songs/Group/Song.VK"));
}

TEST_F(CoreFileManagerTest, OfNamesThatDifferOnlyInCaseTheFirstInByteOrderIsReachedAndTheOthersAreNamed)
{
    for (const char* szPath : {"Songs/g/b", "Songs/G/a", "Songs/g.txt", "Songs/G.TXT", "Songs/H/c"})
        m_Root.WriteFile(szPath, "");
    EXPECT_THAT(ListTree("songs/*", false, true), ElementsAre("Songs/G", "Songs/G.TXT", "Songs/H"));
    EXPECT_TRUE(IsRegularFile("songs/g/a"));
    EXPECT_FALSE(PathExists("songs/g/b"));

    std::vector<CStdStr> asTwins;
    FILEMAN->GetCaseTwins("songs/", asTwins, true);
    EXPECT_THAT(asTwins, ElementsAre("g"));
    asTwins.clear();
    FILEMAN->GetCaseTwins("Songs", asTwins, false);
    EXPECT_THAT(asTwins, ElementsAre("g", "g.txt"));

    // A twin is named only while the name that hides it is there.
    ASSERT_TRUE(FILEMAN->Remove("Songs/G.TXT"));
    asTwins.clear();
    FILEMAN->GetCaseTwins("Songs/", asTwins, false);
    EXPECT_THAT(asTwins, ElementsAre("g"));
}

TEST_F(CoreFileManagerTest, WritingMakesNoSecondFolderOrFileForAnotherSpelling)
{
    m_Root.WriteFile("data/Old.txt", "");
    CoreFile stillOpen("Data/New/a", CoreFile::WRITE);
    WriteToTree("DATA/NEW/b", "1");
    WriteToTree("data/new/B", "22");
    WriteToTree("Data/old.TXT", "");
    stillOpen.Close();

    EXPECT_EQ(m_Root.Run("find . -ipath './data*' -type f | LC_ALL=C sort").sOutput,
              "./data/New/a\n./data/New/b\n./data/Old.txt\n");
    EXPECT_EQ(GetFileSizeOfPath("data/new/b"), 2);
}

TEST_F(CoreFileManagerTest, MatchesMasks)
{
    for (const char* szName : {"abc", "aXbYc", "ab", "abb", "aXc", "Abd/file"})
        m_Root.WriteFile(std::string("d/") + szName, "");

    const std::pair<const char*, std::vector<CStdStr>> CASES[] = {
        {"d/", {"ab", "abb", "abc", "Abd", "aXbYc", "aXc"}},
        {"d/a*b*c", {"abc", "aXbYc"}},
        {"d/ab*b", {"abb"}},
        {"d/*x*", {"aXbYc", "aXc"}},
        {"d/*c*c", {}},
        {"d/ABD", {"Abd"}},
        {"d/A*C", {"abc", "aXbYc", "aXc"}},
        {"missing/*", {}},
    };
    const std::vector<CStdStr> asAll = ListTree("d/*");
    for (const auto& [szMask, asExpected] : CASES)
    {
        EXPECT_EQ(ListTree(szMask), asExpected) << szMask;
        // Matching the names of a whole listing gives what a listing with the mask gives.
        const std::string_view sPath = szMask;
        if (!sPath.starts_with("d/") || sPath == "d/")
            continue;
        std::vector<CStdStr> asMatched;
        std::ranges::copy_if(asAll, std::back_inserter(asMatched),
                             [&](const CStdStr& sName) { return MatchesFileMask(sName, szMask + 2); });
        EXPECT_EQ(asMatched, asExpected) << szMask;
    }
    EXPECT_THAT(ListTree("d/a*", true), ElementsAre("Abd"));
}

TEST_F(CoreFileManagerTest, MountsMergeInOrderAndAWriteGoesWhereMostOfItsPathIs)
{
    m_Root.WriteFile("Songs/Both/f", "root");
    m_Root.WriteFile("extra/songs/BOTH/f", "extra");
    m_Root.WriteFile("extra/songs/Only/f", "only");
    MountFolder("extra", "");

    EXPECT_EQ(ReadFromTree("Songs/Both/f"), "root");
    EXPECT_EQ(ReadFromTree("Songs/Only/f"), "only");
    EXPECT_THAT(ListTree("Songs/*"), ElementsAre("Both", "Only"));

    WriteToTree("Songs/Only/new", "");
    WriteToTree("Songs/Neither/new", "");
    EXPECT_TRUE(m_Root.Exists("extra/songs/Only/new"));
    EXPECT_TRUE(m_Root.Exists("Songs/Neither/new"));

    EXPECT_TRUE(FILEMAN->Remove("Songs/Both/f"));
    EXPECT_FALSE(PathExists("Songs/Both/f"));
    EXPECT_TRUE(FILEMAN->Remove("Songs/Both"));
    EXPECT_FALSE(FILEMAN->Remove("Songs/Only"));
    EXPECT_THAT(m_Root.GetWarnings(), HasSubstr("Only) failed: Directory not empty"));
}

TEST_F(CoreFileManagerTest, MountsAndUnmountsACard)
{
    MountFolder("card", "@mc1");
    MountFolder("card", "@mc1/");
    FILEMAN->Mount("floppy", "a", "@mc2");
    FILEMAN->Unmount("dir", "", "");
    std::vector<MountInfo> aMounts;
    FILEMAN->GetLoadedDrivers(aMounts);
    ASSERT_THAT(aMounts, SizeIs(5));
    EXPECT_THAT(m_Root.GetWarnings(), HasSubstr("Can't mount unknown VFS type \"floppy\", root \"a\""));
    EXPECT_TRUE(FILEMAN->MountpointIsReady("@MC1/"));

    ProbeDirectoryWrite("@mc1/Profile/");
    EXPECT_THAT(ListTree("@mc1/*", true, true), ElementsAre("@mc1/Profile"));
    EXPECT_THAT(ListTree("@mc1/Profile/*"), IsEmpty());

    CoreFile file("@mc1/late", CoreFile::WRITE);
    FILEMAN->Unmount("DIR", aMounts.back().sRoot, "@mc1");
    EXPECT_FALSE(FILEMAN->IsMounted("@mc1/"));
    EXPECT_FALSE(PathExists("@mc1"));
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(m_Root.Exists("card/late"));
}

TEST_F(CoreFileManagerTest, ProbingAFolderSparesThePlayersOwnFile)
{
    m_Root.WriteFile("Edits/temp", "mine");
    ProbeDirectoryWrite("Edits/");
    EXPECT_EQ(m_Root.ReadFile("Edits/temp"), "mine");
}

TEST_F(CoreFileManagerTest, APathThatLeavesTheTreeDoesNotExist)
{
    m_Root.WriteFile("secret", "intact");
    FILEMAN->Unmount("dir", m_Root.GetPath().string(), "");
    MountFolder("inner", "");

    for (const CStdStr& sPath : {CStdStr("../secret"), CStdStr("a/../../secret"), CStdStr("..\\secret"),
                                 CStdStr("/../../secret"), CStdStr("./../secret"), CStdStr("..\0/secret", 10)})
    {
        SCOPED_TRACE(sPath);
        EXPECT_FALSE(PathExists(sPath));
        EXPECT_EQ(GetFileSizeOfPath(sPath), -1);
        EXPECT_THAT(ListTree(sPath), IsEmpty());
        EXPECT_FALSE(FILEMAN->Remove(sPath));
        for (const int iMode : {CoreFile::READ, CoreFile::WRITE})
            EXPECT_EQ(CoreFile(sPath, iMode).GetError(), "No such file or directory");
    }
    EXPECT_FALSE(CoreFile(m_Root.GetPath("secret").string()).IsOpen());
    EXPECT_EQ(m_Root.ReadFile("secret"), "intact");
}

TEST_F(CoreFileManagerTest, APathDoesNotClimbOutOfItsMountPoint)
{
    m_Root.WriteFile("escape/Editable.ini", "the machine's own");
    m_Root.WriteFile("card/inside", "on the card");
    MountFolder("card", "@mc1");

    for (const CStdStr& sPath : {CStdStr("@mc1/../escape/Editable.ini"), CStdStr("@MC1\\..\\escape\\Editable.ini"),
                                 CStdStr("./@mc1/../escape/Editable.ini"), CStdStr("@mc1/a/../../escape/Editable.ini"),
                                 CStdStr("@mc1//../@mc1/../escape/Editable.ini"), CStdStr("@mc1/../Data/x.txt")})
    {
        SCOPED_TRACE(sPath);
        EXPECT_FALSE(PathExists(sPath));
        EXPECT_THAT(ListTree(sPath.substr(0, sPath.find_last_of("/\\") + 1) + "*"), IsEmpty());
        for (const int iMode : {CoreFile::READ, CoreFile::WRITE})
            EXPECT_EQ(CoreFile(sPath, iMode).GetError(), "\"..\" leads out of \"@mc1/\"");
        EXPECT_FALSE(FILEMAN->Remove(sPath));
    }
    EXPECT_EQ(m_Root.ReadFile("escape/Editable.ini"), "the machine's own");
    EXPECT_FALSE(m_Root.Exists("Data/x.txt"));

    // Within the card, and into it from the top of the tree, ".." still works.
    EXPECT_EQ(ReadFromTree("@mc1/a/../inside"), "on the card");
    EXPECT_EQ(ReadFromTree("Songs/../@mc1/inside"), "on the card");
}

TEST_F(CoreFileManagerTest, ACardsLinksNeverLeadOffItWhileTheGamesOwnStillDo)
{
    m_Root.WriteFile("escape/Stats.xml", "the machine's own");
    m_Root.WriteFile("card/shots/a.jpg", "on the card");
    m_Root.Link("card/Profile", m_Root.GetPath("escape"));
    m_Root.Link("card/Stats.xml", m_Root.GetPath("escape/Stats.xml"));
    m_Root.Link("card/Gone", m_Root.GetPath("escape/new"));
    m_Root.Link("card/Loop", "Loop");
    m_Root.Link("card/Screenshots", "shots");
    m_Root.Link("Songs/Linked", m_Root.GetPath("escape"));
    FILEMAN->Mount("card", m_Root.GetPath("card").string(), "@mc1");

    EXPECT_THAT(ListTree("@mc1/*"), ElementsAre("Screenshots", "shots"));
    EXPECT_EQ(ReadFromTree("@mc1/Screenshots/a.jpg"), "on the card");
    for (const char* szPath :
         {"@mc1/Profile/Stats.xml", "@mc1/Stats.xml", "@mc1/Gone", "@mc1/Loop", "@mc1/Profile/New/Stats.xml"})
    {
        SCOPED_TRACE(szPath);
        EXPECT_FALSE(PathExists(szPath));
        EXPECT_FALSE(CoreFile(szPath).IsOpen());
        for (const int iMode : {CoreFile::WRITE, CoreFile::WRITE | CoreFile::WRITE_DIRECT})
            EXPECT_FALSE(WriteToTree(szPath, "overwritten", iMode));
        EXPECT_FALSE(FILEMAN->Remove(szPath));
    }
    EXPECT_THAT(ListTree("@mc1/Profile/*"), IsEmpty());
    ProbeDirectoryWrite("@mc1/Profile/Edits/");
    EXPECT_EQ(m_Root.ReadFile("escape/Stats.xml"), "the machine's own");
    EXPECT_EQ(m_Root.Run("ls -A escape").sOutput, "Stats.xml\n");
    EXPECT_THAT(m_Root.GetWarnings(), HasSubstr("/card/Stats.xml\" leads off "));

    EXPECT_EQ(ReadFromTree("Songs/Linked/Stats.xml"), "the machine's own");
    EXPECT_TRUE(WriteToTree("@mc1/Screenshots/b.jpg", "new"));
    EXPECT_EQ(m_Root.ReadFile("card/shots/b.jpg"), "new");
}

// What the card's driver found when the folders were listed no longer holds when the file is opened.
TEST_F(CoreFileManagerTest, ACardsFolderReplacedAfterItWasMountedIsLeftAlone)
{
    m_Root.WriteFile("escape/Profile/Stats.xml", "the machine's own");
    m_Root.WriteFile("card/Profile/Stats.xml", "the player's");
    FILEMAN->Mount("card", m_Root.GetPath("card").string(), "@mc1");
    ASSERT_TRUE(IsRegularFile("@mc1/Profile/Stats.xml"));
    ASSERT_TRUE(WriteToTree("@mc1/Profile/Stats.xml", "saved"));

    m_Root.Run("mv card/Profile card/Old && ln -s ../escape/Profile card/Profile");
    for (const int iMode : {CoreFile::READ, CoreFile::WRITE, CoreFile::WRITE | CoreFile::WRITE_DIRECT})
        EXPECT_EQ(CoreFile("@mc1/Profile/Stats.xml", iMode).GetError(), "a link leads off \"@mc1/\"");
    EXPECT_FALSE(WriteToTree("@mc1/Profile/New/Stats.xml", "x"));
    EXPECT_FALSE(FILEMAN->Remove("@mc1/Profile/Stats.xml"));

    // The card's own folder, replaced whole by a link, and by a folder of another card.
    for (const char* szReplace : {"mv card card.old && ln -s escape card", "rm card && mkdir card"})
    {
        SCOPED_TRACE(szReplace);
        m_Root.Run(szReplace);
        for (const int iMode : {CoreFile::READ, CoreFile::WRITE})
            EXPECT_EQ(CoreFile("@mc1/Profile/Stats.xml", iMode).GetError(),
                      "the folder mounted at \"@mc1/\" has been replaced since it was mounted");
        EXPECT_FALSE(WriteToTree("@mc1/Stats.xml", "x"));
        EXPECT_FALSE(FILEMAN->MountpointIsReady("@mc1/"));
        FILEMAN->FlushDirCache("@mc1/");
        EXPECT_THAT(ListTree("@mc1/*"), IsEmpty());
    }
    EXPECT_EQ(m_Root.Run("find escape card card.old -type f | LC_ALL=C sort").sOutput,
              "card.old/Old/Stats.xml\nescape/Profile/Stats.xml\n");
    EXPECT_EQ(m_Root.ReadFile("escape/Profile/Stats.xml"), "the machine's own");
    EXPECT_EQ(m_Root.ReadFile("card.old/Old/Stats.xml"), "saved");
    EXPECT_THAT(m_Root.GetWarnings(), HasSubstr("/card/ is no longer the folder that was mounted there"));

    // Mounted again, it is the card that stands there now.
    FILEMAN->Mount("card", m_Root.GetPath("card").string(), "@mc1");
    EXPECT_TRUE(WriteToTree("@mc1/Stats.xml", "new card"));
}

TEST_F(CoreFileManagerTest, TheGamesStrayTemporaryFilesGoAndNothingThatLooksLikeOne)
{
    for (const char* szPath : {"Songs/G/S/s.vk", "Songs/G/s.vk", "Songs/G/S/deeper/s.vk", "card/P/Stats.xml"})
        m_Root.WriteFile(szPath, "");
    FILEMAN->Mount("card", m_Root.GetPath("card").string(), "@mc1");
    for (const char* szPath :
         {"Songs/G/S/s.vk", "Songs/G/s.vk", "Songs/G/S/deeper/s.vk", "@mc1/P/Stats.xml", "escape/Stats.xml"})
        CutASaveShort(szPath);
    m_Root.WriteFile("Songs/G/S/new.notes.txt.new", "the player's");
    m_Root.WriteFile("Songs/G/S/new.folder.new/a", "the player's");
    m_Root.Link("Songs/G/S/new.link.new", m_Root.GetPath("escape/new.Stats.xml.new"));
    m_Root.Link("card/P/new.Editable.ini.new", m_Root.GetPath("escape/new.Stats.xml.new"));
    FlushAllDirCaches();

    EXPECT_EQ(FILEMAN->RemoveStrayTempFiles("songs", 2), 2);
    EXPECT_EQ(FILEMAN->RemoveStrayTempFiles("@mc1/p/"), 1);
    EXPECT_EQ(m_Root.Run("find . -name 'new.*' | LC_ALL=C sort").sOutput,
              "./Songs/G/S/deeper/new.s.vk.new\n./Songs/G/S/new.folder.new\n./Songs/G/S/new.link.new\n"
              "./Songs/G/S/new.notes.txt.new\n./card/P/new.Editable.ini.new\n./escape/new.Stats.xml.new\n");
    EXPECT_THAT(ListTree("Songs/G/S/*"),
                ElementsAre("deeper", "new.folder.new", "new.link.new", "new.notes.txt.new", "s.vk"));
    EXPECT_THAT(m_Root.GetLog(), HasSubstr("/Songs/G/new.s.vk.new\", left by a save that was cut short."));
}

TEST_F(CoreFileManagerTest, TheSweepKeepsToTheGamesOwnFoldersWhereverLinksLead)
{
    // Leftovers of the game's own, in folders that links in the swept ones lead to.
    for (const char* szPath : {"elsewhere/Stats.xml", "elsewhere/deeper/Stats.xml", "Data/Mine/Stats.xml",
                               "Cache/Songs/123", "card/P/Stats.xml", "card/Shared/Stats.xml"})
    {
        m_Root.WriteFile(szPath, "");
        CutASaveShort(szPath);
    }
    m_Root.Link("Data/Linked", m_Root.GetPath("elsewhere"));
    m_Root.Link("Data/Mine/Deeper", m_Root.GetPath("elsewhere/deeper"));
    m_Root.Link("card/P/Shared", m_Root.GetPath("card/Shared"));
    FILEMAN->Mount("card", m_Root.GetPath("card").string(), "@mc1");
    FlushAllDirCaches();

    EXPECT_EQ(FILEMAN->RemoveStrayTempFiles("Data/", 3), 1);
    EXPECT_EQ(FILEMAN->RemoveStrayTempFiles("cache/", 1), 1);
    EXPECT_EQ(FILEMAN->RemoveStrayTempFiles("@mc1/P", 1), 1);
    EXPECT_EQ(FILEMAN->RemoveStrayTempFiles("Data/Linked/", 1), 0);
    EXPECT_EQ(m_Root.Run("find . -name 'new.*' | LC_ALL=C sort").sOutput,
              "./card/Shared/new.Stats.xml.new\n./elsewhere/deeper/new.Stats.xml.new\n./elsewhere/new.Stats.xml.new\n");
}

TEST_F(CoreFileManagerTest, OutsideChangesShowAfterAFlush)
{
    MountFolder("card", "@mc1");
    EXPECT_FALSE(PathExists("@mc1/new"));
    std::ofstream(m_Root.GetPath("card/new")).close();
    EXPECT_FALSE(PathExists("@mc1/new"));
    FILEMAN->FlushDirCache("@mc1/");
    EXPECT_TRUE(PathExists("@mc1/new"));
}

TEST_F(CoreFileManagerTest, AFoldersHashFollowsItsFiles)
{
    m_Root.WriteFile("Song/a", "1");
    std::set<unsigned> hashes{GetDirectoryHash("Song/")};
    for (const char* szChange : {"touch -d 2001-01-01 a", "echo 22 > a; touch -d 2001-01-01 a", "mv a b", "touch c"})
    {
        m_Root.Run(std::string("cd Song; ") + szChange);
        EXPECT_TRUE(hashes.insert(GetDirectoryHash("Song/")).second) << szChange;
    }
    FlushAllDirCaches();
    EXPECT_THAT(hashes, Contains(GetDirectoryHash("Song/")));
}

TEST_F(CoreFileManagerTest, FilesCanBeUsedWhileAnotherThreadMounts)
{
    const std::jthread mounter(
        [&](std::stop_token stop)
        {
            while (!stop.stop_requested())
            {
                MountFolder("card", "@mc1");
                FlushAllDirCaches();
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });
    for (int i = 0; i < 200; ++i)
    {
        const CStdStr sPath = FormatString("Cache/%d", i);
        ASSERT_TRUE(WriteToTree(sPath, sPath));
        ASSERT_EQ(ReadFromTree(sPath), sPath);
    }
}

// Where threads wait for each other: each that comes waits, for a while, until the number expected has come.
class Meeting
{
public:
    explicit Meeting(int iExpected) : m_iExpected(iExpected) {}

    // False when the others did not come.
    bool Attend()
    {
        std::unique_lock lock(m_Mutex);
        ++m_iCome;
        m_Changed.notify_all();
        return m_Changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_iCome >= m_iExpected; });
    }

private:
    const int m_iExpected;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    int m_iCome = 0;
};

Meeting* g_pMeeting = nullptr;

// Storage that takes each opening and each listing to a meeting. Every path is a file of one byte.
class MeetingDriver : public CoreFileDriver
{
public:
    explicit MeetingDriver(const CStdStr& /*sRoot*/) {}

    std::unique_ptr<CoreFileObj> Open(const CStdStr& /*sPath*/, int /*iMode*/, int& iError) override
    {
        if (!g_pMeeting->Attend())
        {
            iError = ETIMEDOUT;
            return nullptr;
        }
        return std::make_unique<OneByte>();
    }

protected:
    FilenameDB& GetFilenameDB() override { return m_Names; }

private:
    struct OneByte : CoreFileObj
    {
        int Read(void* pBuffer, int iBytes) override
        {
            const int iGot = std::min(iBytes, 1 - m_iPosition);
            std::fill_n(static_cast<char*>(pBuffer), iGot, 'x');
            m_iPosition += iGot;
            return iGot;
        }
        int Seek(int iOffset) override { return m_iPosition = std::min(iOffset, 1); }
        int GetFileSize() const override { return 1; }
        std::unique_ptr<CoreFileObj> Copy() const override { return std::make_unique<OneByte>(*this); }
        int m_iPosition = 0;
    };

    struct Names : FilenameDB
    {
        Names() : FilenameDB(-1) {}
        void PopulateFileSet(FileSet& set, const CStdStr& /*sDir*/) override
        {
            if (g_pMeeting->Attend())
                set.Insert({"file"});
        }
    } m_Names;
};

const FileDriverType MEETING_TYPE("MEET", FileDriverType::Create<MeetingDriver>);

// The mounts stay as they are while threads open, list and look up different files: none of them waits for another.
TEST_F(CoreFileManagerTest, ThreadsOpenAndLookUpDifferentFilesAtOnce)
{
    ASSERT_TRUE(FILEMAN->Mount("meet", "(none)", "@meet"));
    constexpr int THREADS = 3;
    for (const auto& Use :
         std::initializer_list<std::function<bool(int)>>{
             [](int i) { return ReadFromTree(FormatString("@meet/%d", i)) == "x"; },
             [](int i) { return IsRegularFile(FormatString("@meet/%d/file", i)); },
             [](int i) { return ListTree(FormatString("@meet/list%d/*", i)) == std::vector<CStdStr>{"file"}; },
         })
    {
        Meeting meeting(THREADS);
        g_pMeeting = &meeting;
        std::vector<std::jthread> threads;
        std::atomic<int> iSucceeded = 0;
        for (int i = 0; i < THREADS; ++i)
            threads.emplace_back([&, i] { iSucceeded += Use(i); });
        threads.clear();
        EXPECT_EQ(iSucceeded, THREADS);
    }
    FILEMAN->Unmount("meet", "(none)", "@meet");
    g_pMeeting = nullptr;
}

// A file written into a folder, and one removed, while another thread lists it are in the listing as they are on
// the disk, whether the disk was read before they changed or after.
TEST(FilenameDBTest, KeepsWhatChangesWhileADirectoryIsListed)
{
    const GameRoot root;
    root.WriteFile("d/old", "");
    struct SlowDB : DirectFilenameDB
    {
        using DirectFilenameDB::DirectFilenameDB;
        using DirectFilenameDB::FindCachedName;
        using DirectFilenameDB::ReplaceCachedEntry;
        void PopulateFileSet(FileSet& set, const CStdStr& sDir) override
        {
            DirectFilenameDB::PopulateFileSet(set, sDir);
            if (sDir == "d/")
                listed.Attend() && changed.Attend();
        }
        Meeting listed{2}, changed{2};
    } db(root.GetPath().string());

    std::jthread lister([&] { db.GetFileType("d/old"); });
    ASSERT_TRUE(db.listed.Attend());
    EXPECT_EQ(db.FindCachedName("d/old"), CachedName::ABSENT);
    root.WriteFile("d/new", "");
    db.ReplaceCachedEntry("d/", {"new"});
    std::filesystem::remove(root.GetPath("d/old"));
    db.DelFile("d/old");
    ASSERT_TRUE(db.changed.Attend());
    lister.join();

    EXPECT_EQ(db.GetFileType("d/new"), FT_FILE);
    EXPECT_EQ(db.GetFileType("d/old"), FT_NONE);
}

TEST(FilenameDBTest, ListsADirectoryAgainOnlyOnceItHasExpired)
{
    struct CountingDB : FilenameDB
    {
        CountingDB() : FilenameDB(30) {}
        void PopulateFileSet(FileSet&, const CStdStr&) override { ++iListings; }
        void Age(float fSeconds) { FindFileSet("a")->age = CoreTimer().Plus(-fSeconds); }
        int iListings = 0;
    } db;

    db.GetFileType("a/x");
    db.Age(20);
    db.GetFileType("A/y");
    EXPECT_EQ(db.iListings, 1);
    db.Age(30);
    db.GetFileType("a/x");
    db.GetFileType("a/x");
    EXPECT_EQ(db.iListings, 2);
}
} // namespace
