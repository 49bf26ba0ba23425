// The grades, records and awards that a result earns.
#include "screen/stage/ScreenEvaluation.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "rules/Style.h"

#include <algorithm>
#include <climits>

namespace
{
constexpr int SCORING_5TH = 1;
// Indexed by Grade, the first entry being for the grade with the value 0. Grades from 7 on have no
// entry and earn no bonus.
constexpr std::array GRADE_BONUSES_5TH = {10'000'000, 10'000'000, 1'000'000, 100'000, 10'000, 1'000, 100};
constexpr int COMBO_PER_AWARD = 1000;

// Holds the time of the call, so a result is turned into a record once and kept in m_HighScore.
// The name is a marker of the player's side, and a player without a profile gets an empty
// sPlayerGuid.
HighScore MakeHighScore(const StageStats& stats, PlayerNumber pn)
{
    const Profile* pProfile = PROFILEMAN->GetProfile(pn);
    return {.sName = NAME_FILL_IN_MARKER[pn],
            .grade = stats.GetGrade(pn),
            .iScore = stats.iScore[pn],
            .fPercentDP = stats.GetPercentDancePoints(pn),
            .fSurviveSeconds = stats.fAliveSeconds[pn],
            .sModifiers = GAMESTATE->m_PlayerOptions[pn].GetString(),
            .dateTime = DateTime::GetNowDateTime(),
            .sPlayerGuid = pProfile ? pProfile->m_sGuid : CStdStr(),
            .sMachineGuid = PROFILEMAN->GetMachineProfile()->m_sGuid,
            .iProductID = PREFSMAN->m_iProductID,
            .iTapNoteScores = stats.iTapNoteScores[pn],
            .iHoldNoteScores = stats.iHoldNoteScores[pn],
            .radarValues = stats.radarActual[pn]};
}

// The one to show comes last.
void AppendEarnedAwards(const StageStats& stats, PlayerNumber pn, std::deque<PerDifficultyAward>& awards)
{
    // A fraction, where 1 means all taps. At 0.93 both the 80 and the 90 percent award are
    // appended, and the later one, 90, is shown. The order of the rows below is thus the order of
    // rank.
    const float fGreats = stats.GetPercentageOfTaps(pn, TNS_GREAT);
    const std::pair<PerDifficultyAward, bool> tests[] = {
        {AWARD_FULL_COMBO_GREATS, stats.FullComboOfScore(pn, TNS_GREAT)},
        {AWARD_SINGLE_DIGIT_GREATS, stats.SingleDigitsOfScore(pn, TNS_GREAT)},
        {AWARD_FULL_COMBO_PERFECTS, stats.FullComboOfScore(pn, TNS_PERFECT)},
        {AWARD_SINGLE_DIGIT_PERFECTS, stats.SingleDigitsOfScore(pn, TNS_PERFECT)},
        {AWARD_FULL_COMBO_MARVELOUSES, stats.FullComboOfScore(pn, TNS_MARVELOUS)},
        {AWARD_ONE_GREAT, stats.OneOfScore(pn, TNS_GREAT)},
        {AWARD_ONE_PERFECT, stats.OneOfScore(pn, TNS_PERFECT)},
        {AWARD_GREATS_80_PERCENT, fGreats >= 0.8f},
        {AWARD_GREATS_90_PERCENT, fGreats >= 0.9f},
        {AWARD_GREATS_100_PERCENT, fGreats >= 1},
    };
    for (const auto& [award, bEarned] : tests)
        if (bEarned)
            awards.push_back(award);
}
} // namespace

void ScreenEvaluation::AwardGrades()
{
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        // A side that isn't playing counts as failed, so m_EarnedGrade is set for both sides.
        const Grade grade = GAMESTATE->IsPlayerEnabled(pn) ? m_Stats.GetGrade(pn) : GRADE_FAILED;
        m_EarnedGrade[pn] = grade;
        if (PREFSMAN->m_iScoringType != SCORING_5TH || grade >= std::ssize(GRADE_BONUSES_5TH))
            continue;
        // m_Stats is an object of its own, so the bonus goes to it and to the global stats. The
        // old value is lowered before the addition to keep the sum within int: 2,147,000,000 is
        // first cut to 2,137,483,647, and adding 10,000,000 then gives exactly INT_MAX.
        for (int* piBonus : {&g_CurStageStats.iBonus[pn], &m_Stats.iBonus[pn]})
            *piBonus = std::min(*piBonus, INT_MAX - GRADE_BONUSES_5TH[grade]) + GRADE_BONUSES_5TH[grade];
    }
}

// The order matters: scores of all players are recorded first, then the machine places are looked
// up again, and awards come last. Calling it twice would enter the scores twice.
void ScreenEvaluation::CommitScores()
{
    if (GAMESTATE->IsBattleOrRave())
        return;
    // Gives both sides first places, so that the record graphics can be seen. It stands before the
    // test for saving, so it works with saving switched off too.
    if (PREFSMAN->m_bScreenTestMode)
        m_Honours.fill({.iPersonalPlace = 0, .iMachinePlace = 0});
    if (!GAMESTATE->m_SongOptions.m_bSaveScore)
        return;

    LOG->Trace("saving stats and high scores");
    for (PlayerNumber pn : HumanPlayers())
        if (!GAMESTATE->IsDisqualified(pn))
            RecordScore(pn);
    LOG->Trace("done saving stats and high scores");

    // The second player's record may have pushed the first's down.
    for (PlayerNumber pn : HumanPlayers())
        if (m_Honours[pn].iMachinePlace != NO_PLACE)
            m_Honours[pn].iMachinePlace = FindMachinePlace(pn);

    LOG->Trace("hand out awards");
    for (PlayerNumber pn : HumanPlayers())
    {
        // A player who was judged on no step (AutoPlay did them all) earned nothing to show beside that.
        if (m_Stats.GetTotalTaps(pn) == 0)
            continue;
        HandOutDifficultyAward(pn);
        HandOutComboAward(pn);
    }
    LOG->Trace("done handing out awards.");
}

