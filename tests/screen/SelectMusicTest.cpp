/*
 * Drives the song and course selection screens with pressed keys and simulated time, then compares
 * what GAMESTATE holds and which screen is on top. A test writes songs to disk, has SONGMAN reload
 * them, sets up game, mode and difficulty, opens the screen and feeds it input. The order matters,
 * because the screen is opened on the library, metrics and state that exist by then. GAMESTATE,
 * SONGMAN and PREFSMAN are shared, so tests that open the screen for several cases reset or
 * restart the game for each one.
 */
#include "actor/Sprite.h"
#include "app/GameLoop.h"
#include "core/PrefsManager.h"
#include "course/Course.h"
#include "rules/GameState.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "support/LibraryFixture.h"
#include "support/ScreenFixture.h"
#include "theme/ThemeManager.h"
#include "widget/MusicWheel.h"

namespace
{
// Waited after a final choice, so that the next screen is on top before its name is read.
constexpr float LEAVING_SECONDS = 2.5f;

class SelectMusic : public ScreenFixture
{
protected:
    SelectMusic()
    {
        StandInFor("ScreenStage");
        StandInFor("ScreenPlayerOptions");
        // Codes go by the real clock, by which a test presses Up and Down at once.
        AddMetrics("[CodeDetector]\nNextSort1=\n");
    }

    // Only writes the files. SONGMAN learns of the song at its next Reload, so several songs can
    // be added first and read in one go.
    void AddSong(const std::string& sTitle, const std::vector<TestChart>& charts)
    {
        std::string sText = "#TITLE:" + sTitle + ";#BPMS:0=120;\n";
        for (const TestChart& chart : charts)
            sText += chart.ToText();
        m_Root.WriteFile("Songs/Group/" + sTitle + "/song.vk", sText);
        m_Root.WriteFile("Songs/Group/" + sTitle + "/music.wav", MakeSilence(1));
    }

    // The wheel then holds: the header, One, Three, Two, roulette and random.
    void AddThreeSongs()
    {
        // The charts differ so that the choice of a near one shows: One has a Medium, Three has
        // only an easier and a harder chart, and Two has a Medium alone.
        AddSong("One", {{"Easy", 2}, {"Medium", 4}, {"Hard", 6}});
        AddSong("Three", {{"Easy", 3}, {"Hard", 9}});
        AddSong("Two", {{"Medium", 5}});
        m_Root.WriteFile("Courses/a.crs", "#COURSE:Lives;#LIVES:3;#SONG:Group/One:Medium;");
        SONGMAN->Reload();
    }

    // The mode also decides the screen: course modes open the course list, others the song list.
    // The preferred difficulty is set after the game starts and before the screen opens, so that
    // the first choice already follows it.
    void Begin(PlayMode mode = PLAY_MODE_REGULAR)
    {
        TestGame::Start("single", mode);
        GAMESTATE->m_ChosenDifficulty[PLAYER_1] = DIFFICULTY_MEDIUM;
        Open(GAMESTATE->IsCourseMode() ? "ScreenSelectCourse" : "ScreenSelectMusic");
        Run(1);
    }

    // The wait comes once, after the last key, and not between keys. Codes of several keys
    // therefore arrive as a quick sequence, and the result is read 0.6 s later.
    void PressKeys(std::initializer_list<DeviceButton> keys)
    {
        for (DeviceButton key : keys)
            PressKey(key);
        Run(0.6f);
    }

    // Sends the timer's message directly, so a test need not wait for the real timer, and then
    // allows the time it takes to leave.
    void RunOutOfTime()
    {
        SCREENMAN->SendMessageToTopScreen(MSG_MenuTimer);
        Run(LEAVING_SECONDS);
    }

    // Looks only among the direct children of the top screen. Without a wheel there it throws,
    // which fails the test at once instead of handing back a reference to nothing.
    static MusicWheel& GetWheel()
    {
        for (Actor* pChild : GetTop().GetChildren())
            if (auto* pWheel = dynamic_cast<MusicWheel*>(pChild))
                return *pWheel;
        throw std::logic_error("no wheel");
    }

