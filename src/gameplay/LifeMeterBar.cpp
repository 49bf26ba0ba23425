/*
 * Turns judgments into changes of a life between 0 and 1 and draws it as a bar. Each public change
 * passes through Judge, which applies the drain type, and then through ChangeLife(float), which
 * counts combos, scales by difficulty, clamps and records a failure. Update lets a trailing value
 * chase the life on a spring, and DrawPrimitives hands that value, not the life itself, to the
 * stream. The failure flags are shared with the rest of the game through g_CurStageStats.
 */
#include "gameplay/LifeMeterBar.h"

#include "core/Assert.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "theme/ThemeMetric.h"

#include <algorithm>
#include <cmath>

namespace
{
const ThemeMetric<float> DANGER_THRESHOLD("LifeMeterBar", "DangerThreshold");

constexpr float LOSS_WHILE_HOT = -0.1f;
constexpr float LOSS_OF_ALL = -1;
constexpr float PROGRESSIVE_LOSS_STEP = 0.125f;

constexpr int SPRING_ROUNDS = 10;
constexpr float SPRING_STIFFNESS = 2;
constexpr float SPRING_DAMPING = 0.2f;
constexpr float MAX_FALL_SPEED = 0.06f;
constexpr float MAX_RISE_SPEED = 0.02f;
constexpr float HOT_FADES_PER_SECOND = 2;
constexpr float DANGER_PULSES_PER_SECOND = 2;

DrainType GetDrainType()
{
    return GAMESTATE->m_SongOptions.m_DrainType;
}

// Falls evenly down to 0.4 and ever more slowly from there, so that it stays positive.
float GetLifeDifficulty(float fBase, int iSteps)
{
    constexpr float STEP = 0.2f;
    constexpr float LOWEST_EVEN = 0.4f;
    constexpr float TABLE_ORIGIN = 1.8f;
    constexpr int FIRST_INDEX = 8;
    constexpr std::array TAIL = {0.3f, 0.25f, 0.2f, 0.16f, 0.14f, 0.12f, 0.1f, 0.08f, 0.04f};

    const auto fDifficulty = static_cast<float>(double{fBase} - double{STEP} * iSteps);
    if (fDifficulty >= LOWEST_EVEN)
        return fDifficulty;

    // From a base of 0.9, three steps leave 0.3 and an index of 7 - 8 = -1, so the result is 0.4.
    // Four leave 0.1 and index 0, so 0.3; five leave -0.1 and index 1, so 0.25. Past the table's
    // end its last entry holds, and the limit is applied before the cast so that a huge index
    // still fits.
    const double fIndex = std::trunc((double{TABLE_ORIGIN} - fDifficulty) * 5) - FIRST_INDEX;
    return fIndex >= 0 ? TAIL[static_cast<size_t>(std::min<double>(fIndex, TAIL.size() - 1))] : LOWEST_EVEN;
}
} // namespace

LifeMeterBar::LifeMeterBar()
    : m_fLife(GetDrainType() == DRAIN_NORMAL ? 0.5f : 1), m_fBaseLifeDifficulty(PREFSMAN->m_fLifeDifficultyScale),
      m_fLifeDifficulty(m_fBaseLifeDifficulty), m_iProgressiveLevel(PREFSMAN->m_iProgressiveLifebar)
{
    m_quadBackground.SetDiffuse({0, 0, 0, 1});
    m_quadBackground.StretchTo(m_Stream.GetBounds());
    // Added before the stream so that it is drawn beneath it.
    AddChild(&m_quadBackground);
    AddChild(&m_Stream);
}

void LifeMeterBar::Load(PlayerNumber pn)
{
    LifeMeter::Load(pn);
    m_Stream.SetPlayer(pn);
}

