/*
 * Runs course files through loading, trail building, saving, identifying and sorting, against a
 * library of four small songs. Most tests pass text to Load, which writes it to a file and reads
 * it into the shared course member, then compare the trail as a short string of titles and meters.
 * Tests about the song manager's own list write their files first and call Start afterwards, so
 * that the courses are found at startup. Expected values depend on the exact charts set up in the
 * fixture's constructor.
 */
#include "course/Course.h"

#include "core/CoreException.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "course/CourseID.h"
#include "course/CourseUtil.h"
#include "course/TrailID.h"
#include "file/CoreFileManager.h"
#include "file/XmlNode.h"
#include "profile/ProfileManager.h"
#include "rules/BpmRange.h"
#include "rules/GameState.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "support/HasOnce.h"
#include "support/LibraryFixture.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
constexpr StepsType SINGLE = STEPS_TYPE_DANCE_SINGLE;

class CourseTest : public LibraryFixture
{
protected:
    // The gaps in this library matter as much as the charts. A, B and C have a Hard chart, C has
    // no Medium, B has nothing below Medium, and A alone has a Challenge. Adding a chart or a song
    // changes the draws, rankings and fallbacks expected below.
    CourseTest()
    {
        AddSong("Pack/A", {{"Easy", 2}, {"Medium", 5}, {"Hard", 9}, {"Challenge", 10}}, "#ARTIST:Foo;");
        AddSong("Pack/B", {{"Medium", 6}, {"Hard", 7}}, "#ARTIST:FOO;#ARTISTTRANSLIT:Fu;");
        AddSong("Pack/C", {{"Beginner", 1}, {"Hard", 8, 8}}, "#ARTIST:Foo;");
        AddSong("BEST HITS/D");
    }

    // Starts the game on the first call, before test.crs is written, and leaves a running game
    // alone. The reference returned is the course member itself, so a later Load replaces what an
    // earlier one read.
    Course& Load(const std::string& sText)
    {
        if (!game)
            Start();
        root.WriteFile("Courses/test.crs", sText);
        course.LoadFromCRSFile("Courses/test.crs");
        return course;
    }

    // Each song's title and meter, as "A5 B6"; "none" for no trail.
    static std::string Describe(const Trail* pTrail)
    {
        if (!pTrail)
            return "none";
        std::string sText;
        for (const TrailEntry& entry : pTrail->m_vEntries)
            sText += (sText.empty() ? "" : " ") + entry.pSong->m_sMainTitle + std::to_string(entry.pSteps->GetMeter());
        return sText;
    }

    Course course;
};

TEST_F(CourseTest, SavesWhatItReadInNormalForm)
{
    // Each oddity here has its counterpart in sNormal. A meter without a difficulty counts as
    // Regular, the second #MODS replaces the first, and END=25 after time=10 becomes a length of
    // 15. Entries naming a missing song or group are dropped, a lone 7 becomes 7..7, and BEST0
    // rises to BEST1. BEST HITS/D begins like a ranking entry but stays a fixed song.
    Load("#course:Mix;#COURSETRANSLIT:Miks;#REPEAT:yes please;#LIVES:3;#METER:7;#METER:difficult:9;#METER:hard:1;\n"
         "#MODS:TIME=1:LEN=1:MODS=lost;#SONG:Pack/Missing:hard;\n"
         "#MODS: time=10:END=25:MODS=drunk:MODS=dizzy;#SONG:pack\\a:5..8:nodifficult,1.5x,noshowcourse;\n"
         "#SONG:B:7;#SONG:*:medium:showcourse,drunk,noshowcourse;#SONG:Pack/*;#SONG:Nowhere/*:hard;#SONG:a/b/*;\n"
         "#SONG:BEST0:heavy;#SONG:WORST99999999999:easy;#SONG:BEST HITS/D:medium;");
    // Both #REPEAT and #LIVES are set in the file; repeating decides the play mode.
    EXPECT_EQ(course.GetPlayMode(), PLAY_MODE_ENDLESS);
    EXPECT_THAT(root.GetWarnings(), HasSubstr("invalid #METER string: \"hard\""));

    const std::string sNormal = "#COURSE:Mix;\r\n#COURSETRANSLIT:Miks;\r\n#REPEAT:YES;\r\n#LIVES:3;\r\n"
                                "#METER:Regular:7;\r\n#METER:Difficult:9;\r\n"
                                "#MODS:\r\n  TIME=10.00:LEN=15.00:MODS=drunk:\r\n  TIME=10.00:LEN=15.00:MODS=dizzy;\r\n"
                                "#SONG:Pack/A:5..8:1.5x,noshowcourse,nodifficult;\r\n#SONG:Pack/B:7..7:;\r\n"
                                "#SONG:*:Medium:drunk,showcourse;\r\n#SONG:Pack/*:3..6:;\r\n"
                                "#SONG:BEST1:Hard:;\r\n#SONG:WORST501:Easy:;\r\n#SONG:BEST HITS/D:Medium:;\r\n";
    ASSERT_TRUE(course.Save());
    EXPECT_EQ(root.ReadFile("Courses/test.crs"), sNormal);
    // The normal form must be a fixed point: reading it and saving again gives the same bytes, so
    // repeated saves do not drift.
    ASSERT_TRUE(Load(sNormal).Save());
    EXPECT_EQ(root.ReadFile("Courses/test.crs"), sNormal);
}

