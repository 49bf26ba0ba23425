/*
 * Builds small song libraries on disk, loads them and checks what SONGMAN and the managers beside
 * it make of them, from groups and left-out songs to reverts, reloads, extra stages, sorting and
 * unlocks. A test writes its folders with AddSong and root and then calls Start or
 * StartAndTakeWarnings; a file written after that is seen by the next start, Reload,
 * RevertFromDisk or LoadAllEdits. Where a test starts twice in a row, the first load fills the
 * cache that the second one reads, and both must give the same result. Lists of songs are often
 * compared as text, with Titles joining their titles by commas.
 */
#include "song/SongManager.h"

#include "core/CoreColor.h"
#include "core/CoreException.h"
#include "core/LuaHelpers.h"
#include "core/PrefsManager.h"
#include "course/Course.h"
#include "file/CoreFileManager.h"
#include "file/Scramble.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "song/Song.h"
#include "song/SongReader.h"
#include "song/SongUtil.h"
#include "song/Steps.h"
#include "song/UnlockSystem.h"
#include "support/HasOnce.h"
#include "support/LibraryFixture.h"

#include <gmock/gmock.h>

#include <filesystem>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
using SongManagerTest = LibraryFixture;

TEST_F(SongManagerTest, FindsGroupsTheirBannersAndTheirIncludes)
{
    // Of these five, "A/cvs" and "CVS/Three" must not turn up below: a folder of that name is
    // passed over in either case of letters, as a song and as a group.
    for (const char* szPath : {"b/One", "A/Two", "A/cvs", "CVS/Three", "C/Four"})
        AddSong(szPath);
    root.WriteFile("Songs/A/a.bmp", MakePicture(8, 8));
    root.WriteFile("Songs/A/z.jpg", MakePicture(8, 8));
    root.WriteFile("Songs/b.png", MakePicture(8, 8));
    root.WriteFile("Songs/C.img", MakePicture(8, 8));
    root.WriteFile("Songs/Empty/Broken/readme.txt", "");
    root.WriteFile("Songs/Empty/one.include", "#SONG:Songs/b/One;");
    // The texts become 0.include to 7.include. Just the first of them adds a song; the others are
    // empty, spell a path that is not accepted, name no song or name one already held, so C ends
    // up with Four and a single One.
    int iFile = 0;
    // The last two name songs that the group already holds: its own, and one included before.
    for (const char* szText : {"#X:Songs/b/One;", "", "#X:b/One;", "#X:Songs/b//One;", "#X:../b/One;", "#X:Songs/b/No;",
                               "#X:Songs/C/Four;", "#X:songs/b/ONE/;"})
        root.WriteFile("Songs/C/" + std::to_string(iFile++) + ".include", szText);
    Start();
    for (const char* szSong : {"\"Songs/C/Four\"", "\"songs/b/ONE/\""})
        EXPECT_THAT(root.GetWarnings(), HasSubstr(CStdStr(szSong) + ", which the group 'C' already holds."));

    // The order ignores case, as "C" would come before "b" in byte order. Empty is missing because
    // its one folder holds no chart, even though its include names a song that exists.
    std::vector<CStdStr> asGroups;
    SONGMAN->GetGroupNames(asGroups);
    EXPECT_THAT(asGroups, ElementsAre("A", "b", "C"));
    EXPECT_EQ(Titles(SONGMAN->GetAllSongs()), "Two,One,Four,One");
    // A picture inside the group's folder serves as its banner, here z.jpg rather than a.bmp. A
    // picture beside the folder counts for C.img but not for b.png.
    EXPECT_EQ(SONGMAN->GetGroupBannerPath("A"), "Songs/A/z.jpg");
    EXPECT_EQ(SONGMAN->GetGroupBannerPath("b"), "");
    EXPECT_EQ(SONGMAN->GetGroupBannerPath("C"), "Songs/C.img");

    // The lookup takes a backslash, any case and a trailing slash. It must find C's included One
    // and not b's own; a revert then leaves that copy in C and without charts of its own.
    Song* pIncluded = GetSong("c\\ONE/");
    SONGMAN->RevertFromDisk(pIncluded);
    EXPECT_EQ(pIncluded->m_sGroupName, "C");
    EXPECT_TRUE(pIncluded->GetAllSteps().empty());
    // GetSongFromDir wants the path from "Songs" on, while FindSong finds nothing when that prefix
    // is there.
    EXPECT_EQ(SONGMAN->GetSongFromDir("songs\\B\\one"), GetSong("b/One"));
    EXPECT_EQ(SONGMAN->FindSong("Songs/b/One"), nullptr);
}