    // "Title meter"
    static std::string GetChoice()
    {
        // The steps are tested before the song is touched, so an entry without a chart, such as a
        // section header, gives an empty string.
        const Steps* pSteps = GAMESTATE->m_pCurSteps[PLAYER_1];
        return pSteps ? GAMESTATE->m_pCurSong->m_sMainTitle + " " + std::to_string(pSteps->GetMeter()) : "";
    }

    static void ExpectStageWithChart()
    {
        EXPECT_EQ(GetTopName(), "ScreenStage");
        // An ASSERT in a helper returns from the helper only. Here that is enough to keep the next
        // line from using a null song.
        ASSERT_TRUE(GAMESTATE->m_pCurSong);
        // The chart must be one of this very song's, which would fail if the song had changed and
        // the steps had stayed behind.
        EXPECT_THAT(GAMESTATE->m_pCurSong->GetAllSteps(), testing::Contains(GAMESTATE->m_pCurSteps[PLAYER_1]));
    }
};
} // namespace

TEST_F(SelectMusic, ChoosesASongAndTheNearestChart)
{
    AddThreeSongs();
    Begin();
    // The preferred Medium exists in One, with meter 4. Three has no Medium, so one step to the
    // right takes its Easy, meter 3.
    EXPECT_EQ(GetChoice(), "One 4");
    PressKeys({KEY_RIGHT});
    EXPECT_EQ(GetChoice(), "Three 3");
    // These presses end on the hardest chart of Three, its Hard of meter 9. The preference stays
    // raised from here on, which is why One later comes up as 6 and not 4.
    PressKeys({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN});
    EXPECT_EQ(GetChoice(), "Three 9");

    // Two steps left from Three pass One and reach the header, where Enter closes the section.
    // With its songs hidden, the entry to the right of the header is the roulette.
    PressKeys({KEY_LEFT, KEY_LEFT, KEY_ENTER});
    EXPECT_EQ(GetChoice(), "");
    PressKeys({KEY_RIGHT});
    EXPECT_EQ(GetWheel().GetSelectedItem().m_Type, ITEM_ROULETTE) << "the section should be closed";

    // Back to the header, open it again, step onto One and choose it. The last Right comes after
    // the choice and must not change it.
    PressKeys({KEY_LEFT, KEY_ENTER, KEY_RIGHT, KEY_ENTER, KEY_RIGHT});
    Run(LEAVING_SECONDS);
    EXPECT_EQ(GetTopName(), "ScreenStage");
    EXPECT_EQ(GetChoice(), "One 6");

    Open("ScreenSelectMusic");
    // The second Enter comes while the screen is already leaving and turns the way from the stage
    // to the player options.
    PressKeys({KEY_ENTER, KEY_ENTER});
    Run(LEAVING_SECONDS);
    EXPECT_EQ(GetTopName(), "ScreenPlayerOptions");
}

namespace
{
// From the top of the tallest frame of a row of option icons to the foot of it, as drawn.
std::pair<float, float> GetIconRowExtent(const Actor& row)
{
    // Measures the sprites two levels down, so an icon's text does not count. With a tallest
    // sprite of 20, a row zoom of 0.5 and a row at Y 100, the height is 10 and the extent 95 to
    // 105. A row without sprites has no height, and a child that is not an ActorFrame throws.
    float fHeight = 0;
    for (const Actor* pIcon : dynamic_cast<const ActorFrame&>(row).GetChildren())
        for (const Actor* pPart : dynamic_cast<const ActorFrame&>(*pIcon).GetChildren())
            if (dynamic_cast<const Sprite*>(pPart))
                fHeight = std::max(fHeight, pPart->GetZoomedHeight() * row.GetZoomY());
    return {row.GetY() - fHeight / 2, row.GetY() + fHeight / 2};
}
} // namespace