TEST_F(CourseTest, LivesBeyondWhatABatteryHoldsGiveWayOnce)
{
    // -1 stands for no lives given, so it passes unchanged while -3 and 0 are raised to 1.
    // 2147483648 is one more than a 32-bit int holds and must end at 99 instead of wrapping to a
    // negative number. Text that is not a plain whole number falls back to -1.
    const std::pair<const char*, int> CASES[] = {
        {"99999999999", 99}, {"2147483648", 99}, {"10", 10},  {"-1", -1}, {"0", 1}, {"-3", 1}, {"1", 1},
        {"1e39", -1},        {"0x8", -1},        {"2.5", -1}, {"nan", -1}};
    for (const auto& [szLives, iLives] : CASES)
    {
        // The same text is loaded twice so that the check for a single warning below has a repeat
        // to catch.
        Load(FormatString("#COURSE:Lives;#LIVES:%s;#SONG:B:7;", szLives));
        Load(FormatString("#COURSE:Lives;#LIVES:%s;#SONG:B:7;", szLives));
        EXPECT_EQ(course.m_iLives, iLives) << szLives;
    }
    const std::string sWarnings = root.GetWarnings();
    const std::string sWarning =
        "Course file 'Courses/test.crs' #LIVES \"99999999999\" asks for more lives than a battery holds; 99 are used.";
    EXPECT_THAT(sWarnings, HasOnce(sWarning));
    EXPECT_THAT(sWarnings, HasSubstr("Course file 'Courses/test.crs' #LIVES \"-3\" asks for fewer lives than a battery "
                                     "holds; 1 is used."));
    EXPECT_THAT(sWarnings,
                HasSubstr("Course file 'Courses/test.crs' #LIVES \"1e39\" is no count of lives; it is left out."));
    // The quotation marks belong to the search text: a bare 1 would also be found inside the
    // warning about 1e39.
    for (const char* szKept : {"\"10\"", "\"-1\"", "\"1\""})
        EXPECT_THAT(sWarnings, Not(HasSubstr(szKept)));
}

TEST_F(CourseTest, WhatIsWrongWithACourseFileIsToldOnceHoweverOftenTheGameReadsIt)
{
    root.WriteFile("Courses/odd.crs",
                   "#COURSE:Odd;#METER:Odd:3;#SONG:Pack/Nowhere:Medium;#SONG:Nogroup/*:Medium;#SONG:Pack/A:hardest;");
    Start();
    // Together with Start, the two refreshes give the file three chances to be complained about.
    SONGMAN->RefreshCourses();
    SONGMAN->RefreshCourses();

    const std::string sLog = root.GetLog();
    for (const char* szText : {"'Courses/odd.crs' contains an invalid #METER string",
                               "'Courses/odd.crs' contains a fixed song entry 'Pack/Nowhere' that does not exist",
                               "'Courses/odd.crs' random_within_group entry 'Nogroup/*' specifies a group",
                               "'Courses/odd.crs' contains an invalid difficulty setting: \"hardest\""})
    {
        EXPECT_THAT(sLog, HasSubstr(szText));
        // Equal first and last positions mean one occurrence. The check before it is needed,
        // because both searches would also agree if the text were absent.
        EXPECT_EQ(sLog.find(szText), sLog.rfind(szText)) << szText;
    }
}

