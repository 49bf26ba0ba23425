/*
 * Records, adds up and grades the results of stages. During play, SetLifeRecordAt and
 * UpdateComboList write each player's timeline and widen its span; AddStats later lays one stage's
 * timeline behind another's and sums the counts. Grades aren't stored: GetGrade works them out
 * from the judgment counts and the current preferences each time. The free functions at the end
 * apply it to the current stage, the played ones and the whole game. Grades compare as numbers,
 * and the lower one is the better.
 */
#include "rules/StageStats.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "song/Steps.h"

#include <algorithm>
#include <cmath>
#include <numeric>

StageStats g_CurStageStats;
std::vector<StageStats> g_vPlayedStageStats;

namespace
{
constexpr float SAME_SECOND = 0.001f;
constexpr float SAME_LIFE = 0.001f;

// Divides the points earned by those that the best judgment would have earned for the same rows
// and holds. With weights of 2 for Marvelous and 1 for Great, three Marvelous and one Great give 7
// / 8 = 0.875.
float GetGradePercent(const StageStats& ss, PlayerNumber pn)
{
    const PrefsManager& prefs = *PREFSMAN;
    // Indexed by TapNoteScore, so the weights must stand in the enum's order, with the best
    // judgment last because Add takes back() as the possible weight. An unscored row earns 0 but
    // still counts as possible.
    const std::array<int, NUM_TAP_NOTE_SCORES> iTapWeights = {0,
                                                              prefs.m_iGradeWeightHitMine,
                                                              prefs.m_iGradeWeightMiss,
                                                              prefs.m_iGradeWeightBoo,
                                                              prefs.m_iGradeWeightGood,
                                                              prefs.m_iGradeWeightGreat,
                                                              prefs.m_iGradeWeightPerfect,
                                                              prefs.m_iGradeWeightMarvelous};
    const std::array<int, NUM_HOLD_NOTE_SCORES> iHoldWeights = {0, prefs.m_iGradeWeightNG, prefs.m_iGradeWeightOK};

    float fActual = 0;
    float fPossible = 0;
    const auto Add = [&](const auto& iCounts, const auto& iWeights)
    {
        for (std::size_t i = 0; i < iCounts.size(); ++i)
        {
            fActual += static_cast<float>(iCounts[i]) * iWeights[i];
            fPossible += static_cast<float>(iCounts[i]) * iWeights.back();
        }
    };
    Add(ss.iTapNoteScores[pn], iTapWeights);
    Add(ss.iHoldNoteScores[pn], iHoldWeights);

    LOG->Trace("GetGrade: Actual: %f, Possible: %f", fActual, fPossible);
    // Without any counted row or hold there is nothing to divide by.
    return fPossible == 0 ? 0 : fActual / fPossible;
}

// Tries the tiers from the best down and takes the first whose threshold is reached, so the
// thresholds must fall from tier to tier. A percentage below the last one is a fail.
Grade GetGradeForPercent(float fPercent)
{
    // A quotient that should equal a threshold can come out a hair below it in float.
    constexpr float ROUNDING_ALLOWANCE = 0.00001f;
    for (Grade tier : EnumRange(NUM_GRADE_TIERS))
    {
        if (fPercent >= PREFSMAN->m_fGradePercentTier[tier] - ROUNDING_ALLOWANCE)
            return tier;
    }
    return GRADE_FAILED;
}

// True if the judgment occurred, none was worse and no mine was hit. The count is tested because
// FullComboOfScore also holds for a better set: ten Marvelous alone pass it for TNS_PERFECT, but
// their worst judgment isn't Perfect.
bool WorstJudgmentIs(const StageStats& ss, PlayerNumber pn, TapNoteScore tns)
{
    return ss.iTapNoteScores[pn][tns] > 0 && ss.iTapNoteScores[pn][TNS_HIT_MINE] == 0 && ss.FullComboOfScore(pn, tns);
}

void AddCounts(StageStats& sum, const StageStats& other, PlayerNumber pn)
{
    // Each entry is a pointer to a per-player int member, so a counter of another type, such as
    // the float fSecondsBeforeFail, needs its own line below.
    for (const auto pCounter :
         {&StageStats::iPossibleDancePoints, &StageStats::iActualDancePoints, &StageStats::iCurCombo,
          &StageStats::iMaxCombo, &StageStats::iCurMissCombo, &StageStats::iScore, &StageStats::iSongsPassed,
          &StageStats::iSongsPlayed, &StageStats::iTotalError})
    {
        (sum.*pCounter)[pn] += (other.*pCounter)[pn];
    }
    for (TapNoteScore tns : EnumRange(NUM_TAP_NOTE_SCORES))
        sum.iTapNoteScores[pn][tns] += other.iTapNoteScores[pn][tns];
    for (HoldNoteScore hns : EnumRange(NUM_HOLD_NOTE_SCORES))
        sum.iHoldNoteScores[pn][hns] += other.iHoldNoteScores[pn][hns];

    sum.radarPossible[pn] += other.radarPossible[pn];
    sum.radarActual[pn] += other.radarActual[pn];
    sum.fSecondsBeforeFail[pn] += other.fSecondsBeforeFail[pn];
}

// Joins combos where one ends within SAME_SECOND of the next one's start. A combo of 80 over
// seconds 0 to 100 and one of 30 over 100 to 130 become one of 110 that lasts 130 seconds. The
// list must be in order of time, as only neighbours are compared.
void MergeAdjacentCombos(std::vector<StageStats::Combo_t>& combos)
{
    std::vector<StageStats::Combo_t> merged;
    for (const StageStats::Combo_t& combo : combos)
    {
        if (merged.empty() ||
            std::abs(merged.back().fStartSecond + merged.back().fSizeSeconds - combo.fStartSecond) > SAME_SECOND)
        {
            merged.push_back(combo);
            continue;
        }
        merged.back().fSizeSeconds += combo.fSizeSeconds;
        merged.back().cnt += combo.cnt;
    }
    combos = std::move(merged);
}

void AppendTimeline(StageStats& sum, const StageStats& other, PlayerNumber pn)
{
    // Must be taken before fLastSecond grows. If the sum ends at 100 and the other stage runs from
    // 0 to 90, its life at second 10 goes to 110, and the sum then ends at 190.
    const float fOffset = other.fFirstSecond[pn] + sum.fLastSecond[pn];
    sum.fLastSecond[pn] += other.fLastSecond[pn];

    for (const auto& [fSecond, fLife] : other.fLifeRecord[pn])
        sum.fLifeRecord[pn][fSecond + fOffset] = fLife;
    // A copy, so that the shift leaves the other stage's own list as it was.
    for (StageStats::Combo_t combo : other.ComboList[pn])
    {
        combo.fStartSecond += fOffset;
        sum.ComboList[pn].push_back(combo);
    }
    MergeAdjacentCombos(sum.ComboList[pn]);
}

void ExtendTimeline(StageStats& ss, PlayerNumber pn, float fSecond)
{
    // NO_FIRST_SECOND is later than the seconds of a song, so the first recorded time replaces it.
    ss.fFirstSecond[pn] = std::min(ss.fFirstSecond[pn], fSecond);
    ss.fLastSecond[pn] = std::max(ss.fLastSecond[pn], fSecond);
}
} // namespace