// Overwrites the start of an entry's compressed data in a package, as a bad download or a bad disk would.
void DamageEntry(const GameRoot& root, const std::string& sPackage, const std::string& sEntry)
{
    std::string sBytes = root.ReadFile(sPackage);
    // The package is stored scrambled. A second call with the same arguments undoes the first, so
    // this one gives plain zip bytes and the one before WriteFile hides them again.
    Scramble(sBytes, 0);
    const size_t iName = sBytes.find(sEntry); // the local header's copy of the name comes first
    ASSERT_NE(iName, std::string::npos);
    // In a zip local header, the two bytes before the name hold the length of the extra field, low
    // byte first, and the data starts after the name and that field. Bytes 0x1C 0x00 give 28.
    // Without the casts, a byte from 0x80 up would be sign-extended where char is signed and spoil
    // the sum.
    const size_t iExtraLength = static_cast<uint8_t>(sBytes[iName - 2]) | static_cast<uint8_t>(sBytes[iName - 1]) << 8;
    // Replaces 40 bytes by 40 others, so the offsets stored elsewhere in the zip stay right. The
    // entry's data must be at least that long, or the next header would be hit as well.
    sBytes.replace(iName + sEntry.size() + iExtraLength, 40, 40, '\xFF');
    Scramble(sBytes, 0);
    root.WriteFile(sPackage, sBytes);
}