TEST_F(CourseTest, TitlesKeepTheirColonsAndCannotBreakTheFile)
{
    // A colon normally separates parameters, so the title has to be put together again from its
    // pieces.
    Load("#COURSE:Re:Mix: 2;#COURSETRANSLIT:Ri:Miks;#SONG:A:hard;");
    EXPECT_EQ(course.m_sMainTitle, "Re:Mix: 2");
    EXPECT_EQ(course.m_sMainTitleTranslit, "Ri:Miks");
    ASSERT_TRUE(course.Save());
    EXPECT_THAT(root.ReadFile("Courses/test.crs"),
                testing::StartsWith("#COURSE:Re:Mix: 2;\r\n#COURSETRANSLIT:Ri:Miks;"));

    // A semicolon would end the tag and two slashes would start a comment. Each is saved as one
    // space, so the semicolon and the space after it read back as two spaces, and the two slashes
    // as one.
    course.m_sMainTitle = "One; Two//Three";
    ASSERT_TRUE(course.Save());
    Course read;
    read.LoadFromCRSFile("Courses/test.crs");
    EXPECT_EQ(read.m_sMainTitle, "One  Two Three");
    // The song entry after the title is still there, so the title did not swallow the rest of the
    // file.
    EXPECT_EQ(read.m_entries.size(), 1u);
}

TEST_F(CourseTest, ACourseWhoseNameTakesAllTheFolderAllowsIsSaved)
{
    Start();
    // With its extension the name is 251 characters long, four short of the 255 that common Linux
    // file systems allow, which leaves little room for a longer temporary name while saving.
    const std::string sPath = "Courses/" + std::string(251 - 4, 'x') + ".crs";
    root.WriteFile(sPath, "#COURSE:Long;#SONG:A:hard;");
    course.LoadFromCRSFile(sPath);
    course.m_sMainTitle = "Saved";
    ASSERT_TRUE(course.Save());
    EXPECT_THAT(root.ReadFile(sPath), testing::StartsWith("#COURSE:Saved;"));
    // One line of output means that saving left no second file beside the course.
    EXPECT_EQ(root.Run("ls Courses | grep -c .").sOutput, "1\n");
}

TEST_F(CourseTest, AFailedSaveSaysSoAndKeepsTheFile)
{
    const std::string sText = "#COURSE:Old;#SONG:A:hard;";
    Load(sText);
    {
        // The inner braces end the full disk before the later checks, so those saves fail for
        // reasons of their own.
        const FullDisk disk(5);
        EXPECT_FALSE(course.Save());
    }
    EXPECT_FALSE(root.Exists("Courses/new.test.crs.new"));
    // The song's folder is written as a parameter of #SONG, where a colon would split it. Such an
    // entry makes the save fail instead of producing a line that reads back differently.
    course.m_entries[0].pSong->m_sSongDir = "Songs/Pack/A: the return/";
    EXPECT_FALSE(course.Save());
    course.m_entries[0].pSong = nullptr;
    EXPECT_FALSE(course.Save());
    // Three failed saves in a row must leave the old contents byte for byte.
    EXPECT_EQ(root.ReadFile("Courses/test.crs"), sText);
}

TEST_F(CourseTest, ACourseThatCannotBeReadCostsNothingElse)
{
    // The first entry of the package, stored without extra fields, has its deflated data at byte 30 + 15; a first
    // block of type 3 does not exist.
    root.WriteFile("in/Courses/bad.crs", "#COURSE:Bad;\n" + std::string(2000, '\n') + "#SONG:Pack/A:hard;");
    root.WriteFile("in/Courses/good.crs", "#COURSE:Good;#SONG:Pack/A:hard;");
    // The long run of newlines makes the text shrink, so zip deflates it instead of storing it.
    // Courses/bad.crs is 15 characters, which puts the data at byte 45 after the 30-byte header.
    // Octal 377 sets all bits there, including both bits of the block type, and notrunc keeps the
    // rest of the package.
    ASSERT_EQ(root.Run("cd in && zip -qX ../pack.zip Courses/bad.crs Courses/good.crs && cd .. && "
                       "printf '\\377' | dd of=pack.zip bs=1 seek=45 conv=notrunc status=none")
                  .iStatus,
              0);
    // The package has to be mounted before Start, which is when the courses are read.
    FILEMAN->Mount("zip", "pack.zip", "");

    Start();
    EXPECT_THAT(root.GetWarnings(), HasSubstr("Error opening CRS file 'Courses/bad.crs'"));
    EXPECT_EQ(Describe(GetCourse("Good")->GetTrail(SINGLE)), "A9");
    EXPECT_EQ(SONGMAN->FindCourse("Bad"), nullptr);

    std::vector<Course*> vpCourses;
    SONGMAN->GetAllCourses(vpCourses, false);
    EXPECT_EQ(vpCourses.size(), 2u);
}