void ScreenEvaluation::RecordScore(PlayerNumber pn)
{
    // Kept in the member because FindMachinePlace later searches the list for an equal record;
    // changing it in between would lose the place.
    const HighScore& hs = m_HighScore[pn] = MakeHighScore(m_Stats, pn);
    Honours& won = m_Honours[pn];

    // A course is ranked by how far the player got.
    if (m_Type == EvaluationType::course)
    {
        const Course* pCourse = GAMESTATE->m_pCurCourse;
        ASSERT(pCourse);
        PROFILEMAN->AddCourseScore(pCourse, GAMESTATE->m_pCurTrail[pn], pn, hs, won.iPersonalPlace, won.iMachinePlace);
    }
    else if (m_Stats.bFailed[pn])
    {
        // A failed stage or summary enters no list. Courses were dealt with above, so a failed
        // course run is still recorded.
        return;
    }
    else if (m_Type == EvaluationType::stage)
    {
        const Steps* pSteps = GAMESTATE->m_pCurSteps[pn];
        ASSERT(pSteps);
        PROFILEMAN->AddStepsScore(GAMESTATE->m_pCurSong, pSteps, pn, hs, won.iPersonalPlace, won.iMachinePlace);
    }
    else
    {
        const StepsType st = GAMESTATE->GetCurrentStyle()->m_StepsType;
        // A summary is ranked among games of similar average difficulty. The category is kept,
        // since FindMachinePlace must search the same list again.
        won.category = AverageMeterToRankingCategory(m_Stats.GetAverageMeter(pn));
        PROFILEMAN->AddCategoryScore(st, won.category, pn, hs, won.iPersonalPlace, won.iMachinePlace);
        PROFILEMAN->IncrementCategoryPlayCount(st, won.category, pn);
    }
}

// Returns the index of the player's record in the machine's list, or NO_PLACE if it isn't there.
// If the first player took place 0 and the second then did better, the first is now found at 1.
int ScreenEvaluation::FindMachinePlace(PlayerNumber pn) const
{
    const auto FindIn = [&](const HighScoreList& list)
    {
        const auto it = std::ranges::find(list.vHighScores, m_HighScore[pn]);
        return it == list.vHighScores.end() ? NO_PLACE : static_cast<int>(it - list.vHighScores.begin());
    };

    const Profile& machine = *PROFILEMAN->GetMachineProfile();
    if (m_Type == EvaluationType::stage)
        return FindIn(machine.GetStepsHighScoreList(GAMESTATE->m_pCurSong, GAMESTATE->m_pCurSteps[pn]));
    if (m_Type == EvaluationType::summary)
    {
        const RankingCategory rc = m_Honours[pn].category;
        const StepsType st = GAMESTATE->GetCurrentStyle()->m_StepsType;
        // No category was set if the summary was failed. Test mode can still lead here with a
        // place, which then becomes NO_PLACE.
        return rc == RANKING_INVALID ? NO_PLACE : FindIn(machine.GetCategoryHighScoreList(st, rc));
    }

    const Course* pCourse = GAMESTATE->m_pCurCourse;
    const Trail* pTrail = GAMESTATE->m_pCurTrail[pn];
    ASSERT(pCourse);
    ASSERT(pTrail);
    return FindIn(machine.GetCourseHighScoreList(pCourse, pTrail));
}

void ScreenEvaluation::HandOutDifficultyAward(PlayerNumber pn)
{
    LOG->Trace("per difficulty awards");
    std::deque<PerDifficultyAward>& awards = GAMESTATE->m_LastDifficultyAwards[pn];
    if (m_Type == EvaluationType::stage && !GAMESTATE->IsDisqualified(pn))
        AppendEarnedAwards(m_Stats, pn, awards);
    if (!awards.empty())
    {
        // The last entry is the one shown, and the list is cut down to it. The list lives in
        // GAMESTATE, so an award already in it is shown when this result adds none.
        m_Honours[pn].difficultyAward = awards.back();
        awards = {m_Honours[pn].difficultyAward};
    }
    LOG->Trace("done with per difficulty awards");
}

void ScreenEvaluation::HandOutComboAward(PlayerNumber pn)
{
    std::deque<PeakComboAward>& awards = GAMESTATE->m_LastComboAwards[pn];
    const int iCarriedIn = m_Stats.GetComboAtStartOfStage(pn);
    const int iLongest = m_Stats.GetMaxCombo(pn).cnt;
    for (PeakComboAward award : EnumRange(NUM_PEAK_COMBO_AWARDS))
    {
        const int iLevel = (award + 1) * COMBO_PER_AWARD;
        // Only levels reached during this result count. With 1500 carried in and a longest combo
        // of 3200, the levels 2000 and 3000 are crossed, but not 1000; the award for 3000 comes
        // last and is shown.
        const bool bCrossed = iCarriedIn < iLevel && iLevel <= iLongest;
        LOG->Trace("pca = %d, iLevel = %d, bCrossedLevel = %d", award, iLevel, bCrossed);
        if (bCrossed)
            awards.push_back(award);
    }
    if (!awards.empty())
        m_Honours[pn].comboAward = awards.back();
    LOG->Trace("done with per combo awards");
}