TEST_F(SongManagerTest, ASongThatCannotBeReadAndMusicOutsideASongLeaveOutOnlyThemselves)
{
    for (const char* szPath : {"Pack/One", "Pack/Named like.mp3", "Pack/Link", "Pack/Folder", "Pack/Silent"})
        AddSong(szPath);
    root.WriteFile("Songs/Pack/stray.ogg", "");
    root.WriteFile("Songs/Pack/Unpacked here.mp3", "");
    // The real file has to go first, since the link takes its name. The link points at a file that
    // doesn't exist, so the folder lists a song.vk that can't be opened.
    std::filesystem::remove(root.GetPath("Songs/Pack/Link/song.vk"));
    root.Link("Songs/Pack/Link/song.vk", root.GetPath("nowhere.vk"));
    std::filesystem::remove(root.GetPath("Songs/Pack/Folder/song.vk"));
    root.WriteFile("Songs/Pack/Folder/song.vk/readme.txt", "");
    root.WriteFile("Songs/Pack/Silent/music.wav", "RIFF, and then nothing a sound reader knows");
    AddSong("Pack/No music");
    std::filesystem::remove(root.GetPath("Songs/Pack/No music/music.wav"));
    AddSong("Pack/Back\\slash");

    AddSong("Zipped/Whole");
    AddSong("Zipped/Damaged", {{"Easy"}, {"Medium"}, {"Hard"}, {"Challenge"}});
    // The rename needs its target's parent to exist. It also takes Zipped out of Songs, so its two
    // songs can be reached through the package alone. The damage must be done before the package
    // is mounted.
    std::filesystem::create_directories(root.GetPath("package/Songs"));
    std::filesystem::rename(root.GetPath("Songs/Zipped"), root.GetPath("package/Songs/Zipped"));
    root.MakePackage("package", "TVL/pack.tvl");
    DamageEntry(root, "TVL/pack.tvl", "Songs/Zipped/Damaged/song.vk");
    FILEMAN->Mount("zip", "TVL/pack.tvl", "");

    for (const char* szRun : {"from the folders", "from the cache"})
    {
        SCOPED_TRACE(szRun);
        const std::string sWarnings = StartAndTakeWarnings();
        EXPECT_EQ(Titles(SONGMAN->GetAllSongs()), "Named like.mp3,One,Whole");
        // The six are Link, Folder, Silent, No music, Back\slash and Damaged. The two stray files
        // are stray.ogg and "Unpacked here.mp3"; "Named like.mp3" is a song's folder and must not
        // be counted with them.
        EXPECT_EQ(SONGMAN->GetLeftOut().iSongs, 6);
        EXPECT_EQ(SONGMAN->GetLeftOut().iStrayMusicFiles, 2);
        // Each is told of once, and by the reason that it is left out for.
        for (const char* szWarning :
             {"Song \"Songs/Pack/No music/\" is left out: it has no music that can be played.",
              "Song \"Songs/Pack/Silent/\" is left out: it has no music that can be played.",
              "The song folder 'Songs/Pack/Back\\slash/' is left out: its name holds a backslash, which the game reads "
              "as a folder separator."})
            EXPECT_THAT(sWarnings, HasOnce(szWarning));
        EXPECT_THAT(sWarnings, Not(HasSubstr("guessing at")));
        EXPECT_THAT(sWarnings, Not(HasSubstr("Couldn't find any QN, DWI")));
    }

    const std::string sWarnings = root.GetWarnings();
    for (const char* szWarning :
         {"The folder 'Songs/Pack' contains music files.",
          "Error opening file \"Songs/Pack/Link/song.vk\": ", "Error opening file \"Songs/Pack/Folder/song.vk\": ",
          "Error opening file \"Songs/Zipped/Damaged/song.vk\": Data error",
          "Error opening sound \"Songs/Pack/Silent/music.wav\""})
        EXPECT_THAT(sWarnings, HasSubstr(szWarning));
    EXPECT_THAT(root.GetLog(), HasSubstr("See docs/library.md for more info."));
}

TEST_F(SongManagerTest, FoldersThatNoPathCanReachAreToldOfAndAnIncludeIsKnownHoweverItIsSpelled)
{
    // 'S' is 0x53 and 's' is 0x73, so S01 wins over s01 and group H over h. The songs of a group
    // that is left out are not counted as left-out songs: that gives one song, s01, and two
    // groups, h and P\Q.
    for (const char* szPath : {"G/s01", "G/S01", "G/S02", "H/One", "h/Two", "h/Three", "P\\Q/S", "K/A"})
        AddSong(szPath);
    // The first two includes are other spellings of K's own song A and add nothing. The third adds
    // S02 from group G, whose folder must come out as "Songs/G/S02/" without the "./".
    root.WriteFile("Songs/K/self.include", "#SONG:Songs/K/./A;");
    root.WriteFile("Songs/K/spelled.include", "#SONG:./songs/G/../k/a/;");
    root.WriteFile("Songs/K/other.include", "#SONG:Songs/G/./S02;");

    // The number of reading threads must change neither the order of the songs nor which of two
    // clashing folders wins.
    for (const int iThreads : {1, 2, 8})
    {
        SCOPED_TRACE(iThreads);
        SongReader::SetNumThreads(iThreads);
        for (const char* szRun : {"from the folders", "from the cache"})
        {
            SCOPED_TRACE(szRun);
            const std::string sWarnings = StartAndTakeWarnings();
            // Of two spellings, the one first in byte order is reached, in every run.
            EXPECT_EQ(Titles(SONGMAN->GetAllSongs()), "S01,S02,One,A,S02");
            EXPECT_EQ(SONGMAN->GetAllSongs().back()->m_sSongDir, "Songs/G/S02/");
            EXPECT_EQ(SONGMAN->GetLeftOut().iSongs, 1);
            EXPECT_EQ(SONGMAN->GetLeftOut().iGroups, 2);
            for (const char* szWarning :
                 {"The song folder 'Songs/G/s01' is left out: its name differs only in case from 'Songs/G/S01'",
                  "The group folder 'Songs/h' is left out: its name differs only in case from 'Songs/H'",
                  "The group folder 'Songs/P\\Q' is left out: its name holds a backslash",
                  "names \"Songs/K/./A\", which the group 'K' already holds.",
                  "names \"./songs/G/../k/a/\", which the group 'K' already holds."})
                EXPECT_THAT(sWarnings, HasOnce(szWarning));
        }
    }
    // The setting is static and not tied to this test's fixture object, so the 8 of the last round
    // could otherwise reach the tests that follow.
    SongReader::SetNumThreads(0);
}

