/*
 * Feeds made-up stage results to the evaluation screen and checks the awards, the score on screen,
 * the sounds and the screen that comes next. The constructor prepares a game with one song, and
 * PlayStage and CarryCombo then write into the global g_CurStageStats, which the screen works
 * from. The order matters: PlayStage first, then changes to single fields, then Open.
 */
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "support/LibraryFixture.h"
#include "support/ScreenFixture.h"

#include <thread>

using testing::Contains;
using testing::ElementsAre;

namespace
{
class ScreenEvaluationTest : public ScreenFixture
{
protected:
    ScreenEvaluationTest()
    {
        // The song has one chart, Medium, which the constructor looks up again below; it must be
        // written before Reload reads the library.
        m_Root.WriteFile("Songs/A/B/song.vk", "#TITLE:B;#MUSIC:music.wav;" + TestChart{"Medium"}.ToText());
        m_Root.WriteFile("Songs/A/B/music.wav", MakeSilence(1));
        SONGMAN->Reload();
        // Each way out gets a name of its own, so the name of the top screen tells which one was
        // taken.
        AddMetrics("[ScreenEvaluationStage]\nNextScreen=ScreenNext\nFailedScreen=ScreenFailed\nEndScreen=ScreenEnd");
        for (const char* szScreen : {"ScreenNext", "ScreenFailed", "ScreenEnd"})
            StandInFor(szScreen);

        TestGame::Start();
        GAMESTATE->m_pCurSong = SONGMAN->FindSong("A/B");
        GAMESTATE->m_pCurSteps.fill(
            GAMESTATE->m_pCurSong->GetStepsByDifficulty(STEPS_TYPE_DANCE_SINGLE, DIFFICULTY_MEDIUM));
    }

    // A hundred steps without a miss, of which so many were Greats and the rest Perfects.
    static void PlayStage(int iGreats)
    {
        // Starts from empty stats, so nothing of an earlier stage is left. It also wipes what a
        // test has set, so misses, failures and combos have to be entered after this call.
        g_CurStageStats = StageStats();
        StageStats& stats = g_CurStageStats;
        stats.playMode = GAMESTATE->m_PlayMode;
        stats.pStyle = GAMESTATE->GetCurrentStyle();
        stats.vpSongs = {GAMESTATE->m_pCurSong};
        stats.vpSteps[PLAYER_1] = {GAMESTATE->m_pCurSteps[PLAYER_1]};
        stats.iTapNoteScores[PLAYER_1][TNS_GREAT] = iGreats;
        stats.iTapNoteScores[PLAYER_1][TNS_PERFECT] = 100 - iGreats;
        stats.iPossibleDancePoints[PLAYER_1] = 200;
        // Each Great costs one of the 200 points: nine Greats leave 191.
        stats.iActualDancePoints[PLAYER_1] = 200 - iGreats;
        stats.iScore[PLAYER_1] = 5000;
    }

