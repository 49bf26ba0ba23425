/*
 * Moves the wheel and places its rows. A step changes the selection at once and adds the same
 * amount to m_fPositionOffset, so the rows seem to stay put; Update then works the offset back
 * towards 0, and they slide. Update also counts down m_fTimeLeftInState and hands over to
 * LeaveTimedState when it runs out. Drawing turns row number and offset into a position, except
 * while the theme's commands move the rows.
 */
#include "actor/ActorUtil.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/RandomGenerator.h"
#include "input/InputFilter.h"
#include "rules/GameState.h"
#include "screen/ScreenManager.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"
#include "widget/MusicWheel.h"

#include <cmath>

namespace
{
constexpr const char* GROUP = "MusicWheel";
const ThemeMetric<float> SWITCH_SECONDS(GROUP, "SwitchSeconds");
const ThemeMetric<float> ITEM_CURVE_X(GROUP, "ItemCurveX");
const ThemeMetric<float> ITEM_SPACING_Y(GROUP, "ItemSpacingY");
const ThemeMetric<bool> NO_CURVING(GROUP, "NoCurving");
const ThemeMetric<bool> USE_3D(GROUP, "Use3D");
const ThemeMetric<float> WHEEL_3D_RADIUS(GROUP, "Wheel3DRadius");
const ThemeMetric<float> CIRCLE_PERCENT(GROUP, "CirclePercent");
// Serves both as the speed of the kick and as the strength of the spring that pulls back, so
// changing it alters both.
const ThemeMetric<float> LOCKED_INITIAL_VELOCITY(GROUP, "LockedInitialVelocity");
const ThemeMetric<float> SCROLL_BAR_X(GROUP, "ScrollBarX");

constexpr float REPEAT_DELAY_SECONDS = 0.25f;
// Released this close to a row, the wheel goes on to the next instead of stopping dead.
constexpr float COAST_OFFSET = 0.25f;
// In rows a second, added to a speed that shrinks with the offset. Without it the wheel would
// creep ever slower and not reach the exact 0 that IsSettled asks for. With SWITCH_SECONDS at 0.1,
// an offset of 1 closes at 10.2 rows a second.
constexpr float LEAST_SETTLING_SPEED = 0.2f;
constexpr int MOST_CLICKS_PER_SECOND = 15;

// By the number of switches left. The last ones may go either way.
constexpr float SLOW_SWITCH_SECONDS[] = {0.5f, 1.3f, 0.8f, 0.4f, 0.2f};
constexpr int NUM_WAVERING_SWITCHES = 2;

constexpr float SPRING_STEP_SECONDS = 0.1f;
constexpr float SPRING_REACH = 0.3f;
constexpr float SPRING_DAMPING = 4;
constexpr float SPRING_AT_REST = 0.01f;
constexpr float LOCKED_GRAY = 0.5f;

constexpr float DRUM_DISTANCE = 100;
constexpr float SORT_HURRY = 0.25f;
constexpr float PAUSE_AFTER_TWEENS = 0.1f;
constexpr float SCROLL_BAR_TRAVEL = 30;
constexpr float SCROLL_BAR_SECONDS = 0.2f;
constexpr float SCROLL_BAR_ENTRANCE_DELAY = 0.7f;

struct RowPosition
{
    CoreVector3 pos;
    float fRotationX = 0;
};

// Takes fractions of a row, negative above the middle. The curve is 0 in the middle and the same
// on both sides. On the drum, CIRCLE_PERCENT is the part of a full turn that the rows share: at
// 0.5 with 12 rows, the third row from the middle is turned by 45 degrees. The flat layout rounds
// to whole pixels.
RowPosition GetItemPosition(float fRowsFromMiddle, int iNumRows)
{
    const float fCurve = ITEM_CURVE_X * (1 - std::cos(fRowsFromMiddle / PI));
    if (USE_3D)
    {
        const float fAngle = fRowsFromMiddle * CIRCLE_PERCENT * 2 * PI / iNumRows;
        return {{fCurve, WHEEL_3D_RADIUS * std::sin(fAngle), WHEEL_3D_RADIUS * std::cos(fAngle) - DRUM_DISTANCE},
                fAngle * 180 / PI};
    }
    const float fX = NO_CURVING ? ITEM_CURVE_X * fRowsFromMiddle : fCurve;
    return {{std::round(fX), std::round(ITEM_SPACING_Y * fRowsFromMiddle), 0}};
}

// sWay is "On" or "Off".
float GetRowDelay(const CStdStr& sWay, int iRow)
{
    // Rows start later the further they are from the centre row. With the centre at 6 and an
    // offset of 0.05, row 2 waits 0.2 seconds.
    return std::abs(iRow - THEME->GetMetricF(GROUP, "WheelItem" + sWay + "DelayCenter")) *
           THEME->GetMetricF(GROUP, "WheelItem" + sWay + "DelayOffset");
}
} // namespace