TEST_F(SongManagerTest, RevertingASongMovesEveryReferenceToTheNewChartsAndCourses)
{
    AddSong("Pack/One", {{"Medium", 5}, {"Hard", 8}});
    root.WriteFile("Courses/set.crs", "#COURSE:Set;#SONG:One:medium;");
    root.WriteFile("Data/Unlocks.dat", "#UNLOCK:Set:CODE=1;");
    Start();
    Song* pSong = GetSong("One");
    // These are plain pointers to charts, a course and a trail that the revert replaces. Any that
    // it didn't move would point at freed objects.
    GAMESTATE->m_pCurSteps = {pSong->GetAllSteps()[0], pSong->GetAllSteps()[1]};
    g_vPlayedStageStats.emplace_back().vpSteps[PLAYER_2] = {pSong->GetAllSteps()[0]};
    GAMESTATE->m_pCurCourse = GetCourse("Set");
    GAMESTATE->m_pCurTrail[PLAYER_1] = GetCourse("Set")->GetTrail(STEPS_TYPE_DANCE_SINGLE);
    SONGMAN->RegenerateAutogenSteps();

    // The folder now has a Medium of meter 6 and no Hard. Player 1 and the played stage must move
    // to the new Medium, and player 2, who had the Hard, must be left with null.
    AddSong("Pack/One", {{"Medium", 6, 8}});
    SONGMAN->RevertFromDisk(pSong, true);

    EXPECT_EQ(GAMESTATE->m_pCurSteps[PLAYER_1]->GetMeter(), 6);
    EXPECT_EQ(GAMESTATE->m_pCurSteps[PLAYER_2], nullptr);
    EXPECT_EQ(g_vPlayedStageStats[0].vpSteps[PLAYER_2][0]->GetMeter(), 6);
    EXPECT_EQ(GAMESTATE->m_pCurCourse, GetCourse("Set"));
    EXPECT_EQ(GAMESTATE->m_pCurTrail[PLAYER_1]->GetMeter(), 6);
    // The unlock entry names the course, so it has to be tied to the newly loaded course object,
    // or the course would count as free.
    EXPECT_TRUE(UNLOCKMAN->CourseIsLocked(GetCourse("Set")));
    EXPECT_TRUE(PREFSMAN->m_bFastLoad);
}