TEST_F(CourseTest, CourseDifficultiesShiftTheCharts)
{
    // Easy moves an entry one chart down and Difficult one up, and an entry without such a chart
    // keeps its own: B7 stays B7 beside A9. If no entry moves, there is no trail at all, as for
    // C1. In these cases nodifficult blocks the way up but not the way down, and an entry without
    // a matching chart, such as B easy, is left out.
    const struct
    {
        const char *szEntries, *szEasy, *szRegular, *szDifficult;
    } cases[] = {
        {"#SONG:A:medium;#SONG:B:hard;", "A2 B6", "A5 B7", "A9 B7"},
        {"#SONG:C:beginner;", "none", "C1", "none"},
        {"#SONG:A:hard:nodifficult;", "A5", "A9", "none"},
        {"#SONG:A:challenge;#SONG:B:easy;", "A9", "A10", "none"},
        {"#SONG:B:7..9;", "B6", "B7", "none"},
        {"#SONG:B:easy;", "none", "none", "none"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szEntries);
        Load(c.szEntries);
        EXPECT_EQ(Describe(course.GetTrail(SINGLE, COURSE_DIFFICULTY_EASY)), c.szEasy);
        EXPECT_EQ(Describe(course.GetTrail(SINGLE, COURSE_DIFFICULTY_REGULAR)), c.szRegular);
        EXPECT_EQ(Describe(course.GetTrail(SINGLE, COURSE_DIFFICULTY_DIFFICULT)), c.szDifficult);
    }

    // A meter range moves by 3, so 3..6 becomes 6..9 and now takes in A9. The entry was chosen by
    // meter, so it carries no difficulty.
    const TrailEntry& moved = Load("#SONG:A:3..6;").GetTrail(SINGLE, COURSE_DIFFICULTY_DIFFICULT)->m_vEntries[0];
    EXPECT_EQ(std::pair(moved.iLowMeter, moved.iHighMeter), std::pair(6, 9));
    EXPECT_EQ(moved.difficulty, DIFFICULTY_INVALID);
}

TEST_F(CourseTest, RandomEntriesGoRoundTheLibraryAndHoldForARound)
{
    // Six entries give five songs, because no song has an Edit chart. Three songs have a Hard
    // chart, so the fourth hard draw comes round to the first song again, and the last entry can
    // draw nothing but D.
    Load("#COURSE:Any;#SONG:*:hard;#SONG:*:edit;#SONG:*:hard;#SONG:*:hard;#SONG:*:hard;#SONG:best hits/*:medium;");
    std::set<std::string> orders;
    for (GAMESTATE->m_iStageSeed = 1; GAMESTATE->m_iStageSeed < 40; ++GAMESTATE->m_iStageSeed)
    {
        const Trail* pTrail = course.GetTrail(SINGLE);
        const std::vector<TrailEntry>& entries = pTrail->m_vEntries;
        ASSERT_EQ(entries.size(), 5u);
        EXPECT_EQ(std::set({entries[0].pSong, entries[1].pSong, entries[2].pSong}).size(), 3u);
        EXPECT_EQ(entries[3].pSong, entries[0].pSong);
        EXPECT_EQ(entries[4].pSong, GetSong("D"));

        const std::string sOrder = Describe(pTrail);
        // Dropping the trails forces a new draw, which must repeat under the same seed. The order
        // is copied into sOrder first, so the comparison does not rely on the old trail.
        course.InvalidateTrails();
        EXPECT_EQ(Describe(course.GetTrail(SINGLE)), sOrder);
        orders.insert(sOrder);
    }
    // Three songs can be ordered in 6 ways, and 39 seeds must reach at least 4 of them.
    EXPECT_GT(orders.size(), 3u);
}