StageStats::StageStats()
{
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        // Unlike the other members, the radar values get no initializer in the struct.
        radarPossible[pn].Zero();
        radarActual[pn].Zero();
    }
}

void StageStats::Init()
{
    StageStats fresh;
    // The kept members are moved out before the assignment below overwrites everything.
    fresh.fLifeRecord = std::move(fLifeRecord);
    fresh.ComboList = std::move(ComboList);
    *this = std::move(fresh);
}

// The other stage must be a different object, since a vector can't insert a range of its own
// elements. A fail in any added stage stays set in the sum.
void StageStats::AddStats(const StageStats& other)
{
    ASSERT(!other.vpSongs.empty());
    vpSongs.insert(vpSongs.end(), other.vpSongs.begin(), other.vpSongs.end());
    StageType = STAGE_NONE;
    fAliveSeconds = other.fAliveSeconds;
    fGameplaySeconds += other.fGameplaySeconds;
    fSongSeconds += other.fSongSeconds;

    for (PlayerNumber pn : ALL_PLAYERS)
    {
        vpSteps[pn].insert(vpSteps[pn].end(), other.vpSteps[pn].begin(), other.vpSteps[pn].end());
        bFailed[pn] |= other.bFailed[pn];
        bFailedEarlier[pn] |= other.bFailedEarlier[pn];
        AddCounts(*this, other, pn);
        AppendTimeline(*this, other, pn);
    }
}