void LifeMeterBar::ChangeLife(TapNoteScore score)
{
    switch (score)
    {
    case TNS_MARVELOUS: return Judge(Outcome::Success, PREFSMAN->m_fLifeDeltaPercentChangeMarvelous);
    case TNS_PERFECT: return Judge(Outcome::Success, PREFSMAN->m_fLifeDeltaPercentChangePerfect);
    case TNS_GREAT: return Judge(Outcome::Success, PREFSMAN->m_fLifeDeltaPercentChangeGreat);
    case TNS_GOOD: return Judge(Outcome::NearMiss, PREFSMAN->m_fLifeDeltaPercentChangeGood);
    case TNS_BOO: return Judge(Outcome::Mistake, PREFSMAN->m_fLifeDeltaPercentChangeBoo);
    default: ASSERT(score == TNS_MISS); return Judge(Outcome::Mistake, PREFSMAN->m_fLifeDeltaPercentChangeMiss);
    }
}

void LifeMeterBar::ChangeLife(HoldNoteScore score, TapNoteScore /*headScore*/)
{
    ASSERT(score == HNS_OK || score == HNS_NG);
    if (score == HNS_OK)
        Judge(Outcome::Success, PREFSMAN->m_fLifeDeltaPercentChangeOK);
    else
        Judge(Outcome::Mistake, PREFSMAN->m_fLifeDeltaPercentChangeNG);
}

void LifeMeterBar::ChangeLifeForMine()
{
    Judge(Outcome::Mistake, PREFSMAN->m_fLifeDeltaPercentChangeHitMine);
}

// A delta of 0 is still passed on, because ChangeLife counts it as a gain: it ends a run of misses
// and brings recovery one step nearer.
void LifeMeterBar::Judge(Outcome outcome, float fNormalDelta)
{
    switch (GetDrainType())
    {
    case DRAIN_NORMAL: return ChangeLife(outcome == Outcome::Mistake && IsHot() ? LOSS_WHILE_HOT : fNormalDelta);
    case DRAIN_NO_RECOVER: return ChangeLife(outcome == Outcome::Mistake ? fNormalDelta : 0);
    case DRAIN_SUDDEN_DEATH: return ChangeLife(outcome == Outcome::Success ? 0 : LOSS_OF_ALL);
    }
    FAIL_M("Invalid drain type");
}

void LifeMeterBar::ChangeLife(float fDelta)
{
    // The combos are counted even for a side that has failed; only the change in life is dropped.
    fDelta = fDelta >= 0 ? CountGain(fDelta) : CountLoss(fDelta);
    if (g_CurStageStats.bFailed[m_PlayerNumber])
        fDelta = 0;
    // At a difficulty of 0.5 a gain of 0.01 becomes 0.005 and a loss of 0.04 becomes 0.08. Sudden
    // death is left out because a difficulty of 2 would halve its loss of 1 and leave life in the
    // bar.
    if (GetDrainType() != DRAIN_SUDDEN_DEATH && fDelta != 0)
        fDelta = fDelta > 0 ? fDelta * m_fLifeDifficulty : fDelta / m_fLifeDifficulty;

    // True only for the change that empties the bar, so further losses at 0 don't add this delay
    // again.
    if (m_fLife > 0 && m_fLife + fDelta <= 0)
        DelayRecovery(PREFSMAN->m_iRegenComboAfterFail, PREFSMAN->m_iMaxRegenComboAfterFail);
    m_fLife = std::clamp(m_fLife + fDelta, 0.0f, 1.0f);
    if (IsFailing())
        g_CurStageStats.bFailedEarlier[m_PlayerNumber] = true;
    m_fLifeVelocity += fDelta;
}

// With 5 to go, four gains return 0 and the fifth counts, as the counter drops before it is
// tested.
float LifeMeterBar::CountGain(float fDelta)
{
    m_iMissCombo = 0;
    m_iComboToRegainLife = std::max(m_iComboToRegainLife - 1, 0);
    return m_iComboToRegainLife > 0 ? 0 : fDelta;
}

