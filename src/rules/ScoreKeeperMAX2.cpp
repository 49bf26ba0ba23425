/*
 * Turns one player's judgments into results in g_CurStageStats. The constructor fixes the possible
 * dance points for the whole stage; OnNextSong must then run before a song's judgments, because it
 * sets the points and step count that AddScore shares out. A row updates dance points, counts,
 * combo and score in that order, then the perfect run and the server. The score is read back from
 * the stats at each step, while its rounding remainder stays in this object.
 */
#include "rules/ScoreKeeperMAX2.h"

#include "core/Assert.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "network/NetworkSyncManager.h"
#include "notes/NoteData.h"
#include "notes/NoteDataUtil.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "rules/Style.h"
#include "screen/ScreenManager.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace
{
constexpr int64_t COURSE_POINTS = 100'000'000;
constexpr int64_t MAX2_POINTS_PER_FOOT = 10'000'000;
constexpr int64_t FIFTH_POINTS_PER_FOOT = 5'000'000;
constexpr int MAX_SCORED_METER = 10;
constexpr int SONGS_IN_A_LONG_COURSE = 10;
constexpr int BEST_STEP_VALUE = 10;
constexpr int PERFECT_RUN_LENGTH = 250;

constexpr int64_t SumUpTo(int64_t n)
{
    return n * (n + 1) / 2;
}

int Saturate(int64_t i)
{
    return static_cast<int>(std::min<int64_t>(i, std::numeric_limits<int>::max()));
}

// Later songs are worth more, except in a long course.
int64_t GetPointsForCourseSong(int iIndex, int iNumSongs)
{
    // The division drops a remainder, which TakeLeftOverPoints makes up at the end: three songs
    // get 16,666,666, 33,333,333 and 50,000,000, which is 1 short.
    if (iNumSongs >= SONGS_IN_A_LONG_COURSE)
        return COURSE_POINTS / iNumSongs;
    return (iIndex + 1) * COURSE_POINTS / SumUpTo(iNumSongs);
}

int64_t GetPointsForSong(const Song* pSong, const Steps* pSteps)
{
    // A meter of 12 counts as 10. At meter 9 and one stage, a song is worth 90,000,000 under MAX2
    // scoring and 50,000,000 otherwise.
    const int iFeet = std::clamp(pSteps->GetMeter(), 1, MAX_SCORED_METER) * SongManager::GetNumStagesForSong(pSong);
    return PREFSMAN->m_iScoringType == SCORING_MAX2 ? iFeet * MAX2_POINTS_PER_FOOT
                                                    : (iFeet + 1) * FIFTH_POINTS_PER_FOOT;
}

int GetStepValue(TapNoteScore score)
{
    switch (score)
    {
    case TNS_MARVELOUS: return BEST_STEP_VALUE;
    // While Marvelous is hidden, Perfect must earn the full value, or a flawless play would miss
    // the song's total.
    case TNS_PERFECT: return GAMESTATE->ShowMarvelous() ? 9 : BEST_STEP_VALUE;
    case TNS_GREAT: return 5;
    default: return 0;
    }
}

void ReportToServer(PlayerNumber pn, int iStepCode)
{
    NSMAN->ReportScore(pn, iStepCode, g_CurStageStats.iScore[pn], g_CurStageStats.iCurCombo[pn]);
}
} // namespace

ScoreKeeperMAX2::ScoreKeeperMAX2(const std::vector<Song*>& apSongs, const std::vector<Steps*>& apSteps,
                                 const std::vector<AttackArray>& asModifiers, PlayerNumber pn)
    : ScoreKeeper(pn), m_apSteps(apSteps)
{
    ASSERT(apSongs.size() == apSteps.size());
    ASSERT(apSongs.size() == asModifiers.size());

    int iPossibleDancePoints = 0;
    for (std::size_t i = 0; i < apSongs.size(); ++i)
        iPossibleDancePoints += GetPossibleDancePointsOfSong(*apSongs[i], *apSteps[i], asModifiers[i]);
    g_CurStageStats.iPossibleDancePoints[pn] = iPossibleDancePoints;

    if (PREFSMAN->m_iScoringType == SCORING_MAX2)
        return;
    // From here on it is the other scoring type, which rounds the score and, outside courses, adds
    // a combo bonus. A Perfect that brings the combo to 11 adds 55 * 11 = 605 to iBonus.
    m_iRoundTo = 5;
    if (!GAMESTATE->IsCourseMode())
    {
        m_iBonusPerScore[TNS_GREAT] = 33;
        m_iBonusPerScore[TNS_PERFECT] = 55;
        m_iBonusPerScore[TNS_MARVELOUS] = 55;
    }
}