TEST_F(SongManagerTest, TrailsDoNotKeepGeneratedChartsThatEditsHaveReplaced)
{
    AddSong("Pack/One");
    root.WriteFile("Courses/set.crs", "#COURSE:Set;#SONG:One:medium;");
    root.WriteFile("Data/MachineProfile/Edits/mine.edit", "#SONG:Pack/One;" + TestChart{"Edit", 9, 8}.ToText());
    root.WriteFile("Data/MachineProfile/Edits/huge.edit", std::string(30721, ' '));
    Start();
    // The song has just a single chart, so the trail's double chart is a generated one. It is
    // looked up afresh at each call, because the edits and the regeneration replace such charts.
    const auto getChart = [] { return GetCourse("Set")->GetTrail(STEPS_TYPE_DANCE_DOUBLE)->m_vEntries[0].pSteps; };
    // Called for its effect alone: the trail must have been built before the edits load, or there
    // would be no old chart for it to hold on to.
    getChart();

    SONGMAN->LoadAllEdits();
    EXPECT_TRUE(GetSong("One")->HasEdits(STEPS_TYPE_DANCE_SINGLE));
    EXPECT_THAT(root.GetWarnings(), HasSubstr("huge.edit' is unreasonably large"));
    SONGMAN->FreeAllLoadedFromProfiles();
    EXPECT_FALSE(GetSong("One")->HasEdits(STEPS_TYPE_DANCE_SINGLE));
    EXPECT_EQ(getChart(), GetSong("One")->GetStepsByDifficulty(STEPS_TYPE_DANCE_DOUBLE, DIFFICULTY_MEDIUM));

    SONGMAN->RegenerateAutogenSteps();
    EXPECT_EQ(getChart(), GetSong("One")->GetStepsByDifficulty(STEPS_TYPE_DANCE_DOUBLE, DIFFICULTY_MEDIUM));
}

TEST_F(SongManagerTest, ReloadSeesChangedFoldersAndKeepsTheScores)
{
    AddSong("Pack/One");
    Start();
    GAMESTATE->m_pCurSong = GetSong("One");
    // One play is recorded for One before the reload. By title, Added would come first, so "One
    // again" leading the best songs shows that its count survived, though the folder's chart file
    // has changed.
    PROFILEMAN->GetMachineProfile()->IncrementStepsPlayCount(GetSong("One"), GetSong("One")->GetAllSteps()[0]);
    AddSong("Pack/One", {{"Medium"}}, "#SUBTITLE:again;");
    AddSong("Pack/Added");

    SONGMAN->Reload();
    SONGMAN->UpdateBest();
    EXPECT_EQ(Titles(SONGMAN->GetBestSongs()), "One again,Added");
    EXPECT_EQ(GAMESTATE->m_pCurSong, nullptr);
}

TEST_F(SongManagerTest, AReloadThatCannotSaveTheScoresKeepsThemForTheNextSave)
{
    AddSong("Pack/One");
    Start();
    // Looks the song up at each call, so no pointer is carried over a reload.
    const auto TimesPlayed = [] { return PROFILEMAN->GetSongNumTimesPlayed(GetSong("One"), PROFILE_SLOT_MACHINE); };
    ASSERT_TRUE(PROFILEMAN->SaveMachineProfile());
    const std::string sBefore = root.ReadFile("Data/MachineProfile/Stats.xml");
    PROFILEMAN->GetMachineProfile()->IncrementStepsPlayCount(GetSong("One"), GetSong("One")->GetAllSteps()[0]);

    {
        // The limit lasts to the end of this block, so the second Reload can write. The failed one
        // must leave the old Stats.xml byte for byte and the play in memory.
        const FullDisk full(500);
        EXPECT_FALSE(SONGMAN->Reload());
    }
    EXPECT_EQ(root.ReadFile("Data/MachineProfile/Stats.xml"), sBefore);
    EXPECT_EQ(TimesPlayed(), 1);
    EXPECT_TRUE(SONGMAN->Reload());
    EXPECT_EQ(TimesPlayed(), 1);
    EXPECT_NE(root.ReadFile("Data/MachineProfile/Stats.xml"), sBefore);
}