TEST_F(SelectMusic, TwoPlayersOptionsStandClearOfTheBannerOfEachOtherAndOfTheTimeLine)
{
    AddThreeSongs();
    // Each level stands above its option's name, making icons of two lines.
    for (const char* szOptions : {"", "2x, Mirror",
                                  "50% Boost, 50% Drunk, 50% Hidden, 50% Tipsy, 50% Dark, 50% Reverse, "
                                  "50% Bumpy"})
    {
        SCOPED_TRACE(szOptions);
        // The options are set between the start of the game and the opening of the screen, so that
        // the icon rows are there from the first frame.
        TestGame::Start("versus", PLAY_MODE_REGULAR);
        for (PlayerNumber pn : {PLAYER_1, PLAYER_2})
            GAMESTATE->m_PlayerOptions[pn].FromString(szOptions);
        Open("ScreenSelectMusic");
        const Actor* pFrame = FindActor("BannerFrame");
        const Actor* pTime = FindActor("TotalTime");
        ASSERT_TRUE(pFrame && pTime);
        // Without a height the last comparison would test a line and not the text's real top edge.
        ASSERT_NE(pTime->GetZoomedHeight(), 0);
        // Holds the foot of whatever was checked last: first the banner, then the first player's
        // row, then the second's. Each row must begin at or below it, since Y grows downwards, and
        // the last foot must lie above the time's top.
        float fAbove = pFrame->GetY() + pFrame->GetZoomedHeight() / 2;
        for (const char* szRow : {"OptionIconsP1", "OptionIconsP2"})
        {
            const Actor* pRow = FindActor(szRow);
            ASSERT_NE(pRow, nullptr) << szRow;
            const auto [fTop, fFoot] = GetIconRowExtent(*pRow);
            EXPECT_GE(fTop, fAbove) << szRow;
            fAbove = fFoot;
        }
        EXPECT_LT(fAbove, pTime->GetY() - pTime->GetZoomedHeight() / 2);
    }
}

TEST_F(SelectMusic, AHeldButtonScrollsUntilBothAreHeld)
{
    AddThreeSongs();
    Begin();
    SetKey(KEY_RIGHT, true);
    // A short hold moves one entry, to Three. Only after about 0.4 s in all is the wheel expected
    // to be scrolling by itself.
    Run(0.2f);
    EXPECT_EQ(GetChoice(), "Three 3");
    Run(0.2f);
    EXPECT_TRUE(GetWheel().IsMoving());
    // Right is still down here. Both directions together must bring the wheel to rest instead of
    // one winning over the other.
    SetKey(KEY_LEFT, true);
    Run(1);
    EXPECT_TRUE(GetWheel().IsSettled());
}

TEST_F(SelectMusic, AStopOfTheWholeGameIsNoTimeForAHeldDirection)
{
    // Right held with a frame of 5 s in the hold, as after a stop of the whole game, and Left as long without it, but
    // for one ordinary frame in its place: the wheel comes back where it was.
    AddThreeSongs();
    Begin();
    const CStdStr sFirst = GetChoice();
    SetKey(KEY_RIGHT, true);
    Run(0.2f);
    Run(5, 5);
    Run(0.2f);
    SetKey(KEY_RIGHT, false);
    Run(1);
    // Shows that the wheel moved at all; otherwise the return to the first choice below would
    // prove nothing.
    EXPECT_NE(GetChoice(), sFirst);

    SetKey(KEY_LEFT, true);
    // The two holds of 0.2 s make 0.4 s, and the one frame more answers the 5 s frame, which
    // should count as no more than that.
    Run(0.4f + FRAME_SECONDS);
    SetKey(KEY_LEFT, false);
    Run(1);
    EXPECT_EQ(GetChoice(), sFirst);
}

TEST_F(SelectMusic, AHeldDirectionStopsAsTheFocusLeaves)
{
    AddThreeSongs();
    Begin();
    SetKey(KEY_RIGHT, true);
    Run(0.5f);
    OnFocusChange(false);
    // Gives a move already under way the time to end before the resting place is noted.
    Run(0.2f);
    const CStdStr sLeft = GetChoice();
    Run(2);
    EXPECT_EQ(GetChoice(), sLeft);
    EXPECT_TRUE(GetWheel().IsSettled());

    // Back with the key still down, nothing moves it until it is pressed anew.
    OnFocusChange(true);
    Run(2);
    EXPECT_EQ(GetChoice(), sLeft);
    SetKey(KEY_RIGHT, false);
}