void StageStats::AssertValid(PlayerNumber pn) const
{
    // Comes first because the difficulty check below reads the first steps.
    ASSERT(!vpSteps[pn].empty() && vpSteps[pn][0]);
    ASSERT_M(playMode < NUM_PLAY_MODES, FormatString("playmode %i", playMode));
    ASSERT(pStyle != nullptr);
    const Difficulty dc = vpSteps[pn][0]->GetDifficulty();
    ASSERT_M(dc <= DIFFICULTY_EDIT, FormatString("difficulty %i", dc));
    ASSERT(vpSongs.size() == vpSteps[pn].size());
}

int StageStats::GetAverageMeter(PlayerNumber pn) const
{
    ASSERT(vpSongs.size() == vpSteps[pn].size());
    int iTotal = 0;
    for (const Steps* pSteps : vpSteps[pn])
        iTotal += pSteps->GetMeter();
    // Whole-number division drops the fraction: meters of 5 and 8 average 6.
    return vpSongs.empty() ? 0 : iTotal / static_cast<int>(vpSongs.size());
}

float StageStats::GetPercentDancePoints(PlayerNumber pn) const
{
    if (iPossibleDancePoints[pn] == 0)
        return 0;
    // A fraction despite the name: 150 of 200 points give 0.75.
    return static_cast<float>(iActualDancePoints[pn]) / static_cast<float>(iPossibleDancePoints[pn]);
}

Grade StageStats::GetGrade(PlayerNumber pn) const
{
    ASSERT(GAMESTATE->IsPlayerEnabled(pn));
    // Asks whether the life ever ran out, not whether the fail rule ended the stage, so a player
    // who was allowed to play on still gets a failing grade.
    if (bFailedEarlier[pn])
        return GRADE_FAILED;

    const Grade grade = GetGradeForPercent(GetGradePercent(*this, pn));
    LOG->Trace("GetGrade: Grade: %s, %i", GradeToString(grade).c_str(), PREFSMAN->m_bGradeTier02IsAllPerfects);
    if (!PREFSMAN->m_bGradeTier02IsAllPerfects)
        return grade;

    // With this preference the top two tiers depend on the judgments alone: all Marvelous for the
    // first, nothing worse than Perfect for the second.
    if (WorstJudgmentIs(*this, pn, TNS_MARVELOUS))
        return GRADE_TIER01;
    if (WorstJudgmentIs(*this, pn, TNS_PERFECT))
        return GRADE_TIER02;
    // The higher number is the worse grade, so this caps the result at the third tier. A
    // percentage good enough for GRADE_TIER01 but with a single Great in it ends here.
    return std::max(grade, GRADE_TIER03);
}

bool StageStats::FullComboOfScore(PlayerNumber pn, TapNoteScore tnsAllGreaterOrEqual) const
{
    ASSERT(tnsAllGreaterOrEqual >= TNS_GREAT);
    ASSERT(tnsAllGreaterOrEqual <= TNS_MARVELOUS);
    // The range stops short of the given judgment, which is itself allowed.
    for (TapNoteScore tns : EnumRange(TNS_MISS, tnsAllGreaterOrEqual))
    {
        if (iTapNoteScores[pn][tns] > 0)
            return false;
    }
    return iTapNoteScores[pn][TNS_NONE] == 0 && iHoldNoteScores[pn][HNS_NONE] == 0 && iHoldNoteScores[pn][HNS_NG] == 0;
}