// Whether a course of random entries can be played is found without drawing its songs.
TEST_F(CourseTest, RandomCoursesArePlayableWhenAnEntryCanDrawASong)
{
    // One entry that can draw is enough: C's Beginner chart saves the third course although its
    // first entry finds nothing. The range 11..12 lies above the highest meter, A's 10, while 8..8
    // fits C alone.
    const std::pair<const char*, bool> CASES[] = {
        {"#COURSE:x;#SONG:*:challenge;", true},
        {"#COURSE:x;#SONG:pack/*:edit;", false},
        {"#COURSE:x;#SONG:PACK/*:edit;#SONG:pack/*:beginner;", true},
        {"#COURSE:x;#SONG:nowhere/*:hard;", false},
        {"#COURSE:x;#SONG:*:11..12;", false},
        {"#COURSE:x;#SONG:*:8..8;", true},
        {"#COURSE:x;#SONG:B:edit;#SONG:*:hard;", true},
        {"#COURSE:x;#SONG:pack/*:edit;#SONG:pack/*:edit;#SONG:*:8..8;", true},
        {"#COURSE:x;", false},
    };
    for (const auto& [szText, bPlayable] : CASES)
    {
        Load(szText);
        // Asked before GetTrail, so the answer cannot come from a trail that this loop has already
        // built.
        EXPECT_EQ(course.IsPlayableIn(SINGLE), bPlayable) << szText;
        EXPECT_EQ(course.GetTrail(SINGLE) != nullptr, bPlayable) << szText;
    }
}

TEST_F(CourseTest, BestAndWorstPickAmongSongsWithMediumAndHardCharts)
{
    // A and B are the two songs with both charts, so BEST3 finds nothing and adds no entry. BEST1
    // with edit falls back to Medium, which gives B6.
    Load("#SONG:BEST1:hard;#SONG:WORST1:hard;#SONG:BEST3:hard;#SONG:BEST1:edit;");
    Song* pSong = GetSong("B");
    PROFILEMAN->GetMachineProfile()->IncrementStepsPlayCount(pSong, pSong->GetAllSteps()[0]);
    // The ranking has to be renewed after the play is counted; that single play puts B first and
    // leaves A as the worst.
    SONGMAN->UpdateBest();
    EXPECT_EQ(Describe(course.GetTrail(SINGLE)), "B7 A9 B6");
}

TEST_F(CourseTest, TrailsSumTheirChartsAsTheyWillBePlayed)
{
    RadarValues radar;
    const Trail* pTrail = Load("#SONG:A:medium;#SONG:B:medium;").GetTrail(SINGLE);
    pTrail->GetRadarValues(radar);
    // Meters 5 and 6 average 5.5, which rounds up to 6.
    EXPECT_EQ(pTrail->GetMeter(), 6);
    EXPECT_EQ(radar[RADAR_TAPS], 8);
    EXPECT_EQ(radar[RADAR_JUMPS], 0);

    // The file's own #METER of 3 replaces the average. The jumps come from the stomp modifier, as
    // the same Medium chart of A counted none above.
    Load("#METER:3;#MODS:LEN=-5:MODS=mirror;#SONG:A:medium:stomp;").GetTrail(SINGLE)->GetRadarValues(radar);
    EXPECT_EQ(course.GetTrail(SINGLE)->GetMeter(), 3);
    EXPECT_GT(radar[RADAR_JUMPS], 0);

    // A hidden song shows as -1 among the tempos, and one hidden entry blanks the radar values of
    // the whole trail. The radar variable still holds the numbers from before, so the comparison
    // also proves that they are cleared.
    pTrail = Load("#SONG:A:medium;#SONG:B:medium:noshowcourse;").GetTrail(SINGLE);
    BpmRange bpms;
    pTrail->GetDisplayBpms(bpms);
    pTrail->GetRadarValues(radar);
    EXPECT_THAT(bpms.GetBpms(), ElementsAre(120, 120, -1));
    EXPECT_EQ(radar, RadarValues());
}