// A player's modifiers may add to what is possible, but removing notes doesn't make a full score easier to reach.
int ScoreKeeperMAX2::GetPossibleDancePointsOfSong(const Song& song, const Steps& steps,
                                                  const AttackArray& modifiers) const
{
    const Style& style = *GAMESTATE->GetCurrentStyle();
    NoteData chart;
    steps.GetNoteData(chart);
    NoteData notes;
    style.GetTransformedNoteDataForStyle(m_PlayerNumber, chart, notes);

    RadarValues asWritten;
    // Attacks go in before the first measurement, the player's own modifiers after it. If the
    // player removes holds, asWritten still has them and sets the maximum.
    NoteDataUtil::TransformNoteDataFromAttacks(notes, modifiers, style.m_StepsType, &song);
    NoteDataUtil::GetRadarValues(notes, song.m_fMusicLengthSeconds, asWritten);

    RadarValues asPlayed;
    NoteDataUtil::TransformNoteData(notes, GAMESTATE->m_PlayerOptions[m_PlayerNumber], style.m_StepsType);
    NoteDataUtil::GetRadarValues(notes, song.m_fMusicLengthSeconds, asPlayed);

    return GetPossibleDancePoints(asWritten, asPlayed);
}

void ScoreKeeperMAX2::OnNextSong(int iSongIndexInCourse, const Steps* pSteps, const NoteData* pNoteData)
{
    if (GAMESTATE->IsCourseMode())
    {
        const int numSongsInCourse = static_cast<int>(m_apSteps.size());
        ASSERT(numSongsInCourse != 0);
        // In a course of five, index 5 starts the second lap and clears the running total; index 7
        // is that lap's third song.
        const int iIndex = iSongIndexInCourse % numSongsInCourse;
        if (iIndex == 0)
            m_iMaxScoreSoFar = 0;
        m_bIsLastSongInCourse = iIndex + 1 == numSongsInCourse;
        m_iMaxPossiblePoints = GetPointsForCourseSong(iIndex, numSongsInCourse);
    }
    else
    {
        m_iMaxPossiblePoints = GetPointsForSong(GAMESTATE->m_pCurSong, pSteps);
    }
    ASSERT(m_iMaxPossiblePoints >= 0);

    m_iMaxScoreSoFar += m_iMaxPossiblePoints;
    m_iPointBonus = m_iMaxPossiblePoints;
    // A hold counts twice, as the row of its head and as the hold itself, because each can bring
    // its own call to AddScore. 100 rows and 10 holds make 110 steps.
    m_iNumTapsAndHolds = pNoteData->GetNumHoldNotes() + pNoteData->GetNumRowsWithTapOrHoldHead();
    m_iTapNotesHit = 0;
}

void ScoreKeeperMAX2::HandleTapScore(TapNoteScore score)
{
    if (score != TNS_HIT_MINE)
        return;
    AddDancePoints(TapNoteScoreToDancePoints(score));
    ++g_CurStageStats.iTapNoteScores[m_PlayerNumber][score];
}

void ScoreKeeperMAX2::HandleTapRowScore(TapNoteScore scoreOfLastTap, int iNumTapsInRow)
{
    ASSERT(iNumTapsInRow >= 1);
    AddDancePoints(TapNoteScoreToDancePoints(scoreOfLastTap));
    ++g_CurStageStats.iTapNoteScores[m_PlayerNumber][scoreOfLastTap];
    // The combo has to grow before AddScore, which multiplies the bonus by it.
    ExtendCombo(scoreOfLastTap, iNumTapsInRow);
    AddScore(scoreOfLastTap);

    if (PREFSMAN->m_bAutoPlay && !GAMESTATE->m_bDemonstration)
    {
        m_iNumPerfectsInARow = 0;
        return;
    }
    CountPerfectRun(scoreOfLastTap, iNumTapsInRow);
    ReportToServer(m_PlayerNumber, scoreOfLastTap);
}