float LifeMeterBar::CountLoss(float fDelta)
{
    // Full loss at a full bar, sliding to half the loss at an empty one.
    if (PREFSMAN->m_bMercifulDrain)
        fDelta *= (m_fLife + 1) * 0.5f;
    // The combo is raised afterwards, so the first loss is plain. At level 1 the third in a row
    // costs 1 + 0.125 * 2 = 1.25 times as much.
    fDelta *= 1 + PROGRESSIVE_LOSS_STEP * m_iProgressiveLevel * m_iMissCombo;
    ++m_iMissCombo;
    DelayRecovery(PREFSMAN->m_iRegenComboAfterMiss, PREFSMAN->m_iMaxRegenComboAfterMiss);
    return fDelta;
}

void LifeMeterBar::DelayRecovery(int iSteps, int iMaxSteps)
{
    // The limit stops the count from growing but never lowers it: with 5 steps and a limit of 10,
    // 8 becomes 10 and 12 stays 12.
    m_iComboToRegainLife = std::max(m_iComboToRegainLife, std::min(m_iComboToRegainLife + iSteps, iMaxSteps));
}

bool LifeMeterBar::IsInDanger() const
{
    return m_fLife < DANGER_THRESHOLD;
}

void LifeMeterBar::UpdateCourseProgress(int iCleared, int iTotal, int iLevel)
{
    if (GAMESTATE->IsExtraStage() || GAMESTATE->IsExtraStage2())
    {
        m_iProgressiveLevel = 0;
        m_fLifeDifficulty = 1;
        return;
    }
    // Reckoned from the base each time, so repeated calls don't add up. The division is whole: 2
    // cleared of 5 at level 6 give 12 / 4 = 3 steps.
    m_fLifeDifficulty =
        GetLifeDifficulty(m_fBaseLifeDifficulty, iTotal > 1 ? iCleared * iLevel / (iTotal - 1) : iLevel);
}

void LifeMeterBar::PresetForHowToPlay(int iNumPerfects, int iNumMisses)
{
    constexpr float LOSS_PER_MISS = 0.08f;
    constexpr float GAIN_PER_PERFECT = 0.008f;

    // Otherwise each miss in a row would cost more than the last, and the even losses below would
    // not hold.
    m_iProgressiveLevel = 0;
    const float fLoss = iNumMisses / m_fLifeDifficulty * LOSS_PER_MISS;
    const float fGain = iNumPerfects * m_fLifeDifficulty * GAIN_PER_PERFECT;
    m_fLife = std::clamp(fLoss - fGain, 0.0f, 1.0f);
}

void LifeMeterBar::Update(float fDeltaTime)
{
    LifeMeter::Update(fDeltaTime);

    // Each round moves by the whole frame time, so the speed limits count tenfold: the drawn life
    // falls by at most 0.6 a second and rises by at most 0.2.
    for (int i = 0; i < SPRING_ROUNDS; ++i)
    {
        const float fVelocity = m_fLifeVelocity + (m_fLife - m_fTrailingLife) * SPRING_STIFFNESS * fDeltaTime;
        m_fLifeVelocity =
            std::clamp(fVelocity - SPRING_DAMPING * fVelocity * fDeltaTime, -MAX_FALL_SPEED, MAX_RISE_SPEED);
        m_fTrailingLife += m_fLifeVelocity * fDeltaTime;
    }

    ApproachValue(m_fHotAlpha, IsHot() ? 1 : 0, HOT_FADES_PER_SECOND * fDeltaTime);
    // Keeps the spring from carrying the drawn bar back down while the life is full.
    if (IsHot())
        m_fLifeVelocity = std::max(m_fLifeVelocity, 0.0f);
}

void LifeMeterBar::DrawPrimitives()
{
    // Has to come before the children are drawn below, or the stream would show the last frame's
    // level.
    m_Stream.SetLevel(m_fTrailingLife, m_fHotAlpha);

    float fRed = 0;
    if (m_fTrailingLife < DANGER_THRESHOLD)
        fRed = (std::sin(CoreTimer::GetTimeSinceStart() * DANGER_PULSES_PER_SECOND * 2 * PI) + 1) * 0.5f;
    m_quadBackground.SetDiffuse({fRed * 0.8f, 0, 0, 1});

    LifeMeter::DrawPrimitives();
}
