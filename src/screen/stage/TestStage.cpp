/*
 * Fills the global game state and stage statistics with invented play. MakeUpCurrentStage leaves
 * one finished stage in g_CurStageStats, and MakeUpRecords adds three stages to
 * g_vPlayedStageStats and files their records with the profile manager. Both pick a song first,
 * then join both sides, and only then build the statistics, which copy the style and play mode
 * from the game state.
 */
#include "screen/stage/TestStage.h"

#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/RandomGenerator.h"
#include "course/Course.h"
#include "profile/ProfileManager.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "rules/Style.h"
#include "song/Song.h"
#include "song/SongManager.h"

#include <cmath>

namespace
{
constexpr int STAGE_SECONDS = 100;
constexpr int NUM_STAGES = 3;
constexpr int RECORDS_PER_STAGE = 5;

// Draws just once: a song without charts counts as no song, and the result is then null.
Song* PickSong()
{
    SONGMAN->UpdateShuffled();
    Song* pSong = SONGMAN->GetRandomSong();
    if (pSong && !pSong->GetAllSteps().empty())
        return pSong;
    LOG->Warn("ScreenTestMode: there is no song to make up a stage with.");
    return nullptr;
}

void JoinBothSides()
{
    GAMESTATE->m_pCurStyle = GameManager::GameAndStringToStyle(GameManager::GetDefaultGame(), "versus");
    GAMESTATE->m_bSideJoined.fill(true);
    GAMESTATE->m_MasterPlayer = PLAYER_1;
    GAMESTATE->m_PlayMode = PLAY_MODE_REGULAR;
}

// Needs the style and mode that JoinBothSides sets. Both players get the song's first chart, in
// the game state as well as in the statistics, and AddRecords relies on there being one song and
// one chart for each player.
StageStats BeginStageOf(Song* pSong)
{
    StageStats stats;
    stats.playMode = GAMESTATE->m_PlayMode;
    stats.pStyle = GAMESTATE->m_pCurStyle;
    stats.vpSongs = {pSong};
    GAMESTATE->m_pCurSteps.fill(pSong->GetAllSteps().front());
    stats.vpSteps.fill({pSong->GetAllSteps().front()});
    return stats;
}

void MakeUpPlay(StageStats& stats, PlayerNumber pn)
{
    for (int iSecond = 0; iSecond < STAGE_SECONDS; ++iSecond)
    {
        // Life climbs by 0.04 a second and wraps at 1: second 17 gives 0.98 and second 18 gives
        // 0.02. Player 2 gets the mirror image, so 0.02 and then 0.98, which keeps the two graphs
        // apart.
        const float fLife = std::fmod(0.3f + 0.04f * iSecond, 1.0f);
        stats.SetLifeRecordAt(pn, pn == PLAYER_1 ? fLife : 1 - fLife, iSecond);
    }

    stats.iPossibleDancePoints[pn] = pn == PLAYER_1 ? 2 : 1;
    // Both bounds can come up, so player 1 ends with 0, 1 or 2 of 2 points, and player 2 with 0 or
    // 1 of 1.
    stats.iActualDancePoints[pn] = RandomInt(0, stats.iPossibleDancePoints[pn]);

    // The current combo must be set before UpdateComboList, which enters it for the given second.
    const auto ReachCombo = [&](int iSecond, int iCombo)
    {
        stats.iCurCombo[pn] = iCombo;
        stats.UpdateComboList(pn, iSecond, false);
    };
    ReachCombo(0, 0);
    ReachCombo(1, 1);
    ReachCombo(25, 50);
    ReachCombo(STAGE_SECONDS, 250);
    // Long enough, at times, for a combo award.
    if (RandomInt(0, 1) == 1)
        ReachCombo(110, RandomInt(0, 10999));

    for (TapNoteScore tns : EnumRange(TNS_GREAT, NUM_TAP_NOTE_SCORES))
        stats.iTapNoteScores[pn][tns] = RandomInt(0, 2);
}

void AddRecords(const StageStats& stats, PlayerNumber pn)
{
    HighScore record;
    record.grade = GRADE_TIER03;
    record.fPercentDP = stats.GetPercentDancePoints(pn);
    record.iScore = stats.iScore[pn];

    int iPersonalPlace = -1;
    int iMachinePlace = -1;
    // The same record is added five times to one chart's list. The two places are results that the
    // calls insist on returning; nothing here reads them.
    for (int i = 0; i < RECORDS_PER_STAGE; ++i)
        PROFILEMAN->AddStepsScore(stats.vpSongs[0], stats.vpSteps[pn][0], pn, record, iPersonalPlace, iMachinePlace);
    PROFILEMAN->AddCategoryScore(stats.pStyle->m_StepsType, RANKING_A, pn, record, iPersonalPlace, iMachinePlace);
}

void MakeUpCurrentStage()
{
    Song* pSong = PickSong();
    // Leaving before the first assignment is what keeps the game state untouched when there is no
    // song.
    if (!pSong)
        return;

    JoinBothSides();
    GAMESTATE->m_iStageIndex = 0;
    GAMESTATE->m_pCurSong = pSong;
    GAMESTATE->m_pCurCourse = SONGMAN->GetRandomCourse();
    g_CurStageStats = BeginStageOf(pSong);
    g_vPlayedStageStats.clear();

    for (PlayerNumber pn : ALL_PLAYERS)
    {
        PROFILEMAN->LoadFirstAvailableProfile(pn);
        // A trail can only come from a course, so without one the current trails stay as they
        // were.
        if (GAMESTATE->m_pCurCourse)
            GAMESTATE->m_pCurTrail[pn] = GAMESTATE->m_pCurCourse->GetTrail(GAMESTATE->m_pCurStyle->m_StepsType);
        GAMESTATE->m_PlayerOptions[pn].m_fScrollSpeed = 2;
        GAMESTATE->m_PlayerOptions[pn].ChooseRandomModifiers();
        MakeUpPlay(g_CurStageStats, pn);
    }
}

void MakeUpRecords()
{
    Song* pSong = PickSong();
    if (!pSong)
        return;

    JoinBothSides();
    StageStats stats = BeginStageOf(pSong);
    stats.iScore.fill(100);
    stats.iPossibleDancePoints.fill(1000);
    // 985 of 1000 points stand for 98.5 percent, the same for both players.
    stats.iActualDancePoints.fill(985);
    for (int i = 0; i < NUM_STAGES; ++i)
    {
        for (PlayerNumber pn : ALL_PLAYERS)
            AddRecords(stats, pn);
        // The three stages are copies of one another, with the same song, charts and scores.
        g_vPlayedStageStats.push_back(stats);
    }
}
} // namespace

const CStdStr& WithTestStage(const CStdStr& sScreen)
{
    if (PREFSMAN->m_bScreenTestMode)
        MakeUpCurrentStage();
    return sScreen;
}

const CStdStr& WithTestRecords(const CStdStr& sScreen)
{
    if (PREFSMAN->m_bScreenTestMode)
        MakeUpRecords();
    return sScreen;
}
