/*
 * Builds a small song library on disk, loads it and checks which items the music wheel lists for a
 * sort order. Each list is flattened into one comma-separated string, so a single comparison
 * covers membership, order and section headings. The fixture writes songs, courses and a lock
 * before the game starts, then records plays and grades. The tests vary the chosen group, the
 * preferences, the stage and the extra song on top of that.
 */
#include "core/CoreException.h"
#include "core/PrefsManager.h"
#include "course/Course.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "support/LibraryFixture.h"
#include "widget/WheelListBuilder.h"

namespace
{
// The second sort action names no known order, so its entry is dropped from the menu. The mode
// menu has two names but one action, which makes building that list throw.
constexpr const char* METRICS = R"([MusicWheel]
NumSectionColors=2
SectionColor1=0,1,0,1
SectionColor2=0,0,1,1
SongRealExtraColor=1,0,1,1
SortMenuColor=1,1,1,1
MostPlayedSongsToShow=2
SortMenuNames=Title:Broken:Plain:Oni
SortMenuActions=Sort,Title:sort,nonsense:mod,mirror:sort,oni
ModeMenuNames=One:Two
ModeMenuActions=sort,title
[SongManager]
ExtraColor=1,0,0,1
[Grade]
Tier02=AAA
Tier04=A
NoData=-
)";

// Only the sort order of a menu entry is printed, so "Plain", whose action sets a modifier, reads
// as GROUP. The default branch turns every remaining item type into "portal".
std::string Describe(const WheelItemData& item)
{
    switch (item.m_Type)
    {
    case ITEM_SECTION: return "[" + item.m_sSectionName + "]";
    case ITEM_SONG: return item.m_pSong->GetTranslitFullTitle();
    case ITEM_COURSE: return item.m_pCourse->m_sMainTitle;
    case ITEM_SORT: return item.m_pMenuEntry->m_sLabel + ">" + SortOrderToString(item.m_pMenuEntry->m_SortOrder);
    case ITEM_ROULETTE: return "roulette";
    case ITEM_RANDOM: return "random";
    default: return "portal";
    }
}

class WheelLists : public LibraryFixture
{
protected:
    void SetUp() override
    {
        // Titles and tempos sit on the edges of sections: 139.9 falls in 120-139 while 140 opens
        // 140-159, and .dot is filed under D but !!! under OTHER.
        AddSong("b/.dot", {{"Easy", 3}, {"Hard", 10}}, "#ARTIST:zed;#BPMS:0=139.9;");
        AddSong("b/9 Lives", {{"Easy", 2}, {"Medium", 4}}, "#ARTIST:Amy;#BPMS:0=140;");
        AddSong("b/Tutor", {{"Beginner", 1}}, "#ARTIST:Amy;#BPMS:0=60;");
        AddSong("A/!!!", {{"Medium", 4, 8}, {"Challenge", 12}}, "#ARTIST:4 Feet;#BPMS:0=100,4=1000;");
        AddSong("A/apple", {{"Hard", 9}}, "#ARTIST:amy;#BPMS:0=120;");
        AddSong("A/Secret", {{"Easy", 1}}, "#ARTIST:Amy;");
        // The lock keeps Secret out of the ordinary sorts, yet the roulette list still has it.
        root.WriteFile("Data/Unlocks.dat", "#UNLOCK:A/Secret:CS=99;");
        root.WriteFile("Courses/long.crs", "#COURSE:Long;#SONG:A/apple:Hard;#SONG:b/.dot:Easy;");
        root.WriteFile("Courses/short.crs", "#COURSE:Short;#SONG:A/apple:Hard;");
        root.WriteFile("Courses/lives.crs", "#COURSE:Lives;#LIVES:3;#SONG:A/apple:Hard;");
        // The song apple has only a Hard chart, so this course has nothing to play and appears in
        // no list.
        root.WriteFile("Courses/none.crs", "#COURSE:No such chart;#SONG:A/apple:Easy;");
        Start(METRICS);
        PREFSMAN->m_bAutogenGroupCourses = false;

        Play("b/.dot", 1, GRADE_TIER02);
        Play("A/apple", 2, GRADE_TIER04);
        // Ranking comes after the plays because it rests on them: apple with two plays goes before
        // .dot with one.
        SONGMAN->UpdateBest();
        SONGMAN->SortSongs();
    }

    static void Play(const std::string& sSong, int iTimes, Grade grade)
    {
        const Song* pSong = GetSong(sSong);
        const Steps* pSteps = pSong->GetStepsByStepsType(STEPS_TYPE_DANCE_SINGLE).front();
        HighScore score;
        score.grade = grade;
        int iPlace = 0;
        PROFILEMAN->GetMachineProfile()->AddStepsHighScore(pSong, pSteps, score, iPlace);
        while (iTimes-- > 0)
            PROFILEMAN->GetMachineProfile()->IncrementStepsPlayCount(pSong, pSteps);
    }