TEST_F(SongManagerTest, ExtraStagesTakeTheHardestChartUnlessACourseSaysOtherwise)
{
    // B and C both have a Hard of 10, and C's 8 taps beat B's 4. For the second extra stage the 9s
    // and 10s of Pack are passed over for an 8, and A's Hard goes before B's Medium.
    AddSong("Pack/A", {{"Hard", 8}, {"Challenge", 9}});
    AddSong("Pack/B", {{"Medium", 8}, {"Hard", 10, 4}});
    AddSong("Pack/C", {{"Hard", 10, 8}});
    // Steep has nothing easier than a 9, so its second extra stage takes that all the same.
    AddSong("Steep/D", {{"Hard", 9}});
    AddSong("Set/E", {{"Easy", 1}, {"Hard", 9}});
    // The course file in the group's folder overrides the choice by difficulty: the Easy of meter
    // 1, at 2x, with sudden death already on the first extra stage.
    root.WriteFile("Songs/Set/extra1.crs", "#SONG:Set/E:easy:2x,suddendeath;");
    Start();

    const struct
    {
        const char* szGroup;
        bool bExtra2;
        const char* szSong;
        int iMeter;
        float fSpeed;
        DrainType drain;
    } cases[] = {{"Pack", false, "C", 10, 1.5f, DRAIN_NO_RECOVER},
                 {"Pack", true, "A", 8, 1.5f, DRAIN_SUDDEN_DEATH},
                 {"Steep", true, "D", 9, 1.5f, DRAIN_SUDDEN_DEATH},
                 {"Set", false, "E", 1, 2, DRAIN_SUDDEN_DEATH}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szSong);
        GAMESTATE->m_sChosenGroup = c.szGroup;
        Song* pSong = nullptr;
        Steps* pSteps = nullptr;
        PlayerOptions po;
        SongOptions so;
        SONGMAN->GetExtraStageInfo(c.bExtra2, GAMESTATE->GetCurrentStyle(), pSong, pSteps, po, so);
        EXPECT_EQ(pSong, GetSong(c.szSong));
        EXPECT_EQ(pSteps->GetMeter(), c.iMeter);
        EXPECT_EQ(po.m_fScrollSpeed, c.fSpeed);
        EXPECT_EQ(so.m_DrainType, c.drain);
    }
}

TEST_F(SongManagerTest, ColorsFollowTheTheme)
{
    AddSong("A/One", {{"Hard", 10}});
    AddSong("B/Two");
    AddSong("C/Three", {{"Challenge", 10}});
    // Two colours serve three groups, so C goes back to the first. GroupColor2 leaves out its
    // alpha, which then counts as 1. One's Hard of 10 earns the extra colour; Three's Challenge of
    // 10 doesn't.
    Start("[SongManager]\nNumGroupColors=2\nGroupColor1=1,0,0,1\nGroupColor2=0,1,0\nExtraColor=0,0,1,1");
    EXPECT_EQ(SONGMAN->GetSongColor(GetSong("One")), CoreColor(0, 0, 1, 1));
    EXPECT_EQ(SONGMAN->GetSongColor(GetSong("Two")), CoreColor(0, 1, 0, 1));
    EXPECT_EQ(SONGMAN->GetSongColor(GetSong("Three")), CoreColor(1, 0, 0, 1));

    // With no group colours there is nothing to pick from, and the answer must be white.
    game->theme.SetMetric("SongManager", "NumGroupColors", "0");
    EXPECT_EQ(SONGMAN->GetGroupColor("B"), CoreColor(1, 1, 1, 1));
}

TEST_F(SongManagerTest, ThemeConditionsCanAskAboutSongs)
{
    AddSong("Pack/One", {{"Medium"}}, "#SUBTITLE:more;");
    Start();
    EXPECT_TRUE(LuaHelpers::RunExpression("SongFullDisplayTitle(Song('one MORE')) == 'One more'"));
    EXPECT_FALSE(LuaHelpers::RunExpression("Song('Pack/Other')"));
    // A missing or wrongly typed argument must throw, and not pass for a condition that is false.
    for (const char* szBad : {"Song()", "SongFullDisplayTitle(1)", "StepsMeter(Song('One'))"})
        EXPECT_THROW(LuaHelpers::RunExpression(szBad), CoreException) << szBad;
}