bool MusicWheel::IsSettled() const
{
    return !IsMoving() && (m_State == WHEEL_IDLE || m_State == WHEEL_LOCKED) && m_fPositionOffset == 0;
}

bool MusicWheel::IsRouletting() const
{
    return m_State == WHEEL_ROULETTE_SPINNING || m_State == WHEEL_ROULETTE_SLOWING || m_State == WHEEL_RANDOM_SPINNING;
}

void MusicWheel::Move(int iDirection)
{
    // Repeated calls for a direction already held must not restart the repeat delay.
    if (iDirection == m_iMoveDirection)
        return;
    // m_iMoveDirection stays as it is, so each new press kicks the wheel again.
    if (m_State == WHEEL_LOCKED && iDirection != 0)
    {
        m_fLockedVelocity = iDirection > 0 ? LOCKED_INITIAL_VELOCITY : -LOCKED_INITIAL_VELOCITY;
        m_soundLocked.Play();
        return;
    }
    const bool bChangingSort = m_State == WHEEL_SORT_FLYING_OFF || m_State == WHEEL_SORT_FLYING_ON;
    // During a change of sort a release still counts, or the wheel would go on moving afterwards;
    // a press does not.
    if (m_State != WHEEL_IDLE && !(bChangingSort && iDirection == 0))
        return;

    if (iDirection == 0 && IsMoving())
    {
        if (std::abs(m_fPositionOffset) < COAST_OFFSET)
            StepSelection(m_iMoveDirection);
        SCREENMAN->PostMessageToTopScreen(MSG_WheelSelectionChanged);
    }

    // Set before the step below: with the delay running again IsMoving is false, so StepSelection
    // plays the click for the first step.
    m_fRepeatDelayLeft = REPEAT_DELAY_SECONDS;
    m_fSpinSpeed = PREFSMAN->m_iMusicWheelSwitchSpeed;
    m_iMoveDirection = iDirection;
    if (iDirection != 0)
        StepSelection(iDirection);
}

// Stepping +1 from entry 9 of 10 wraps to entry 0. The offset grows by 1 as well, which puts the
// new entry one row below the middle, where it was already drawn. Steps add to any offset still
// left.
void MusicWheel::StepSelection(int iDirection)
{
    m_iSelectedIndex += iDirection;
    WrapInt(m_iSelectedIndex, GetNumShownItems());
    RefreshRows();
    m_fPositionOffset += iDirection;

    SCREENMAN->PostMessageToTopScreen(MSG_WheelSelectionChanged);
    // While the wheel repeats, UpdateSpin makes the clicks, at a limited rate.
    if (!IsMoving())
        m_soundChange.Play();
}

void MusicWheel::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);
    for (MusicWheelItem& row : m_VisibleItems)
        row.Update(fDeltaTime);
    UpdateScrollBar();

    // A stop is no time spent holding a direction.
    const float fHeldSeconds = GetHeldSecondsOfFrame(fDeltaTime);
    if (m_iMoveDirection != 0)
        m_fRepeatDelayLeft = std::max(m_fRepeatDelayLeft - fHeldSeconds, 0.f);

    // States without a time limit get here with nothing left, so LeaveTimedState runs for them in
    // each frame and does nothing.
    m_fTimeLeftInState -= fDeltaTime;
    if (m_fTimeLeftInState <= 0)
        LeaveTimedState();

    if (m_State == WHEEL_LOCKED)
        UpdateSpring(fDeltaTime);
    else if (IsMoving())
        UpdateSpin(fHeldSeconds);
    else if (m_fPositionOffset != 0)
        ApproachValue(m_fPositionOffset, 0,
                      (std::abs(m_fPositionOffset) / SWITCH_SECONDS + LEAST_SETTLING_SPEED) * fDeltaTime);
}