    static std::string List(SortOrder so, Song* pExtraSong = nullptr)
    {
        std::string sList;
        for (const WheelItemData& item : WheelListBuilder(pExtraSong).BuildWheelItemDatas(so))
            sList += (sList.empty() ? "" : ",") + Describe(item);
        return sList;
    }
};
} // namespace

TEST_F(WheelLists, EverySortHasItsOrderAndSections)
{
    // Songs that lack the chart or grade a sort asks for go last, under N/A or the NoData label. A
    // list with nothing in it still yields one "- EMPTY -" heading.
    const std::pair<SortOrder, const char*> cases[] = {
        {SORT_PREFERRED, "!!!,apple,Tutor,9 Lives,.dot"},
        {SORT_GROUP, "[A],apple,!!!,[b],9 Lives,.dot,Tutor"},
        {SORT_TITLE, "[NUM],9 Lives,[A],apple,[D],.dot,[T],Tutor,[OTHER],!!!"},
        {SORT_BPM, "[060-079],Tutor,[120-139],apple,.dot,[140-159],9 Lives,[1000-1019],!!!"},
        {SORT_PLAYERS_BEST, "apple,.dot"},
        {SORT_TOP_GRADE, "[ AAA x 1],.dot,[   A x 1],apple,[-],9 Lives,Tutor,!!!"},
        {SORT_ARTIST, "[NUM],!!!,[A],9 Lives,apple,Tutor,[Z],.dot"},
        {SORT_EASY_METER, "[02],9 Lives,[03],.dot,[N/A],apple,Tutor,!!!"},
        {SORT_MEDIUM_METER, "[04],9 Lives,!!!,[N/A],apple,.dot,Tutor"},
        {SORT_HARD_METER, "[09],apple,[10],.dot,[N/A],9 Lives,Tutor,!!!"},
        {SORT_CHALLENGE_METER, "[12],!!!,[N/A],9 Lives,apple,.dot,Tutor"},
        {SORT_SORT_MENU, "Title>TITLE,Plain>GROUP,Oni>ONI"},
        {SORT_COURSES, "[Nonstop],Short,Long,[Oni],Lives"},
        {SORT_NONSTOP, "Short,Long"},
        {SORT_ONI, "Lives"},
        {SORT_ENDLESS, "[- EMPTY -]"},
        {SORT_ROULETTE, "Secret,!!!,apple,9 Lives,.dot"},
    };
    for (const auto& [so, szExpected] : cases)
        EXPECT_EQ(List(so), szExpected) << SortOrderToString(so);
    EXPECT_THROW(List(SORT_MODE_MENU), CoreException);
}

TEST_F(WheelLists, FollowTheGroupTheStageAndThePreferences)
{
    for (const char* szMetric : {"ShowRoulette", "ShowRandom", "ShowPortal"})
        game->theme.SetMetric("MusicWheel", szMetric, "1");

    GAMESTATE->m_sChosenGroup = "A";
    // With a group chosen, the other group and the headings disappear, and the three special items
    // follow the songs.
    EXPECT_EQ(List(SORT_GROUP), "apple,!!!,roulette,random,portal");
    EXPECT_EQ(List(SORT_ROULETTE), "Secret,!!!,apple");

    PREFSMAN->m_iMusicWheelUsesSections = 2;
    // At the value 2 the tempo sort loses its headings while the title sort keeps them.
    EXPECT_EQ(List(SORT_BPM), "apple,!!!,roulette,random,portal");
    EXPECT_EQ(List(SORT_TITLE), "[A],apple,[OTHER],!!!,roulette,random,portal");

    // Every song now takes two stages, and one is left.
    PREFSMAN->m_fLongVerSeconds = 0.5f;
    GAMESTATE->m_iStageIndex = 2;
    EXPECT_EQ(List(SORT_TITLE), "roulette");
    EXPECT_EQ(List(SORT_SORT_MENU), "Title>TITLE,Plain>GROUP");
}

TEST_F(WheelLists, AnExtraSongIsListedThoughLockedAndSeldomPlayed)
{
    Song* pExtra = GetSong("A/Secret");
    // Two songs are the limit set in the metrics, so the extra song comes third, without a play
    // and despite its lock.
    EXPECT_EQ(List(SORT_PLAYERS_BEST, pExtra), "apple,.dot,Secret");

    const WheelItemList items = WheelListBuilder(pExtra).BuildWheelItemDatas(SORT_PLAYERS_BEST);
    EXPECT_EQ(items[1].m_Flags.iBestRank, 2);
    // This is SongRealExtraColor; the ExtraColor of the song manager would be 1,0,0,1.
    EXPECT_EQ(items[2].m_Color, CoreColor(1, 0, 1, 1));
}