TEST_F(SongManagerTest, SortsAnAwkwardLibraryIntoSections)
{
    AddSong("Y/1", {{"Easy", 3}, {"Hard", 9, 8}}, "#TITLE:.hack;#BPMS:0=160;");
    AddSong("Y/2", {{"Beginner", 2}}, "#TITLE:(Love);#BPMS:0=19;");
    AddSong("Y/3", {{"Hard", 9, 4}}, "#TITLE:abc;#SUBTITLE:z;#BPMS:0=100,4=159.9;");
    AddSong("X/4", {{"Hard", 10}}, "#TITLE:abc;#SUBTITLE:b;#DISPLAYBPM:100000;");
    AddSong("X/5", {{"Medium", 4}}, "#TITLE:9 Lives;");
    Start();
    PREFSMAN->m_bSubSortByNumSteps = true;

    const auto sorted = [](auto sort, SortOrder so)
    {
        // Sorts a copy, so one check's order doesn't become the next one's starting point.
        std::vector<Song*> vpSongs = SONGMAN->GetAllSongs();
        sort(vpSongs);
        std::string sText;
        // The folder ends in a slash, so its last two characters are a mark such as "1/" for
        // Songs/Y/1/. The section name is cut to nine characters, the length of "120-139" and
        // more.
        for (const Song* pSong : vpSongs)
            sText += pSong->m_sSongDir.Right(2) + SongUtil::GetSectionNameFromSongAndSort(pSong, so).Left(9) + " ";
        return sText;
    };
    // Leading punctuation is skipped, so .hack goes under H, but (Love) goes under OTHER. The two
    // songs titled abc are ordered by their subtitles, b before z.
    EXPECT_EQ(sorted(SongUtil::SortSongPointerArrayByTitle, SORT_TITLE), "5/NUM 4/A 3/A 1/H 2/OTHER ");
    EXPECT_EQ(sorted(SongUtil::SortSongPointerArrayByGroupAndTitle, SORT_GROUP), "5/X 4/X 3/Y 1/Y 2/Y ");
    EXPECT_EQ(sorted(SongUtil::SortSongPointerArrayByGroupAndDifficulty, SORT_PREFERRED), "5/ 4/ 2/ 1/ 3/ ");
    // Sections are 20 wide and go by the highest tempo: 100 to 159.9 falls in 140-159, and 160
    // opens the next. The label for 100000 is left unchecked.
    EXPECT_THAT(sorted(SongUtil::SortSongPointerArrayByBPM, SORT_BPM),
                testing::StartsWith("2/000-019 5/120-139 3/140-159 1/160-179 4/"));
    // Songs without a Hard chart come first as N/A. Of the two 9s, the one with 4 taps goes before
    // the one with 8.
    EXPECT_EQ(sorted([](auto& v) { SongUtil::SortSongPointerArrayByMeter(v, DIFFICULTY_HARD); }, SORT_HARD_METER),
              "5/N/A 2/N/A 3/09 1/09 4/10 ");
}

TEST_F(SongManagerTest, SongsOfOneTempoGoByTheirPathsIgnoringCase)
{
    // Ignoring case, "Q/" sorts before "q2/" because '/' is below '2', and R comes last. Byte
    // order would put R before q2, and title order would put x0 first.
    for (const char* szPath : {"R/X2", "q2/x0", "Q/x1"})
        AddSong(szPath, {{"Medium"}}, "#BPMS:0=150;");
    AddSong("S/slow", {{"Medium"}}, "#BPMS:0=90;");
    Start();
    std::vector<Song*> vpSongs = SONGMAN->GetAllSongs();
    SongUtil::SortSongPointerArrayByBPM(vpSongs);
    EXPECT_EQ(Titles(vpSongs), "slow,x1,x0,X2");
}

