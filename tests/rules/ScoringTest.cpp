/*
 * Plays judgements into a ScoreKeeperMAX2 and checks the score, combo, dance points and grade that
 * it leaves in the global stage record. A test calls ChooseSong first, then BeginStage, which
 * builds the keeper from the current song and chart, and then PlaySong once for each song or lap.
 * Changes to the chart or the scoring preferences therefore come before BeginStage, and changes to
 * the stage record after it.
 */
#include "profile/ProfileManager.h"
#include "rules/RulesFixture.h"
#include "rules/ScoreKeeperMAX2.h"

#include <climits>

using testing::ElementsAre;

class ScoringTest : public RulesFixture
{
protected:
    // The score keeper prints every score.
    ScoringTest() { testing::internal::CaptureStdout(); }
    ~ScoringTest() override { testing::internal::GetCapturedStdout(); }

    // The stage is the current song, so many times over.
    void BeginStage(PlayMode mode = PLAY_MODE_REGULAR, size_t iNumSongs = 1, const AttackArray& modifiers = {})
    {
        game.Start("single", mode);
        // The record is cleared before the keeper is built, because building it already fills in
        // the possible dance points.
        stats = StageStats();
        keeper.emplace(std::vector(iNumSongs, GAMESTATE->m_pCurSong),
                       std::vector(iNumSongs, GAMESTATE->m_pCurSteps[PLAYER_1]), std::vector(iNumSongs, modifiers),
                       PLAYER_1);
        iSongIndex = 0;
    }

    // Gives the score after each step.
    std::vector<int> PlaySong(const std::vector<TapNoteScore>& steps, int iTapsInRow = 1)
    {
        NoteData notes;
        GAMESTATE->m_pCurSteps[PLAYER_1]->GetNoteData(notes);
        keeper->OnNextSong(iSongIndex++, GAMESTATE->m_pCurSteps[PLAYER_1], &notes);

        std::vector<int> viScores;
        for (TapNoteScore tns : steps)
        {
            keeper->HandleTapRowScore(tns, iTapsInRow);
            viScores.push_back(stats.iScore[PLAYER_1]);
        }
        return viScores;
    }

    std::optional<ScoreKeeperMAX2> keeper;
    int iSongIndex = 0;
};

TEST_F(ScoringTest, Max2WeighsLaterStepsMoreAndCountsEveryTapOfAJump)
{
    ChooseSong(3);
    BeginStage();
    // The three steps weigh 1, 2 and 3 sixths of 50,000,000, and a Perfect earns nine tenths:
    // 8333333, then 15000000, then 25000000. The full shares round down to 49,999,999 in total,
    // and the last step makes up the 1.
    EXPECT_THAT(PlaySong({TNS_MARVELOUS, TNS_PERFECT, TNS_MARVELOUS}, 2), ElementsAre(8333333, 23333333, 48333334));
    EXPECT_EQ(stats.iCurCombo[PLAYER_1], 6);
    EXPECT_EQ(stats.iActualDancePoints[PLAYER_1], 11);
    EXPECT_EQ(stats.iPossibleDancePoints[PLAYER_1], 12);
    EXPECT_EQ(stats.GetGrade(PLAYER_1), GRADE_TIER02);

    PREFSMAN->m_iMarvelousTiming = 0;
    BeginStage();
    EXPECT_EQ(PlaySong({TNS_PERFECT, TNS_PERFECT, TNS_PERFECT}).back(), 50'000'000);
    EXPECT_EQ(stats.GetPercentDancePoints(PLAYER_1), 1);
}

TEST_F(ScoringTest, FifthKeepsMultiplesOfFiveAndPaysAComboBonus)
{
    // 30,000,000 points in 28 parts.
    PREFSMAN->m_iScoringType = SCORING_5TH;
    ChooseSong(7);
    BeginStage();
    // The running total is rounded down to a multiple of five: 1071428.57 gives 1071425, and twice
    // that 2142855. The Good adds nothing but leaves the combo at 3, which here counts rows and
    // not taps.
    EXPECT_THAT(PlaySong({TNS_MARVELOUS, TNS_GREAT, TNS_PERFECT, TNS_GOOD}, 2),
                ElementsAre(1071425, 2142855, 5035710, 5035710));
    EXPECT_EQ(stats.iCurCombo[PLAYER_1], 3);
    EXPECT_EQ(stats.iBonus[PLAYER_1], 55 + 33 * 2 + 55 * 3);
    EXPECT_EQ(stats.iActualDancePoints[PLAYER_1], 9);
    EXPECT_EQ(stats.GetGrade(PLAYER_1), GRADE_TIER05); // 5 of 8
}

