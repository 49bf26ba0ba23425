/*
 * Checks how judgments change the bar, the battery and the tug meter under different preferences.
 * Most cases make a new meter, apply a few scores and compare the life with a worked figure. The
 * state they depend on is global, in PREFSMAN, GAMESTATE and g_CurStageStats, so options have to
 * be set before the meter is made or loaded.
 */
#include "core/PrefsManager.h"
#include "gameplay/CombinedLifeMeterTug.h"
#include "gameplay/LifeMeterBar.h"
#include "gameplay/LifeMeterBattery.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "song/Steps.h"
#include "support/TestStage.h"

#include <gtest/gtest.h>

namespace
{
constexpr float CLOSE = 1e-5f;

class LifeMeterTest : public testing::Test
{
protected:
    LifeMeterTest()
    {
        // The member stage is built before this body runs, so these values are set after its
        // setup. Without mercy a miss costs the plain 0.08.
        PREFSMAN->m_bMercifulDrain = false;
        PREFSMAN->m_fLifeDeltaPercentChangeMiss = -0.08f;
    }

    // Returns the signed change, so a loss is negative. Near an end of the bar it would be the
    // change that was applied, not the one asked for.
    static float ChangeBy(LifeMeter& meter, TapNoteScore score)
    {
        const float fBefore = meter.GetLife();
        meter.ChangeLife(score);
        return meter.GetLife() - fBefore;
    }