    static void CarryCombo(int iCarriedIn, int iLongest)
    {
        // Two entries go into the combo list, first the count brought in from before the stage and
        // then the longest one reached in it.
        g_CurStageStats.iCurCombo[PLAYER_1] = iCarriedIn;
        g_CurStageStats.UpdateComboList(PLAYER_1, 0, true);
        g_CurStageStats.iCurCombo[PLAYER_1] = iLongest;
        g_CurStageStats.UpdateComboList(PLAYER_1, 10, false);
    }
};

TEST_F(ScreenEvaluationTest, TheLastAwardEarnedIsKeptAndShownUntilABetterStage)
{
    PlayStage(9);
    // The mark of 2000 lies between the 1500 carried in and the 2100 reached, and it is the one
    // combo award expected.
    CarryCombo(1500, 2100);
    Open("ScreenEvaluationStage");
    EXPECT_THAT(GAMESTATE->m_LastDifficultyAwards[PLAYER_1], ElementsAre(AWARD_SINGLE_DIGIT_GREATS));
    EXPECT_THAT(GAMESTATE->m_LastComboAwards[PLAYER_1], ElementsAre(AWARD_PEAK_2000_COMBO));

    // Greats alone earn nothing for a full combo of Perfects, but a share of them does.
    PlayStage(85);
    Open("ScreenEvaluationStage");
    // 85 Greats in 100 steps pass the mark of 80 percent. The list holds this award alone, so it
    // has taken the place of the earlier one.
    EXPECT_THAT(GAMESTATE->m_LastDifficultyAwards[PLAYER_1], ElementsAre(AWARD_GREATS_80_PERCENT));

    PlayStage(50);
    // With a miss the stage earns nothing, and both lists must still hold what the stages before
    // it earned.
    g_CurStageStats.iTapNoteScores[PLAYER_1][TNS_MISS] = 1;
    Open("ScreenEvaluationStage");
    EXPECT_THAT(GAMESTATE->m_LastDifficultyAwards[PLAYER_1], ElementsAre(AWARD_GREATS_80_PERCENT));
    EXPECT_THAT(GAMESTATE->m_LastComboAwards[PLAYER_1], ElementsAre(AWARD_PEAK_2000_COMBO));
}

TEST_F(ScreenEvaluationTest, AStageWithoutAJudgedStepEarnsNoAward)
{
    // AutoPlay took every step, so none was judged: no miss, and no full combo either.
    PlayStage(0);
    // Clears the hundred Perfects that PlayStage has just entered, which would otherwise make a
    // full combo.
    g_CurStageStats.iTapNoteScores[PLAYER_1] = {};
    g_CurStageStats.iActualDancePoints[PLAYER_1] = 0;
    Open("ScreenEvaluationStage");
    EXPECT_THAT(GAMESTATE->m_LastDifficultyAwards[PLAYER_1], testing::IsEmpty());
    EXPECT_THAT(GAMESTATE->m_LastComboAwards[PLAYER_1], testing::IsEmpty());
}

TEST_F(ScreenEvaluationTest, AGradeBonusCountsUpIntoTheScoreOnScreen)
{
    PREFSMAN->m_iScoringType = 1;
    PlayStage(0);
    Open("ScreenEvaluationStage");
    // On opening, the bonus is still apart from the score, which shows as 5000 filled up with
    // spaces to nine characters.
    EXPECT_EQ(g_CurStageStats.iBonus[PLAYER_1], 10'000'000);
    EXPECT_THAT(GetTexts(), Contains("     5000"));

    // The count waits for a moment of real time, as the sounds do.
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    Run(5);
    // The bonus has moved over whole: 10,000,000 and 5,000 make 10,005,000, and nothing is left to
    // be added twice.
    EXPECT_EQ(g_CurStageStats.iBonus[PLAYER_1], 0);
    EXPECT_EQ(g_CurStageStats.iScore[PLAYER_1], 10'005'000);
    EXPECT_THAT(GetTexts(), Contains(" 10005000"));
}

TEST_F(ScreenEvaluationTest, ASequenceOfSoundsEndsWhereTheThemeStopsNamingThem)
{
    // Only sound 1 has a name. The screen must stop at number 2 with a warning, not go through two
    // thousand million numbers.
    AddMetrics("[ScreenEvaluationStage]\nNumSequenceSounds=2000000000\nSoundSeqName1=Common start\nSoundSeqTime1=0.5");
    PlayStage(0);
    Open("ScreenEvaluationStage");
    EXPECT_THAT(m_Root.GetWarnings(), testing::HasSubstr("NumSequenceSounds is 2000000000, but number 2 is missing"));
    EXPECT_EQ(GetTopName(), "ScreenEvaluationStage");
}

TEST_F(ScreenEvaluationTest, LeavingGoesOnOrEndsTheGameAsTheStageSays)
{
    // The stage index counts from zero, so of three stages 2 is the last. Passing stage 0 goes on
    // to 1, while passing stage 2 ends the game and leaves the index at 2. A failure leaves the
    // index alone, and in event mode it still goes on to the next screen.
    const struct
    {
        bool bEventMode, bFailed;
        int iStage; // of three
        const char* szNext;
        int iStageAfter;
    } CASES[] = {
        {false, false, 0, "ScreenNext", 1}, {false, false, 2, "ScreenEnd", 2}, {false, true, 0, "ScreenFailed", 0},
        {false, true, 3, "ScreenEnd", 3},   {true, true, 0, "ScreenNext", 0},
    };
    PREFSMAN->m_iNumArcadeStages = 3;
    for (const auto& [bEventMode, bFailed, iStage, szNext, iStageAfter] : CASES)
    {
        SCOPED_TRACE(FormatString("stage %d, %s", iStage, bFailed ? "failed" : "passed"));
        PREFSMAN->m_bEventMode = bEventMode;
        GAMESTATE->m_iStageIndex = iStage;
        // Cancelling before beginning gives each case a stage of its own, whatever was begun
        // before it.
        GAMESTATE->CancelStage();
        GAMESTATE->BeginStage();
        PlayStage(100);
        // Has to follow PlayStage, which resets the flag along with the other stats.
        g_CurStageStats.bFailed[PLAYER_1] = bFailed;
        Open("ScreenEvaluationStage");
        Press(MENU_BUTTON_START);
        Settle();
        EXPECT_EQ(GetTopName(), szNext);
        EXPECT_EQ(GAMESTATE->m_iStageIndex, iStageAfter);
    }
}
} // namespace