// A dropped hold doesn't reach AddScore, so m_iTapNotesHit lags behind: later steps earn less, and
// in a chart without added notes the left-over points are out of reach.
void ScoreKeeperMAX2::HandleHoldScore(HoldNoteScore holdScore, TapNoteScore /*headScore*/)
{
    AddDancePoints(HoldNoteScoreToDancePoints(holdScore));
    ++g_CurStageStats.iHoldNoteScores[m_PlayerNumber][holdScore];
    if (holdScore == HNS_OK)
        AddScore(TNS_MARVELOUS);
    ReportToServer(m_PlayerNumber, NET_HOLD_STEP_BASE + holdScore);
}

void ScoreKeeperMAX2::AddDancePoints(int iPoints) const
{
    // Death freezes the dance points, losses included, while the judgment counts go on.
    if (GAMESTATE->m_HealthState[m_PlayerNumber] != DEAD)
        g_CurStageStats.iActualDancePoints[m_PlayerNumber] += iPoints;
}

void ScoreKeeperMAX2::ExtendCombo(TapNoteScore score, int iNumTapsInRow) const
{
    const bool bOni = GAMESTATE->m_PlayMode == PLAY_MODE_ONI;
    const bool bCountEachTap = !bOni && PREFSMAN->m_iScoringType == SCORING_MAX2;
    // Relies on the judgments being ordered from worst to best. A jump adds 2 under MAX2 scoring
    // outside Oni, otherwise 1.
    if (score >= (bOni ? TNS_PERFECT : TNS_GREAT))
        g_CurStageStats.iCurCombo[m_PlayerNumber] += bCountEachTap ? iNumTapsInRow : 1;
}

void ScoreKeeperMAX2::CountPerfectRun(TapNoteScore score, int iNumTapsInRow)
{
    // A jump can step over the mark, from 249 to 251, so the crossing is tested, not equality.
    // This also limits the reward to once a run.
    const bool bWasShort = m_iNumPerfectsInARow < PERFECT_RUN_LENGTH;
    m_iNumPerfectsInARow = score >= TNS_PERFECT ? m_iNumPerfectsInARow + iNumTapsInRow : 0;
    if (bWasShort && m_iNumPerfectsInARow >= PERFECT_RUN_LENGTH && !GAMESTATE->m_bDemonstration)
    {
        if (SCREENMAN)
            SCREENMAN->PostMessageToTopScreen(MSG_PerfectRun);
        PROFILEMAN->IncrementToastiesCount(m_PlayerNumber);
    }
}

void ScoreKeeperMAX2::AddScore(TapNoteScore score)
{
    StageStats& ss = g_CurStageStats;
    const PlayerNumber pn = m_PlayerNumber;
    const int iStepValue = GetStepValue(score);
    int64_t iScore = ss.iScore[pn];
    // Counted first, since the count is this step's weight: the first step needs 1, not 0.
    ++m_iTapNotesHit;

    if (!ss.bFailedEarlier[pn])
    {
        iScore += GetPointsForCurrentStep(iStepValue);
        ss.iBonus[pn] = Saturate(ss.iBonus[pn] + int64_t{m_iBonusPerScore[score]} * ss.iCurCombo[pn]);
    }
    else if (iStepValue > 0)
    {
        // A player who has failed gets token points, to the nearest five.
        iScore = (iScore + iStepValue + 2) / 5 * 5;
    }

    // Takes off the most this step could earn, whatever it did earn, so that only rounding losses
    // are left at the end and poor judgments are not refunded.
    m_iPointBonus -= GetPointsForCurrentStep(BEST_STEP_VALUE);
    if (m_iTapNotesHit == m_iNumTapsAndHolds && score >= TNS_PERFECT)
        iScore += TakeLeftOverPoints();
    StoreScore(iScore);
}

