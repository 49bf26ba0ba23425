/*
 * Checks what StageStats works out from its counts: grades, full combos, percentages, the life
 * record and the combo list. The tests write into the global record directly instead of playing a
 * chart, so each one shows which fields a result depends on. The last test adds the record twice
 * to a separate StageStats to stand for two stages.
 */
#include "rules/RulesFixture.h"

using testing::ElementsAre;
using testing::FieldsAre;
using StageStatsTest = RulesFixture;

TEST_F(StageStatsTest, GradesFollowTheWeightsExceptAtTheTop)
{
    game.Start();
    // A single Perfect costs the first tier and a single Great the second. The two rows of Goods
    // lie on either side of a limit: 16 still reach the third tier and 17 don't.
    const struct
    {
        TapNoteScore other;
        int iCount; // of 100; the rest are Marvelous
        Grade grade;
    } CASES[] = {
        {TNS_PERFECT, 0, GRADE_TIER01},  {TNS_PERFECT, 1, GRADE_TIER02}, {TNS_GREAT, 1, GRADE_TIER03},
        {TNS_HIT_MINE, 1, GRADE_TIER03}, {TNS_GOOD, 16, GRADE_TIER03},   {TNS_GOOD, 17, GRADE_TIER04},
        {TNS_BOO, 12, GRADE_TIER05},     {TNS_MISS, 9, GRADE_TIER06},    {TNS_MISS, 100, GRADE_TIER07},
    };
    for (const auto& [other, iCount, grade] : CASES)
    {
        // Without a fresh record the count for the previous case's judgement would stay in and
        // lower the next grade.
        stats = StageStats();
        stats.iTapNoteScores[PLAYER_1][TNS_MARVELOUS] = 100 - iCount;
        stats.iTapNoteScores[PLAYER_1][other] = iCount;
        EXPECT_EQ(stats.GetGrade(PLAYER_1), grade) << iCount << " " << TapNoteScoreToString(other);
    }
}

TEST_F(StageStatsTest, AMineLeavesAFullComboButADroppedHoldDoesNot)
{
    stats.iTapNoteScores[PLAYER_1][TNS_GREAT] = 1;
    stats.iTapNoteScores[PLAYER_1][TNS_HIT_MINE] = 1;
    EXPECT_TRUE(stats.OneOfScore(PLAYER_1, TNS_GREAT));
    EXPECT_FALSE(stats.FullComboOfScore(PLAYER_1, TNS_PERFECT));
    stats.iHoldNoteScores[PLAYER_1][HNS_NG] = 1;
    EXPECT_FALSE(stats.FullComboOfScore(PLAYER_1, TNS_GREAT));
}

TEST_F(StageStatsTest, WhatNobodyWasScoredOnIsNotAchieved)
{
    // 4 rows stepped on, and then AutoPlay played the other 12.
    game.Start();
    stats.iTapNoteScores[PLAYER_1][TNS_MARVELOUS] = 4;
    stats.iTapNoteScores[PLAYER_1][TNS_NONE] = 12;
    // The 12 unscored rows still count towards what was possible, so four Marvelous ones out of 16
    // can't earn a high grade.
    EXPECT_EQ(stats.GetGrade(PLAYER_1), GRADE_TIER07);
    for (TapNoteScore tns : {TNS_GREAT, TNS_PERFECT, TNS_MARVELOUS})
        EXPECT_FALSE(stats.FullComboOfScore(PLAYER_1, tns)) << TapNoteScoreToString(tns);
    EXPECT_EQ(stats.GetPercentageOfTaps(PLAYER_1, TNS_MARVELOUS), 0.25f);

    // Or only a hold.
    stats.iTapNoteScores[PLAYER_1][TNS_NONE] = 0;
    stats.iHoldNoteScores[PLAYER_1][HNS_NONE] = 1;
    // The four taps give 8 points, and the unscored hold adds 4 to the possible total but nothing
    // to the actual one.
    EXPECT_EQ(stats.GetGrade(PLAYER_1), GRADE_TIER05) << "8 of 12";
    EXPECT_FALSE(stats.FullComboOfScore(PLAYER_1, TNS_GREAT));
}

TEST_F(StageStatsTest, AnEmptyRecordReadsAsZero)
{
    game.Start();
    EXPECT_EQ(stats.GetAverageMeter(PLAYER_1), 0);
    EXPECT_EQ(stats.GetPercentageOfTaps(PLAYER_1, TNS_GREAT), 0);
    EXPECT_THAT(stats.GetLifeRecord(PLAYER_1, 2), ElementsAre(0, 0));
    EXPECT_EQ(GAMESTATE->GetFinalEvalStats().radarActual[PLAYER_1][RADAR_AIR], 0);
}

TEST_F(StageStatsTest, TheLifeRecordStoresChangesAndInterpolates)
{
    stats.SetLifeRecordAt(PLAYER_1, 0.1f, -1);
    stats.SetLifeRecordAt(PLAYER_1, 0.5f, 2);
    stats.SetLifeRecordAt(PLAYER_1, 0.5f, 3);
    stats.SetLifeRecordAt(PLAYER_1, 1, 6);
    stats.SetLifeRecordAt(PLAYER_1, 1, 10);
    // Five calls leave two entries: the one before second 0 is dropped, and so are the two that
    // repeat the value already in force.
    EXPECT_EQ(stats.fLifeRecord[PLAYER_1].size(), 2u);
    EXPECT_EQ(stats.GetLifeRecordAt(PLAYER_1, 6), 0.5f);
    // The 0.75 isn't stored anywhere; it lies halfway between the entries 0.5 and 1.
    EXPECT_THAT(stats.GetLifeRecord(PLAYER_1, 4), ElementsAre(0.5f, 0.75f, 1, 1));
}

TEST_F(StageStatsTest, CombosAreListedAndJoinedAcrossStages)
{
    ChooseSong(1);
    stats.vpSongs = {GAMESTATE->m_pCurSong};
    const auto Report = [&](int iCombo, float fSecond, bool bRollover = false)
    {
        stats.iCurCombo[PLAYER_1] = iCombo;
        stats.UpdateComboList(PLAYER_1, fSecond, bRollover);
    };
    Report(20, 0, true);
    Report(21, 0);
    Report(0, 4);
    Report(1, 5);
    Report(2, 8);
    // The fields are start, length, count and the part carried in. The first combo arrives with 20
    // and grows to 21; the report of 0 ends it, so the next one starts at second 5 and lasts until
    // 8.
    EXPECT_THAT(stats.ComboList[PLAYER_1], ElementsAre(FieldsAre(0, 0, 21, 20), FieldsAre(5, 3, 2, 0)));

    StageStats sum;
    sum.AddStats(stats);
    sum.AddStats(stats);
    // The first stage ends in a combo of 2 and the second opens with one of 21, so they join to
    // 23. The second stage's last combo moves from second 5 to 5 + 8 = 13.
    EXPECT_THAT(sum.ComboList[PLAYER_1],
                ElementsAre(FieldsAre(0, 0, 21, 20), FieldsAre(5, 3, 23, 0), FieldsAre(13, 3, 2, 0)));
    EXPECT_EQ(sum.GetMaxCombo(PLAYER_1).cnt, 23);
}