bool StageStats::SingleDigitsOfScore(PlayerNumber pn, TapNoteScore tns) const
{
    // None at all also passes, as 0 is below 10.
    return FullComboOfScore(pn, tns) && iTapNoteScores[pn][tns] < 10;
}

bool StageStats::OneOfScore(PlayerNumber pn, TapNoteScore tns) const
{
    return FullComboOfScore(pn, tns) && iTapNoteScores[pn][tns] == 1;
}

int StageStats::GetTotalTaps(PlayerNumber pn) const
{
    // Starting at TNS_MISS skips the unscored rows and the mines, which come before it in the
    // enum.
    return std::accumulate(iTapNoteScores[pn].begin() + TNS_MISS, iTapNoteScores[pn].end(), 0);
}

float StageStats::GetPercentageOfTaps(PlayerNumber pn, TapNoteScore tns) const
{
    const int iTotal = GetTotalTaps(pn) + iTapNoteScores[pn][TNS_NONE];
    return iTotal == 0 ? 0 : static_cast<float>(iTapNoteScores[pn][tns]) / static_cast<float>(iTotal);
}

bool StageStats::OnePassed() const
{
    // False if there are no human players, whereas the two checks below are true if no player is
    // enabled.
    return std::ranges::any_of(HumanPlayers(), [this](PlayerNumber pn) { return !bFailed[pn]; });
}

bool StageStats::AllFailed() const
{
    return std::ranges::all_of(EnabledPlayers(), [this](PlayerNumber pn) { return bFailed[pn]; });
}

bool StageStats::AllFailedEarlier() const
{
    return std::ranges::all_of(EnabledPlayers(), [this](PlayerNumber pn) { return bFailedEarlier[pn]; });
}

void StageStats::SetLifeRecordAt(PlayerNumber pn, float fLife, float fSecond)
{
    if (fSecond < 0)
        return;
    // The span grows even when the life is unchanged and no point is written, so the record still
    // covers the whole stage.
    ExtendTimeline(*this, pn, fSecond);
    // Keeps the record small: a point is stored only where the life differs from the one before
    // it.
    if (fLifeRecord[pn].empty() || std::abs(GetLifeRecordAt(pn, fSecond) - fLife) >= SAME_LIFE)
        fLifeRecord[pn][fSecond] = fLife;
}

float StageStats::GetLifeRecordAt(PlayerNumber pn, float fSecond) const
{
    const auto& record = fLifeRecord[pn];
    if (record.empty())
        return 0;
    // Finds the first point at or after the time, so the value comes from the point strictly
    // before it. With points at 0 and 10, second 10 reads the first and second 11 the second.
    // Times up to the first point read that point.
    const auto later = record.lower_bound(fSecond);
    return (later == record.begin() ? later : std::prev(later))->second;
}

float StageStats::GetLifeRecordLerpAt(PlayerNumber pn, float fSecond) const
{
    const auto& record = fLifeRecord[pn];
    const auto later = record.lower_bound(fSecond);
    // There is no pair of points to interpolate between before the first point, after the last or
    // in an empty record.
    if (later == record.begin() || later == record.end())
        return GetLifeRecordAt(pn, fSecond);
    const auto earlier = std::prev(later);
    return ScaleRange(fSecond, earlier->first, later->first, earlier->second, later->second);
}

std::vector<float> StageStats::GetLifeRecord(PlayerNumber pn, int iNumSamples) const
{
    std::vector<float> vfLife;
    // The end is left out: four samples over seconds 0 to 100 are taken at 0, 25, 50 and 75.
    for (int i = 0; i < iNumSamples; ++i)
        vfLife.push_back(GetLifeRecordLerpAt(pn, ScaleRange(i, 0, iNumSamples, fFirstSecond[pn], fLastSecond[pn])));
    return vfLife;
}