TEST_F(CourseTest, GeneratesCoursesForGroupsAndArtists)
{
    Start();
    std::vector<Course*> vpCourses;
    SONGMAN->GetAllCourses(vpCourses, true);
    EXPECT_EQ(Titles(vpCourses), "BEST HITS,BEST HITS Random,Pack,Pack Random,All Songs,by Foo");
    // The random course has four entries even for a group of one song, so D is repeated.
    EXPECT_EQ(Describe(GetCourse("BEST HITS Random")->GetTrail(SINGLE)), "D5 D5 D5 D5");
    EXPECT_EQ(GetCourse("Pack")->m_entries.size(), 3u);

    EXPECT_EQ(GetCourse("by Foo")->GetPlayMode(), PLAY_MODE_ONI);
    // B's artist is spelled FOO, yet it joins the others. Songs run from the lowest Hard meter to
    // the highest, and the Easy trail keeps that order although its meters are 6, 8 and 5; C has
    // no Medium chart and stays at 8.
    EXPECT_EQ(Describe(GetCourse("by Foo")->GetTrail(SINGLE)), "B7 C8 A9");
    EXPECT_EQ(Describe(GetCourse("by Foo")->GetTrail(SINGLE, COURSE_DIFFICULTY_EASY)), "B6 C8 A5");
}

TEST_F(CourseTest, IdentifiersSurviveXml)
{
    root.WriteFile("Courses/Old/one.crs", "#COURSE:One;#SONG:A:medium;");
    Start();
    GetCourse("by Foo")->m_sMainTitleTranslit = "by Fu";
    // One comes from a file and by Foo is generated, so the two have to be found again in
    // different ways.
    for (const char* szTitle : {"One", "by Foo"})
    {
        CourseID written, read;
        written.FromCourse(GetCourse(szTitle));
        read.LoadFromNode(written.CreateNode().get());
        EXPECT_EQ(read.ToCourse(), GetCourse(szTitle));
    }
    EXPECT_EQ(CourseID().ToCourse(), nullptr);

    TrailID written, read;
    written.FromTrail(GetCourse("One")->GetTrail(SINGLE, COURSE_DIFFICULTY_DIFFICULT));
    read.LoadFromNode(written.CreateNode().get());
    // One holds A at Medium, so its Difficult trail is A9. BEST HITS has no Difficult trail, and
    // with false as the second argument that is an exception.
    EXPECT_EQ(Describe(read.ToTrail(GetCourse("One"), false)), "A9");
    EXPECT_THROW(read.ToTrail(GetCourse("BEST HITS"), false), CoreException);
}

TEST_F(CourseTest, Sorts)
{
    // The three A entries have meters 2, 2 and 5, a total of 9 and an average of 3. Set  9 has 2,
    // 9 and 10, a total of 21 and an average of 7, and Zed has a single 6. Best has no fixed song
    // and comes last in the meter sorts.
    root.WriteFile("Courses/1.crs", "#COURSE:Set 10;#SONG:A:easy;#SONG:A:easy;#SONG:A:medium;");
    root.WriteFile("Courses/2.crs", "#COURSE:Set  9;#LIVES:4;#SONG:A:easy;#SONG:A:hard;#SONG:A:challenge;");
    root.WriteFile("Courses/3.crs", "#COURSE:Best;#REPEAT:yes;#SONG:BEST1:easy;");
    root.WriteFile("Courses/4.crs", "#COURSE:Zed;#SONG:B:medium;");
    // The path differs in case from the file and is followed by an empty item and an unknown one;
    // Zed must still be ranked first.
    Start("[ScreenRanking]\nCoursesToShow=courses/4.CRS,,x");
    SONGMAN->UpdateRankingCourses();

    const std::pair<void (*)(std::vector<Course*>&), const char*> cases[] = {
        {CourseUtil::SortCoursePointerArrayByNumSongs, "Best,Zed,Set  9,Set 10"},
        {CourseUtil::SortCoursePointerArrayByAvgDifficulty, "Set 10,Zed,Set  9,Best"},
        {CourseUtil::SortCoursePointerArrayByTotalMeter, "Zed,Set 10,Set  9,Best"},
        {CourseUtil::SortCoursePointerArrayByRanking, "Zed,Set  9,Set 10,Best"},
        {CourseUtil::SortCoursePointerArrayByType, "Set 10,Zed,Set  9,Best"},
        {CourseUtil::MoveRandomToEnd, "Set 10,Set  9,Zed,Best"},
    };
    for (const auto& [sort, szOrder] : cases)
    {
        // The list is fetched anew for each sort, so that one result does not settle the ties of
        // the next.
        std::vector<Course*> vpCourses;
        SONGMAN->GetAllCourses(vpCourses, false);
        sort(vpCourses);
        EXPECT_EQ(Titles(vpCourses), szOrder);
    }
}
} // namespace