    TestStage stage;
};

TEST_F(LifeMeterTest, EachDrainTypeHasItsOwnStartAndChanges)
{
    const struct
    {
        DrainType drain;
        TapNoteScore score;
        float fLife;
    } cases[] = {{DRAIN_NORMAL, TNS_PERFECT, 0.508f}, {DRAIN_NORMAL, TNS_MISS, 0.42f},
                 {DRAIN_NO_RECOVER, TNS_GOOD, 1},     {DRAIN_NO_RECOVER, TNS_MISS, 0.92f},
                 {DRAIN_SUDDEN_DEATH, TNS_GREAT, 1},  {DRAIN_SUDDEN_DEATH, TNS_GOOD, 0}};
    // Normal drain starts at 0.5, so a miss leaves 0.5 - 0.08 = 0.42; the other two start full.
    // The case that empties the bar stands last, so the failure it records cannot reach a case
    // that expects none.
    for (const auto& [drain, score, fLife] : cases)
    {
        GAMESTATE->m_SongOptions.m_DrainType = drain;
        LifeMeterBar bar;
        bar.ChangeLife(score);
        EXPECT_NEAR(bar.GetLife(), fLife, CLOSE) << drain << " " << score;
        EXPECT_EQ(g_CurStageStats.bFailedEarlier[PLAYER_1], fLife == 0);
    }
}

TEST_F(LifeMeterTest, LossesGrowInARowShrinkWithMercyAndAreFixedWhenHot)
{
    PREFSMAN->m_iProgressiveLifebar = 2;
    LifeMeterBar bar;
    // Each further miss in a row costs 0.02 more. The three take 0.3 of the 0.5 at the start, so
    // the bar does not run empty and cut a loss short.
    for (float fLoss : {-0.08f, -0.1f, -0.12f})
        EXPECT_NEAR(ChangeBy(bar, TNS_MISS), fLoss, CLOSE);

    LifeMeterBar hot;
    // This fills the bar, and from full a loss is a fixed 0.1.
    hot.ChangeLife(1.0f);
    EXPECT_NEAR(ChangeBy(hot, TNS_BOO), -0.1f, CLOSE);

    PREFSMAN->m_bMercifulDrain = true;
    LifeMeterBar merciful;
    // At half life mercy takes a quarter off the loss, 0.06 in place of 0.08.
    EXPECT_NEAR(ChangeBy(merciful, TNS_MISS), -0.06f, CLOSE);
}

TEST_F(LifeMeterTest, RecoveryWaitsAfterAMissAndEndsWithFailure)
{
    PREFSMAN->m_iRegenComboAfterMiss = 3;
    LifeMeterBar bar;
    bar.ChangeLife(TNS_MISS);
    // After the miss the first two good steps restore nothing, and the third brings the usual
    // 0.008 again.
    for (float fGain : {0.0f, 0.0f, 0.008f})
        EXPECT_NEAR(ChangeBy(bar, TNS_PERFECT), fGain, CLOSE);

    g_CurStageStats.bFailed[PLAYER_1] = true;
    EXPECT_EQ(ChangeBy(bar, TNS_PERFECT), 0);
}

TEST_F(LifeMeterTest, ProgressMakesItHarsherButNeverDividesByZero)
{
    const std::pair<int, float> cases[] = {{2, 0.6f},   {3, 0.4f},   {4, 0.4f},  {5, 0.3f},
                                           {10, 0.12f}, {11, 0.08f}, {99, 0.04f}};
    for (const auto& [iLevel, fDifficulty] : cases)
    {
        LifeMeterBar bar;
        // The level scales what is gained: at level 5 a gain of 0.1 counts for 0.3 of itself and
        // the bar ends at 0.53. The factor must stay above zero however high the level goes.
        bar.UpdateCourseProgress(3, 4, iLevel);
        bar.ChangeLife(0.1f);
        EXPECT_NEAR(bar.GetLife(), 0.5f + 0.1f * fDifficulty, CLOSE) << iLevel;
    }
}

TEST_F(LifeMeterTest, TheBatteryRefillsBetweenSongsUntilItHasRunOut)
{
    Steps hard;
    hard.SetMeter(9);
    GAMESTATE->m_pCurSteps[PLAYER_1] = &hard;
    LifeMeterBattery battery;
    battery.Load(PLAYER_1);

    battery.ChangeLife(TNS_GREAT);
    battery.ChangeLife(TNS_GOOD);
    battery.ChangeLife(HNS_NG, TNS_PERFECT);
    battery.ChangeLifeForMine();
    // Only three of the four calls cost a life, as a Great is free. One life in four is left.
    EXPECT_EQ(battery.GetLife(), 0.25f);
    // The first song's end gives back half the battery, and the second is stopped at full.
    for (float fLife : {0.75f, 1.0f})
    {
        battery.OnSongEnded();
        EXPECT_EQ(battery.GetLife(), fLife);
    }

    for (int i = 0; i < 5; ++i)
        battery.ChangeLife(TNS_MISS);
    // Once the battery has run out, the end of a song must not revive it.
    battery.OnSongEnded();
    EXPECT_TRUE(battery.IsFailing());
    EXPECT_EQ(battery.GetLife(), 0);
    // hard is a local object, so the global pointer to it is cleared before it goes out of scope.
    GAMESTATE->m_pCurSteps[PLAYER_1] = nullptr;
}

// A modifier or a course may ask for no lives at all; the battery still runs out.
TEST_F(LifeMeterTest, ABatteryAskedForNoLivesFailsAtTheFirstMiss)
{
    GAMESTATE->m_SongOptions.FromString("battery,0 lives");
    LifeMeterBattery battery;
    battery.Load(PLAYER_1);
    battery.ChangeLife(TNS_PERFECT);
    EXPECT_FALSE(battery.IsFailing());
    battery.ChangeLife(TNS_MISS);
    EXPECT_TRUE(battery.IsFailing());
    EXPECT_EQ(battery.GetLife(), 0);
    GAMESTATE->m_SongOptions.Init();
}

TEST_F(LifeMeterTest, TheTugGoesEasyOnTheSideThatIsBehind)
{
    PREFSMAN->m_bMercifulDrain = true;
    PREFSMAN->m_fTugMeterPercentChangeMiss = -0.1f;
    CombinedLifeMeterTug tug;
    for (const auto& [pn, fPosition] : {std::pair(PLAYER_1, 0.164f), std::pair(PLAYER_2, 0.284f)})
    {
        // The position is reset for each side. Player 1 holds 0.2 of the meter and loses 0.036 of
        // the 0.1, player 2 holds 0.8 and loses 0.084; both fit 0.1 * (0.2 + 0.8 * share).
        GAMESTATE->m_fTugPosition = 0.2f;
        tug.ChangeLife(pn, TNS_MISS);
        EXPECT_NEAR(GAMESTATE->m_fTugPosition, fPosition, CLOSE);
    }
}
TEST_F(LifeMeterTest, StripsAndChambersBeyondWhatTheBarCanShowGiveWayOnce)
{
    const struct
    {
        const char* szMetrics;
        const char* szWarning;
    } CASES[] = {
        {"NumStrips=2000000000\nNumChambers=4",
         "LifeMeterBar::NumStrips is 2000000000, but only 1 to 200 make sense; 200 is used."},
        {"NumStrips=10\nNumChambers=10000000",
         "LifeMeterBar::NumChambers is 10000000, but only 1 to 200 make sense; 200 is used."},
        {"NumStrips=-3\nNumChambers=0", "LifeMeterBar::NumStrips is -3, but only 1 to 200 make sense; 1 is used."},
    };
    for (const auto& [szMetrics, szWarning] : CASES)
    {
        stage.game.theme.AddMetrics(std::string("[LifeMeterBar]\n") + szMetrics);
        const size_t iWarningsBefore = stage.root.GetWarnings().size();
        // Two bars are loaded with the same metrics, as in two songs running, and only the first
        // may give the warning.
        for (int iSong = 0; iSong < 2; ++iSong)
        {
            // Drawing such a bar once never came to an end.
            LifeMeterBar bar;
            bar.Load(PLAYER_1);
            bar.Update(0.1f);
            stage.display.DrawFrame([&] { bar.Draw(); });
        }
        // Only what was logged during this case is searched, so that a warning from an earlier one
        // cannot be taken for it.
        const std::string sWarnings = stage.root.GetWarnings().substr(iWarningsBefore);
        const size_t iFirst = sWarnings.find(szWarning);
        EXPECT_NE(iFirst, std::string::npos) << sWarnings;
        EXPECT_EQ(sWarnings.find(szWarning, iFirst + 1), std::string::npos) << sWarnings;
    }
}
} // namespace