TEST_F(SelectMusic, TheSortMenuKeepsTheSongAndAMeterSortSetsTheDifficulty)
{
    AddThreeSongs();
    Begin();
    PressKeys({KEY_UP, KEY_DOWN, KEY_UP, KEY_DOWN});
    ASSERT_EQ(GAMESTATE->m_SortOrder, SORT_SORT_MENU);
    PressKeys({KEY_LEFT, KEY_LEFT, KEY_ENTER});
    EXPECT_EQ(GAMESTATE->m_SortOrder, SORT_HARD_METER);
    // The song under the wheel stays One, but sorting by the Hard meter moves the choice from its
    // Medium of 4 to its Hard of 6.
    EXPECT_EQ(GetChoice(), "One 6");

    // Called on the wheel itself, since the fixture has emptied the key code for the next sort.
    ASSERT_TRUE(GetWheel().NextSort());
    EXPECT_EQ(GAMESTATE->m_SortOrder, SORT_TITLE);
}

TEST_F(SelectMusic, TheRouletteSlowsDownAndLocksOnASong)
{
    AddThreeSongs();
    Begin();
    // From One the wheel goes over the header and wraps to random and then the roulette, which
    // Enter sets spinning.
    PressKeys({KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_ENTER});
    ASSERT_EQ(GetWheel().GetState(), WHEEL_ROULETTE_SPINNING);
    PressKeys({KEY_ENTER, KEY_ENTER});
    Run(4);
    ASSERT_EQ(GetWheel().GetState(), WHEEL_LOCKED);

    const std::string sChoice = GetChoice();
    // On a locked wheel Right does nothing, and Enter takes the song the roulette stopped at.
    PressKeys({KEY_RIGHT, KEY_ENTER});
    Run(LEAVING_SECONDS);
    ExpectStageWithChart();
    EXPECT_EQ(GetChoice(), sChoice);
}

TEST_F(SelectMusic, TimeRunningOutChoosesASongFromAnyEntry)
{
    AddThreeSongs();
    // Each function runs after Begin, so it starts from One on an open screen. The first does
    // nothing, which covers running out of time on a song itself. The one that changes the sort
    // does not wait, so the time runs out while the wheel is still changing.
    const std::pair<const char*, std::function<void()>> places[] = {
        {"song", [] {}},
        {"header", [&] { PressKeys({KEY_LEFT}); }},
        {"random",
         [&] {
             PressKeys({KEY_LEFT, KEY_LEFT});
         }},
        {"sort menu",
         [&] {
             PressKeys({KEY_UP, KEY_DOWN, KEY_UP, KEY_DOWN});
         }},
        {"changing sort", [&] { GetWheel().ChangeSort(SORT_MODE_MENU); }},
        {"courses' header",
         [&]
         {
             GetWheel().ChangeSort(SORT_COURSES);
             Run(1);
             PressKeys({KEY_LEFT});
             // Makes sure that the step left did reach a header, so the case tests what its name
             // says.
             EXPECT_EQ(GetWheel().GetSelectedItem().m_Type, ITEM_SECTION);
         }},
    };
    for (const auto& [szPlace, goThere] : places)
    {
        SCOPED_TRACE(szPlace);
        // State left by the place before, such as its sort or its song, would otherwise carry over
        // into this one.
        GAMESTATE->Reset();
        Begin();
        goThere();
        RunOutOfTime();
        ExpectStageWithChart();
    }
}

TEST_F(SelectMusic, TimeRunningOutCanSpinTheRoulette)
{
    AddThreeSongs();
    AddMetrics("[ScreenSelectMusic]\nDoRouletteOnMenuTimer=1\nTimerSeconds=3\n");
    Begin();
    PressKeys({KEY_LEFT});
    // The real timer is used here. The second in Begin, the 0.6 s after the key and these 4 s go
    // well beyond its 3 s.
    Run(4);
    EXPECT_EQ(GetWheel().GetState(), WHEEL_ROULETTE_SPINNING);
    // Long enough for the roulette to slow down, lock and leave without another key.
    Run(35);
    ExpectStageWithChart();
}