void MusicWheel::UpdateScrollBar()
{
    if (GetNumRows() >= GetNumShownItems())
        return m_ScrollBar.SetPercentage(0, 1);

    // Taking off the offset lets the bar slide with the rows. Entry 50 of 100 at offset 1 gives a
    // centre of 0.49; with 10 rows the bar spans 0.44 to 0.54. Near the ends of the list the span
    // reaches below 0 or above 1.
    const float fCenter = (m_iSelectedIndex - m_fPositionOffset) / GetNumShownItems();
    const float fHalf = GetNumRows() * 0.5f / GetNumShownItems();
    m_ScrollBar.SetPercentage(fCenter - fHalf, fCenter + fHalf);
}

void MusicWheel::LeaveTimedState()
{
    // Cleared before the switch, so that a case can set a new time.
    m_fTimeLeftInState = 0;
    switch (m_State)
    {
    case WHEEL_SORT_FLYING_OFF: ShowNewSort(); break;
    case WHEEL_SORT_FLYING_ON: m_State = WHEEL_IDLE; break;
    case WHEEL_TWEENING_OFF: m_State = WHEEL_OFF_SCREEN; break;
    case WHEEL_ROULETTE_SLOWING: SlowRouletteDown(); break;
    case WHEEL_TWEENING_ON:
        m_State = WHEEL_IDLE;
        if (IsSongForced())
            Lock();
        break;
    default: break;
    }
}

// Makes one switch per call and locks on the call after the last. From a count of 5 the waits are
// 0.2, 0.4, 0.8, 1.3 and 0.5 seconds. The count must not exceed the length of the table.
void MusicWheel::SlowRouletteDown()
{
    if (m_iSwitchesLeftInSpinDown == 0)
    {
        Lock();
        SCREENMAN->PostMessageToTopScreen(MSG_WheelSelectionChanged);
        return;
    }

    m_fTimeLeftInState = SLOW_SWITCH_SECONDS[--m_iSwitchesLeftInSpinDown];
    LOG->Trace("m_iSwitchesLeftInSpinDown id %d, m_fTimeLeftInState is %f", m_iSwitchesLeftInSpinDown,
               m_fTimeLeftInState);
    StepSelection(m_iSwitchesLeftInSpinDown < NUM_WAVERING_SWITCHES && RandomFloat() < 0.5f ? -1 : +1);
}

// In short steps, or a long frame would throw the spring about.
void MusicWheel::UpdateSpring(float fDeltaTime)
{
    for (float fLeft = fDeltaTime; fLeft > 0; fLeft -= SPRING_STEP_SECONDS)
    {
        const float fStep = std::min(fLeft, SPRING_STEP_SECONDS);
        Clamp(m_fPositionOffset, -SPRING_REACH, SPRING_REACH);
        m_fLockedVelocity -= LOCKED_INITIAL_VELOCITY * m_fPositionOffset;
        m_fLockedVelocity -= SPRING_DAMPING * fStep * m_fLockedVelocity;
        m_fPositionOffset += m_fLockedVelocity * fStep;
        // Both must be small, since the spring passes the middle at speed. The exact 0 is what
        // lets IsSettled become true.
        if (std::abs(m_fPositionOffset) < SPRING_AT_REST && std::abs(m_fLockedVelocity) < SPRING_AT_REST)
            m_fPositionOffset = m_fLockedVelocity = 0;
    }
}

void MusicWheel::UpdateSpin(float fDeltaTime)
{
    // Multiplying by the direction lets one test serve both ways. Going down at 15 rows a second,
    // a frame of 0.02 seconds takes an offset of 0.1 to -0.2; the step then makes it 0.8, so the
    // overshoot is kept and the motion stays even. The clamp allows at most one step a frame.
    m_fPositionOffset = std::clamp(m_fPositionOffset - m_iMoveDirection * m_fSpinSpeed * fDeltaTime, -1.f, 1.f);
    const bool bPassedRow = m_fPositionOffset * m_iMoveDirection <= 0;
    if (bPassedRow)
        StepSelection(m_iMoveDirection);

    // Below the limit there is a click for each row passed. From the limit on, clicks follow the
    // timer instead, whatever the rows do.
    if (PREFSMAN->m_iMusicWheelSwitchSpeed < MOST_CLICKS_PER_SECOND)
    {
        if (bPassedRow)
            m_soundChange.Play();
    }
    else if (m_RepeatSoundTimer.SecondsSince() >= 1.f / MOST_CLICKS_PER_SECOND)
    {
        m_RepeatSoundTimer.SetNow();
        m_soundChange.Play();
    }
}