int64_t ScoreKeeperMAX2::GetPointsForCurrentStep(int iStepValue) const
{
    // An attack can put notes into a chart that began with none.
    if (m_iNumTapsAndHolds == 0)
        return 0;
    // For 4 steps and 90,000,000 points, the best judgments earn 9, 18, 27 and 36 million; a Great
    // on the second step earns 9 million.
    return iStepValue * (m_iMaxPossiblePoints / BEST_STEP_VALUE) * m_iTapNotesHit / SumUpTo(m_iNumTapsAndHolds);
}

// What the integer divisions have dropped from the song's points and, at its end, from the course's.
int64_t ScoreKeeperMAX2::TakeLeftOverPoints()
{
    int64_t iPoints = g_CurStageStats.bFailedEarlier[m_PlayerNumber] ? 0 : m_iPointBonus;
    // OnNextSong has already added this song to m_iMaxScoreSoFar, so the difference is just what
    // GetPointsForCourseSong dropped.
    if (m_bIsLastSongInCourse)
    {
        iPoints += COURSE_POINTS - m_iMaxScoreSoFar;
        m_iMaxScoreSoFar = 0;
    }
    return iPoints;
}

void ScoreKeeperMAX2::StoreScore(int64_t iScore)
{
    ASSERT(iScore >= 0);
    // iScore builds on the rounded score, so the part held back last time goes in first. Rounding
    // to 5, a stored 100 with 3 held back and 14 new points make 117: 115 is stored and 2 held
    // back.
    iScore += m_iScoreRemainder;
    m_iScoreRemainder = static_cast<int>(iScore % m_iRoundTo);

    int& iStoredScore = g_CurStageStats.iScore[m_PlayerNumber];
    iStoredScore = std::max(iStoredScore, Saturate(iScore - m_iScoreRemainder));
    std::printf("score: %i\n", iStoredScore);
}

int ScoreKeeperMAX2::TapNoteScoreToDancePoints(TapNoteScore score)
{
    // This applies to the possible points too, which are reckoned in Marvelous steps, so all
    // Perfects can still reach the maximum.
    if (score == TNS_MARVELOUS && !GAMESTATE->ShowMarvelous())
        score = TNS_PERFECT;

    switch (score)
    {
    case TNS_NONE:
    case TNS_HIT_MINE: return 0;
    case TNS_MISS: return PREFSMAN->m_iPercentScoreWeightMiss;
    case TNS_BOO: return PREFSMAN->m_iPercentScoreWeightBoo;
    case TNS_GOOD: return PREFSMAN->m_iPercentScoreWeightGood;
    case TNS_GREAT: return PREFSMAN->m_iPercentScoreWeightGreat;
    case TNS_PERFECT: return PREFSMAN->m_iPercentScoreWeightPerfect;
    case TNS_MARVELOUS: return PREFSMAN->m_iPercentScoreWeightMarvelous;
    default: FAIL_M(FormatString("%i", score));
    }
}

int ScoreKeeperMAX2::HoldNoteScoreToDancePoints(HoldNoteScore score)
{
    switch (score)
    {
    case HNS_NONE: return 0;
    case HNS_NG: return PREFSMAN->m_iPercentScoreWeightNG;
    case HNS_OK: return PREFSMAN->m_iPercentScoreWeightOK;
    default: FAIL_M(FormatString("%i", score));
    }
}

int ScoreKeeperMAX2::GetPossibleDancePoints(const RadarValues& radar)
{
    return TruncateToInt(radar[RADAR_HOLDS]) * HoldNoteScoreToDancePoints(HNS_OK) +
           TruncateToInt(radar[RADAR_TAPS]) * TapNoteScoreToDancePoints(TNS_MARVELOUS);
}

int ScoreKeeperMAX2::GetPossibleDancePoints(const RadarValues& radar, const RadarValues& otherRadar)
{
    return std::max(GetPossibleDancePoints(radar), GetPossibleDancePoints(otherRadar));
}
