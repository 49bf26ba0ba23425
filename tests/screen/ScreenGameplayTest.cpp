/*
 * Plays short made-up songs and a course through the gameplay screen and checks what is recorded,
 * what is drawn and which screen follows. The usual path is Choose, then Open, then EndSong, with
 * options and stats changed in between. Results are read from the globals GAMESTATE,
 * g_CurStageStats and g_vPlayedStageStats. The look tests draw real pixels, while the others use a
 * display that draws nothing.
 */
#include "core/PrefsManager.h"
#include "course/Course.h"
#include "image/CoreSurfaceUtils.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "rules/Style.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "support/LibraryFixture.h"
#include "support/ScreenFixture.h"

using testing::Contains;

namespace
{
// The music keeps real time, so these tests end a song by the screen's own message.
constexpr ScreenMessage MSG_NotesEnded = 110;
constexpr float INTRO_SECONDS = 2;
// How long EndSong runs after its message, so that the next screen is on top by the time a test
// looks.
constexpr float OUTRO_SECONDS = 3;

class ScreenGameplayTest : public ScreenFixture
{
protected:
    // The look tests pass a renderer that gives pixels to compare; the rest can do with the null
    // one.
    explicit ScreenGameplayTest(TestDisplay::Renderer renderer = TestDisplay::NULL_RENDERER) : ScreenFixture(renderer)
    {
        // At 10 beats a minute a beat lasts six seconds, so the songs hardly get past their first
        // beats while a test runs.
        m_Root.WriteFile("Songs/A/B/song.vk", "#TITLE:B;#MUSIC:music.wav;#BPMS:0=10;" + TestChart{"Medium"}.ToText() +
                                                  TestChart{"Hard", 8, 8}.ToText());
        m_Root.WriteFile("Songs/A/B/music.wav", MakeSilence(1));
        m_Root.WriteFile("Songs/A/Long/song.vk",
                         "#TITLE:Long;#MUSIC:music.wav;#BPMS:0=10;" + TestChart{"Medium"}.ToText());
        // Forty seconds against the one second of the other song, so that values weighted by
        // length come out wrong if the lengths are mixed up.
        m_Root.WriteFile("Songs/A/Long/music.wav", MakeSilence(40));
        // Three entries, two of them different charts of the same song. The taps of a whole course
        // are counted from these.
        m_Root.WriteFile("Courses/C.crs", "#COURSE:C;#SONG:A/B:Medium;#SONG:A/B:Hard;#SONG:A/Long:Medium;");
        SONGMAN->Reload();
        // The tests press Back once and expect to leave by that one press.
        PREFSMAN->m_bDelayedEscape = false;
        for (const char* szScreen : {"ScreenSelectMusic", "ScreenEvaluationStage", "ScreenEvaluationNonstop"})
            StandInFor(szScreen);
    }

    // Looks in the current song, so that has to be set before the call.
    static Steps* GetChart(Difficulty dc)
    {
        return GAMESTATE->m_pCurSong->GetStepsByDifficulty(STEPS_TYPE_DANCE_SINGLE, dc);
    }

    // Every player gets the Medium chart here. A test that wants another chart or option sets it
    // after this call and before the screen opens. The course is set only in a course mode.
    static void Choose(PlayMode mode, const char* szStyle = "single")
    {
        TestGame::Start(szStyle, mode);
        GAMESTATE->m_pCurSong = SONGMAN->FindSong("A/B");
        GAMESTATE->m_pCurSteps.fill(GetChart(DIFFICULTY_MEDIUM));
        if (GAMESTATE->IsCourseMode())
            GAMESTATE->m_pCurCourse = SONGMAN->FindCourse("C");
    }

    // What is on top afterwards depends on the test: an evaluation screen, or a prompt when the
    // timing of the song was changed.
    void EndSong()
    {
        SCREENMAN->SendMessageToTopScreen(MSG_NotesEnded);
        Run(OUTRO_SECONDS);
    }
};

TEST_F(ScreenGameplayTest, TheCardLeavesEachPlayersChartAlone)
{
    Choose(PLAY_MODE_REGULAR, "versus");
    GAMESTATE->JoinPlayer(PLAYER_2);
    // The two players now have different charts, so a stage card that copied the first player's
    // chart to the second would be caught below.
    GAMESTATE->m_pCurSteps[PLAYER_2] = GetChart(DIFFICULTY_HARD);
    Open("ScreenStage");
    Run(2);
    ASSERT_EQ(GetTopName(), "ScreenGameplay");
    EXPECT_THAT(g_CurStageStats.vpSteps[PLAYER_2], testing::ElementsAre(GetChart(DIFFICULTY_HARD)));
}

TEST_F(ScreenGameplayTest, TheAutoPlayNoticeStandsWhereNoNotePasses)
{
    // Double fills the middle of the screen with notes, down to the bar of the scores, which hides them.
    PREFSMAN->m_bAutoPlay = true;
    Choose(PLAY_MODE_REGULAR);
    Open("ScreenGameplay");
    Run(1);
    const Actor* pNotice = FindActor("AutoPlay");
    const Actor* pBar = FindActor("ScoreFrame");
    ASSERT_TRUE(pNotice && pBar);
    EXPECT_THAT(GetTexts(), Contains("AutoPlay"));
    // Y is the middle of an actor and grows downwards, so this compares top edges. A notice at 460
    // that is 20 high begins at 450, which passes if the bar begins at 450 or above.
    EXPECT_GE(pNotice->GetY() - pNotice->GetZoomedHeight() / 2, pBar->GetY() - pBar->GetZoomedHeight() / 2);
}

// In one style or another.
class ScreenGameplayLookTest : public ScreenGameplayTest, public testing::WithParamInterface<const char*>
{
protected:
    ScreenGameplayLookTest() : ScreenGameplayTest(TestDisplay::OPENGL) {}