void MusicWheel::SetItemPosition(int iRow)
{
    // Halving whole numbers makes row 6 the middle of 13.
    const RowPosition position = GetItemPosition(iRow - GetNumRows() / 2 + m_fPositionOffset, GetNumRows());
    MusicWheelItem& row = m_VisibleItems[iRow];
    row.SetXY(position.pos.x, position.pos.y);
    row.SetZ(position.pos.z);
    row.SetRotationX(position.fRotationX);
}

// From the ends inwards, so that the selection lies on top.
void MusicWheel::DrawPrimitives()
{
    const int iMiddle = GetNumRows() / 2;
    for (int iRow = 0; iRow < iMiddle; ++iRow)
        DrawRow(iRow);
    for (int iRow = GetNumRows() - 1; iRow >= iMiddle; --iRow)
        DrawRow(iRow);
    ActorFrame::DrawPrimitives();
}

void MusicWheel::DrawRow(int iRow)
{
    // In the other states the theme's commands move the rows.
    if (m_State == WHEEL_IDLE || m_State == WHEEL_LOCKED || IsRouletting())
        SetItemPosition(iRow);

    MusicWheelItem& row = m_VisibleItems[iRow];
    row.SetPercentGray(m_State == WHEEL_LOCKED && iRow != GetNumRows() / 2 ? LOCKED_GRAY : 0);
    row.Draw();
}

void MusicWheel::TweenOnScreen(bool bChangingSort)
{
    m_State = WHEEL_TWEENING_ON;
    TweenParts("On", bChangingSort);

    m_ScrollBar.SetX(SCROLL_BAR_X + SCROLL_BAR_TRAVEL);
    m_ScrollBar.Sleep(bChangingSort ? SCROLL_BAR_SECONDS : SCROLL_BAR_ENTRANCE_DELAY);
    m_ScrollBar.BeginTweening(SCROLL_BAR_SECONDS, TWEEN_ACCELERATE);
    m_ScrollBar.SetX(SCROLL_BAR_X);
    // Comes last, because it measures the tweens set up above.
    WaitForTweens(bChangingSort);
}

void MusicWheel::TweenOffScreen(bool bChangingSort)
{
    m_State = WHEEL_TWEENING_OFF;
    TweenParts("Off", bChangingSort);
    ActorUtil::RunCommand(m_Highlight, m_sName, "FinishOff");

    m_ScrollBar.BeginTweening(0);
    m_ScrollBar.BeginTweening(SCROLL_BAR_SECONDS, TWEEN_ACCELERATE);
    m_ScrollBar.SetX(SCROLL_BAR_X + SCROLL_BAR_TRAVEL);
    WaitForTweens(bChangingSort);
}

// sWay is "On" or "Off".
void MusicWheel::TweenParts(const CStdStr& sWay, bool bChangingSort)
{
    m_Highlight.SetXY(0, 0);
    ActorUtil::RunCommand(m_Highlight, m_sName, "Start" + sWay);
    if (bChangingSort)
        m_Highlight.Sleep(GetRowDelay("On", GetNumRows() / 2));
    ActorUtil::RunCommand(m_Highlight, m_sName, "Finish" + sWay + (bChangingSort ? "Sort" : ""));

    for (int iRow = 0; iRow < GetNumRows(); ++iRow)
    {
        MusicWheelItem& row = m_VisibleItems[iRow];
        // DrawRow leaves the rows alone while they tween, so they get their places here, before
        // the theme's commands start from them.
        SetItemPosition(iRow);
        ActorUtil::RunCommand(row, m_sName, "Start" + sWay);
        row.Sleep(GetRowDelay(sWay, iRow));
        ActorUtil::RunCommand(row, m_sName, "Finish" + sWay);
        if (bChangingSort)
            row.HurryTweening(SORT_HURRY);
    }
}

void MusicWheel::WaitForTweens(bool bChangingSort)
{
    if (bChangingSort)
        HurryTweening(SORT_HURRY);
    // Read after the hurrying, so that the state lasts as long as the shortened tweens.
    m_fTimeLeftInState = GetTweenTimeLeft() + PAUSE_AFTER_TWEENS;
}