void StageStats::UpdateComboList(PlayerNumber pn, float fSecond, bool bRollover)
{
    if (fSecond < 0)
        return;
    if (!bRollover)
        ExtendTimeline(*this, pn, fSecond);

    // A broken combo leaves its entry as it stands; the next count above 0 decides whether a new
    // one begins.
    const int iCombo = iCurCombo[pn];
    if (iCombo == 0)
        return;

    std::vector<Combo_t>& combos = ComboList[pn];
    // The count rises while a combo lasts, so one that isn't above the last entry's belongs to a
    // new combo. After an entry of 50, a count of 1 opens another.
    const bool bNewCombo = combos.empty() || combos.back().cnt >= iCombo;
    if (bNewCombo)
    {
        // A combo that was carried in and broken at once never happened in this stage.
        if (!combos.empty() && combos.back().fStartSecond == Combo_t::NOT_STARTED)
            combos.pop_back();
        combos.push_back({.fStartSecond = Combo_t::NOT_STARTED});
    }

    Combo_t& combo = combos.back();
    // A carried combo keeps NOT_STARTED until its first step here. With 20 carried in and 21
    // reached at second 3, the entry starts at 3 with a size of 0, a cnt of 21 and a rollover of
    // 20.
    if (bRollover)
        combo.rollover = iCombo;
    else if (combo.fStartSecond == Combo_t::NOT_STARTED)
        combo.fStartSecond = fSecond;
    combo.fSizeSeconds = fSecond - combo.fStartSecond;
    combo.cnt = iCombo;
}

StageStats::Combo_t StageStats::GetMaxCombo(PlayerNumber pn) const
{
    // Among equal counts the earliest combo wins.
    return ComboList[pn].empty() ? Combo_t() : *std::ranges::max_element(ComboList[pn], {}, &Combo_t::cnt);
}

int StageStats::GetComboAtStartOfStage(PlayerNumber pn) const
{
    return ComboList[pn].empty() ? 0 : ComboList[pn].front().rollover;
}

// With three played stages, 0 to 2 are those, 3 is the current one and 4 gives null. A pointer to
// a played stage doesn't outlast a reallocation of the vector.
const StageStats* GetStageStatsForStage(int iStage)
{
    if (iStage == std::ssize(g_vPlayedStageStats))
        return &g_CurStageStats;
    return iStage >= 0 && iStage < std::ssize(g_vPlayedStageStats) ? &g_vPlayedStageStats[iStage] : nullptr;
}

Grade GetGradeOfStage(int iStage, PlayerNumber pn)
{
    const StageStats* pStats = GetStageStatsForStage(iStage);
    return pStats ? pStats->GetGrade(pn) : GRADE_NO_DATA;
}

bool OneGotGrade(int iStage, Grade grade)
{
    return std::ranges::any_of(HumanPlayers(), [=](PlayerNumber pn) { return GetGradeOfStage(iStage, pn) == grade; });
}

Grade GetBestGrade()
{
    // Worse than any grade, so the first player replaces it; it is returned as it is if nobody is
    // enabled.
    Grade best = NUM_GRADES;
    for (PlayerNumber pn : EnabledPlayers())
        best = std::min(best, g_CurStageStats.GetGrade(pn));
    return best;
}

Grade GetWorstGrade()
{
    Grade worst = GRADE_TIER01;
    for (PlayerNumber pn : EnabledPlayers())
        worst = std::max(worst, g_CurStageStats.GetGrade(pn));
    return worst;
}

Grade GetFinalGrade(PlayerNumber pn)
{
    // Other players are answered here, before the evaluation stats are asked for.
    return GAMESTATE->IsHumanPlayer(pn) ? GAMESTATE->GetFinalEvalStats().GetGrade(pn) : GRADE_NO_DATA;
}

Grade GetBestFinalGrade()
{
    Grade best = GRADE_FAILED;
    for (PlayerNumber pn : HumanPlayers())
        best = std::min(best, GetFinalGrade(pn));
    return best;
}