TEST_F(ScoringTest, HoldsScoreAsStepsAndMinesOnlyCount)
{
    Steps* pSteps = ChooseSong(1, 15);
    NoteData notes;
    pSteps->GetNoteData(notes);
    notes.AddHoldNote({.iStartRow = ROWS_PER_BEAT, .iEndRow = 3 * ROWS_PER_BEAT, .iTrack = 1});
    pSteps->SetNoteData(notes);
    GAMESTATE->ApplyModifiers(PLAYER_1, "noholds");

    BeginStage();
    PlaySong({TNS_MARVELOUS, TNS_MARVELOUS});
    keeper->HandleTapScore(TNS_HIT_MINE);
    keeper->HandleHoldScore(HNS_OK, TNS_MARVELOUS);
    EXPECT_EQ(stats.iScore[PLAYER_1], 100'000'000);
    EXPECT_EQ(stats.iActualDancePoints[PLAYER_1], 11);
    EXPECT_EQ(stats.iPossibleDancePoints[PLAYER_1], 11) << "the player's own modifiers take nothing off";
    EXPECT_EQ(stats.iTapNoteScores[PLAYER_1][TNS_HIT_MINE], 1);

    BeginStage(PLAY_MODE_NONSTOP, 2, {Attack{.fStartSecond = 0, .fSecsRemaining = 100, .sModifiers = "noholds"}});
    // The hold becomes a plain tap, so each of the two songs is worth 2 * 4 points instead of 2 *
    // 4 + 3.
    EXPECT_EQ(stats.iPossibleDancePoints[PLAYER_1], 16) << "a course's do";
}

TEST_F(ScoringTest, AFailedPlayerGetsTokenPointsAndADeadOneNoDancePoints)
{
    ChooseSong(3);
    BeginStage();
    stats.bFailedEarlier[PLAYER_1] = true;
    GAMESTATE->m_HealthState[PLAYER_1] = DEAD;
    // Tokens don't grow with the step's position: 10 for a Perfect or Marvelous and 5 for a Great.
    EXPECT_THAT(PlaySong({TNS_PERFECT, TNS_GREAT, TNS_MARVELOUS}), ElementsAre(10, 15, 25));
    EXPECT_EQ(stats.iActualDancePoints[PLAYER_1], 0);
    EXPECT_EQ(stats.GetGrade(PLAYER_1), GRADE_FAILED);
}

TEST_F(ScoringTest, AFlawlessCourseIsWorthAHundredMillion)
{
    ChooseSong(1);
    BeginStage(PLAY_MODE_ONI, 4);
    // In Oni the four songs weigh 1, 2, 3 and 4 tenths of the total.
    for (int iExpected : {10'000'000, 30'000'000, 60'000'000, 100'000'000})
        EXPECT_EQ(PlaySong({TNS_MARVELOUS}, 2).back(), iExpected);
    EXPECT_EQ(stats.GetPercentDancePoints(PLAYER_1), 1);
    EXPECT_EQ(stats.GetGrade(PLAYER_1), GRADE_TIER01);
    PlaySong({TNS_GREAT});
    EXPECT_EQ(stats.iCurCombo[PLAYER_1], 4) << "in Oni a jump counts once and a Great not at all";

    BeginStage(PLAY_MODE_NONSTOP, 12);
    // Nonstop songs weigh the same. Twelve shares of 8333333 make 99,999,996, so the last song has
    // to add the remaining 4.
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(PlaySong({TNS_MARVELOUS}).back(), i < 12 ? i * 8333333 : 100'000'000);
}

TEST_F(ScoringTest, EndlessLapsAreScoredApartAndStopAtTheLargestScore)
{
    ChooseSong(1);
    BeginStage(PLAY_MODE_ENDLESS);
    PlaySong({TNS_MISS});
    PlaySong({TNS_MISS});
    EXPECT_EQ(PlaySong({TNS_MARVELOUS}).back(), 100'000'000);
    // With the lap before, 26 flawless laps would come to 2,600,000,000, more than an int holds,
    // so the score has to stop instead of wrapping round.
    for (int i = 0; i < 25; ++i)
        PlaySong({TNS_MARVELOUS});
    EXPECT_EQ(stats.iScore[PLAYER_1], INT_MAX);
}

TEST_F(ScoringTest, HugeAndEmptyChartsScoreSoundly)
{
    constexpr int MANY = 50'000;
    NoteData notes(4);
    for (int iRow = 0; iRow < MANY; ++iRow)
        notes.SetTapNote(0, iRow, TAP_TAP);
    ChooseSong(0)->SetNoteData(notes);
    BeginStage();
    // The weights 1 to 50,000 add up to 1,250,025,000, so one part is worth only 0.04 points, and
    // whole-number division would make it 0.
    EXPECT_EQ(PlaySong(std::vector(MANY, TNS_MARVELOUS)).back(), 50'000'000);
    EXPECT_EQ(PROFILEMAN->GetMachineProfile()->m_iNumToasties, 1);

    ChooseSong(0);
    BeginStage();
    EXPECT_THAT(PlaySong({TNS_MARVELOUS}), ElementsAre(0));
}