    using Frame = std::vector<CoreSurfaceColor>;

    Frame DrawFrame(const std::function<void()>& Draw)
    {
        // The pixels are copied out row by row, since the surface belongs to the display, which
        // draws several frames in a test. Pixel x, y is at y * w + x, so frames of one size can be
        // compared by index.
        const CoreSurface& surface = m_Display.DrawFrame(Draw);
        Frame frame;
        for (int y = 0; y < surface.h; ++y)
            for (int x = 0; x < surface.w; ++x)
                frame.push_back(CoreSurfaceUtils::GetRGBAVAt(surface, x, y));
        return frame;
    }
};

TEST_P(ScreenGameplayLookTest, TheAutoPlayNoticeCoversNothingButTheBarThatHidesTheNotes)
{
    constexpr CoreSurfaceColor BLACK{0, 0, 0, 255};
    PREFSMAN->m_bAutoPlay = true;
    Choose(PLAY_MODE_REGULAR, GetParam());
    // The versus style needs its second player in the game before the screen is opened.
    if (GAMESTATE->GetCurrentStyle()->m_StyleType == TWO_PLAYERS_TWO_CREDITS)
        GAMESTATE->JoinPlayer(PLAYER_2);
    GAMESTATE->m_SongOptions.FromString("FailEndOfSong,1.5xmusic,autosync");
    Open("ScreenGameplay");
    Run(1);

    // FindActor gives const actors, but drawing and hiding them needs access that isn't const.
    Actor& notice = const_cast<Actor&>(*FindActor("AutoPlay"));
    Actor& bar = const_cast<Actor&>(*FindActor("ScoreFrame"));
    // Notice and bar are each drawn by themselves, so a pixel that isn't black is one they paint.
    const Frame noticeAlone = DrawFrame([&] { notice.Draw(); });
    const Frame barAlone = DrawFrame([&] { bar.Draw(); });
    // Hidden only while the rest of the screen is drawn, to see what would lie under the notice.
    notice.SetHidden(true);
    const Frame others = DrawFrame([] { GetTop().Draw(); });
    notice.SetHidden(false);

    int iNoticePixels = 0, iCovered = 0;
    for (size_t i = 0; i < noticeAlone.size(); ++i)
    {
        if (noticeAlone[i] == BLACK)
            continue;
        ++iNoticePixels;
        // A pixel of the notice counts as covering something if the bar paints nothing there, or
        // if the whole screen shows another colour there than the bar alone, as when a score
        // stands on it.
        iCovered += barAlone[i] == BLACK || others[i] != barAlone[i];
    }
    // Without this, a notice that draws nothing would cover nothing and pass.
    EXPECT_GT(iNoticePixels, 100);
    EXPECT_EQ(iCovered, 0) << "of " << iNoticePixels << " pixels";
}

INSTANTIATE_TEST_SUITE_P(Styles, ScreenGameplayLookTest, testing::Values("single", "versus"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(ScreenGameplayTest, TheStyleSplashLeavesByItself)
{
    Choose(PLAY_MODE_REGULAR);
    AddMetrics("[ScreenStyleSplash]\nNextScreen=ScreenSelectMusic");
    Open("ScreenStyleSplash");
    // No button is pressed, so time alone has to bring the next screen.
    Run(3);
    EXPECT_EQ(GetTopName(), "ScreenSelectMusic");
}

TEST_F(ScreenGameplayTest, BackingOutInTheIntroCountsNoStage)
{
    Choose(PLAY_MODE_REGULAR);
    SCREENMAN->SetNewScreen("ScreenGameplay");
    // The intro takes two seconds, so after 1.35 the song has not begun when Back is pressed.
    Run(1.35f); // "ready" ends while the screen is on its way back
    Press(MENU_BUTTON_BACK);
    Run(1);

    EXPECT_EQ(GetTopName(), "ScreenSelectMusic");
    EXPECT_FALSE(GAMESTATE->m_bPastIntro);
    EXPECT_TRUE(g_vPlayedStageStats.empty());
    EXPECT_EQ(GAMESTATE->m_iNumStagesOfThisSong, 0);
}

TEST_F(ScreenGameplayTest, BackingOutOfAChangedOffsetAsksFirstAndCountsNoStage)
{
    Choose(PLAY_MODE_REGULAR);
    GAMESTATE->m_SongOptions.m_bAutoSync = true;
    Open("ScreenGameplay");
    // Changes the offset by hand, in place of what autosync would find, so that leaving has a
    // change to ask about.
    GAMESTATE->m_pCurSong->m_Timing.m_fBeat0OffsetInSeconds = 0.05f;
    Press(MENU_BUTTON_BACK);
    Run(1);

    ASSERT_EQ(GetTopName(), "ScreenPrompt");
    Press(MENU_BUTTON_START);
    Run(1);
    EXPECT_EQ(GetTopName(), "ScreenSelectMusic");
    // Start took the answer the prompt had ready, which drops the change, so the offset is 0
    // again.
    EXPECT_EQ(GAMESTATE->m_pCurSong->m_Timing.m_fBeat0OffsetInSeconds, 0);
    EXPECT_TRUE(g_vPlayedStageStats.empty());
    EXPECT_EQ(GAMESTATE->m_iNumStagesOfThisSong, 0);
}

TEST_F(ScreenGameplayTest, APassMarkFailsALifeBarAndPassesTheTug)
{
    // The same pass mark is used in each mode, so the mode alone decides whether the player fails.
    for (const auto& [mode, bFailed] :
         {std::pair(PLAY_MODE_REGULAR, true), std::pair(PLAY_MODE_RAVE, false), std::pair(PLAY_MODE_BATTLE, false)})
    {
        // Clears what the mode before left behind; it comes before Choose, which sets up the new
        // game.
        GAMESTATE->Reset();
        Choose(mode);
        GAMESTATE->m_PlayerOptions[PLAYER_1].m_fPassmark = 0.7f;
        Open("ScreenGameplay");
        EndSong();

        EXPECT_EQ(GetTopName(), mode == PLAY_MODE_REGULAR ? "ScreenEvaluationStage" : "ScreenEvaluationContest");
        ASSERT_EQ(g_vPlayedStageStats.size(), 1u);
        EXPECT_EQ(g_vPlayedStageStats[0].bFailed[PLAYER_1], bFailed) << mode;
        GAMESTATE->CancelStage();
    }
}

TEST_F(ScreenGameplayTest, GivingUpAnExtraStageInTheIntroShowsNoTime)
{
    Choose(PLAY_MODE_REGULAR);
    // Stages count from zero, so an index equal to their number is one past the last: an extra
    // stage.
    GAMESTATE->m_iStageIndex = PREFSMAN->m_iNumArcadeStages;
    SCREENMAN->SetNewScreen("ScreenGameplay");
    Run();
    // Set after the first frame and before the message, so that the screen finds a failed player
    // when the notes end while the intro is still on.
    g_CurStageStats.bFailed[PLAYER_1] = true;
    SCREENMAN->SendMessageToTopScreen(MSG_NotesEnded);
    Run(INTRO_SECONDS);
    EXPECT_THAT(GetTexts(), Contains("TIME: 00:00.00"));
}

TEST_F(ScreenGameplayTest, AFailedCourseCountsTheSongsItDidNotReachEvenAfterTheyAreReadAgain)
{
    Choose(PLAY_MODE_NONSTOP);
    GAMESTATE->m_SongOptions.m_bAutoSync = true;
    Open("ScreenGameplay");
    // The changed offset brings up the prompt on the way out. Refusing the change reads the songs
    // again, and the totals of the course must come through that.
    GAMESTATE->m_pCurSong->m_Timing.m_fBeat0OffsetInSeconds = 0.05f;
    g_CurStageStats.bFailed[PLAYER_1] = true;
    EndSong();

    ASSERT_EQ(GetTopName(), "ScreenPrompt");
    Press(MENU_BUTTON_START);
    Run(1);
    EXPECT_EQ(GetTopName(), "ScreenEvaluationNonstop");
    EXPECT_EQ(GAMESTATE->m_pCurSong->m_Timing.m_fBeat0OffsetInSeconds, 0);
    // Medium has four taps and Hard eight, so the three entries make 16, though the course ended
    // in its first song.
    EXPECT_EQ(g_CurStageStats.radarPossible[PLAYER_1][RADAR_TAPS], 4 + 8 + 4);

    // Each by the length of its own song. The charts keep their values to three places.
    float fStream = 0;
    for (const TrailEntry& entry : GAMESTATE->m_pCurTrail[PLAYER_1]->m_vEntries)
        fStream += entry.pSteps->GetRadarValues()[RADAR_STREAM];
    // Three values rounded to three places can each be off by 0.0005, or 0.0015 together, which
    // the tolerance just takes in.
    EXPECT_NEAR(g_CurStageStats.radarPossible[PLAYER_1][RADAR_STREAM], fStream, 0.002);
}
} // namespace