// A group's list follows the title order after a sort that changes it, and stays as it was after one that doesn't.
TEST_F(SongManagerTest, GroupListsFollowEachSortByTitle)
{
    for (const char* szPath : {"A/Crow", "A/Bee", "B/Ant", "A/Dog"})
        AddSong(szPath);
    Start();
    const auto groupTitles = []
    {
        std::vector<Song*> vpSongs;
        SONGMAN->GetSongs(vpSongs, "A");
        return Titles(vpSongs);
    };

    SONGMAN->SortSongs();
    EXPECT_EQ(groupTitles(), "Bee,Crow,Dog");
    SONGMAN->SortSongs();
    EXPECT_EQ(groupTitles(), "Bee,Crow,Dog");
    EXPECT_EQ(SONGMAN->GetSongsOfGroup("B").size(), 1u);

    // Changes the title in memory alone; the folder is still A/Dog. The next sort must move the
    // song both in its group's list and in the list of all songs.
    GetSong("A/Dog")->m_sMainTitle = "Ape";
    SONGMAN->SortSongs();
    EXPECT_EQ(groupTitles(), "Ape,Bee,Crow");
    EXPECT_EQ(Titles(SONGMAN->GetAllSongs()), "Ant,Ape,Bee,Crow");
}

TEST_F(SongManagerTest, UnlocksOpenByPointsOrCodes)
{
    for (const char* szPath : {"Pack/Points", "Pack/Wheel", "Pack/Never", "Pack/Free"})
        AddSong(szPath);
    // Gone names no song, which leaves three entries. The tag may be in either case, but the
    // lower-case "ap" is not taken for AP: Never stays shut even when there are points enough for
    // Points.
    root.WriteFile("Data/Unlocks.dat", "#unlock:Pack/Points:AP=10,DP=500,SP;\n#UNLOCK:Wheel:RO=7,DP=1000;\n"
                                       "#UNLOCK:Gone:AP=1;\n#UNLOCK:Never:ap=1;\n#OTHER:1;");
    Start();
    Profile& machine = *PROFILEMAN->GetMachineProfile();
    machine.m_iNumStagesPassedByGrade[GRADE_TIER01] = 1;
    machine.m_iNumStagesPassedByGrade[GRADE_FAILED] = 50;
    machine.m_iTotalDancePoints = 400;

    EXPECT_EQ(UNLOCKMAN->GetNumUnlocks(), 3);
    EXPECT_EQ(Titles(SONGMAN->GetBestSongs()), "Free");
    // One stage of the top grade gives 20 song points, and the 50 failed ones give none.
    EXPECT_EQ(UnlockSystem::GetPoints(machine)[UNLOCK_SONG_POINTS], 20);
    // The nearest goal counts: 500 - 400 for Points, not 1000 - 400 for Wheel.
    EXPECT_EQ(UNLOCKMAN->PointsUntilNextUnlock(UNLOCK_DANCE_POINTS), 100);
    EXPECT_TRUE(UNLOCKMAN->SongIsLocked(GetSong("Points")));
    EXPECT_FALSE(UNLOCKMAN->SongIsRoulette(GetSong("Points")));
    EXPECT_TRUE(UNLOCKMAN->SongIsRoulette(GetSong("Wheel")));

    // The oni song brings the arcade points to the 10 that Points asks for, while its dance points
    // are still short: one condition met is enough. Code 7 opens Wheel, which then stops being a
    // roulette song.
    machine.m_iNumSongsPlayedByPlayMode[PLAY_MODE_ONI] = 1;
    UNLOCKMAN->UnlockCode(7);
    SONGMAN->UpdateBest();
    EXPECT_THAT(SONGMAN->GetBestSongs(),
                testing::UnorderedElementsAre(GetSong("Free"), GetSong("Points"), GetSong("Wheel")));
    EXPECT_FALSE(UNLOCKMAN->SongIsRoulette(GetSong("Wheel")));
}
} // namespace