TEST_F(SelectMusic, WithNothingToPlayTimeRunsOutAndBackStillLeaves)
{
    StandInFor("ScreenTitleMenu");
    // The library is empty. The two modes open the song list and the course list, whose names
    // share the beginning compared below.
    for (PlayMode mode : {PLAY_MODE_REGULAR, PLAY_MODE_ONI})
    {
        GAMESTATE->Reset();
        Begin(mode);
        RunOutOfTime();
        PressKeys({KEY_RIGHT, KEY_ENTER, KEY_DOWN, KEY_DOWN});
        EXPECT_THAT(GetTopName(), testing::StartsWith("ScreenSelect"));
        PressKeys({KEY_ESC});
        EXPECT_EQ(GetTopName(), "ScreenTitleMenu");
    }
}

TEST_F(SelectMusic, TrainingSongsAloneLeaveABattleWheelEmpty)
{
    AddSong("Tutor", {{"Beginner", 1}});
    SONGMAN->Reload();
    // Roulette and random are taken out too, so the wheel has nothing to show but its placeholder
    // for an empty list.
    AddMetrics("[ScreenSelectMusic]\nDefaultSort=PREFERRED\n[MusicWheel]\nShowRoulette=0\nShowRandom=0\n");
    Begin(PLAY_MODE_BATTLE);
    EXPECT_EQ(GetWheel().GetSelectedItem().m_sSectionName, "- EMPTY -");
    RunOutOfTime();
    EXPECT_EQ(GetTopName(), "ScreenSelectMusic");
}

TEST_F(SelectMusic, AnExtraStageLocksTheSongTheChartAndTheOptions)
{
    AddThreeSongs();
    // Stages count from 0, so this index is the first one after the regular stages. The song set
    // next and the Medium of Begin are both overruled by the extra stage, which brings up Three on
    // its Hard.
    GAMESTATE->m_iStageIndex = PREFSMAN->m_iNumArcadeStages;
    GAMESTATE->m_pCurSong = SONGMAN->FindSong("Two");
    Begin();
    EXPECT_EQ(GetChoice(), "Three 9");
    // Tries a new song, an easier chart, the sort menu's code and, with the second Enter, the way
    // to the options. Only the first Enter may have an effect.
    PressKeys({KEY_RIGHT, KEY_UP, KEY_UP, KEY_UP, KEY_DOWN, KEY_UP, KEY_DOWN, KEY_ENTER, KEY_ENTER});
    Run(LEAVING_SECONDS);
    EXPECT_EQ(GetTopName(), "ScreenStage");
    EXPECT_EQ(GetChoice(), "Three 9");
}

TEST_F(SelectMusic, ACourseBringsItsTrailAndItsLives)
{
    AddThreeSongs();
    // Keeps courses generated from song groups off the list, so that the one written to a.crs is
    // the one chosen.
    PREFSMAN->m_bAutogenGroupCourses = false;
    Begin(PLAY_MODE_ONI);
    PressKeys({KEY_DOWN, KEY_DOWN});
    RunOutOfTime();
    EXPECT_EQ(GetTopName(), "ScreenStage");
    ASSERT_TRUE(GAMESTATE->m_pCurTrail[PLAYER_1]);
    EXPECT_EQ(GAMESTATE->m_pCurTrail[PLAYER_1]->m_CourseDifficulty, COURSE_DIFFICULTY_DIFFICULT);
    // The course's LIVES:3 must turn the life meter into a battery and set its size, not just one
    // of the two.
    EXPECT_EQ(GAMESTATE->m_SongOptions.m_LifeType, LIFE_BATTERY);
    EXPECT_EQ(GAMESTATE->m_SongOptions.m_iBatteryLives, 3);

    // Back on the list, the lives read as words.
    Open("ScreenSelectCourse");
    EXPECT_THAT(GetTexts(), testing::Contains("3 lives"));
}
