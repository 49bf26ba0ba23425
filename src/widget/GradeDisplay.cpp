/*
 * Shows a grade as one frame of a graphic, or spins to it like a reel by sliding the texture
 * rectangle. Spin takes its target from the player and grade that SetGrade stored, so SetGrade
 * comes first. Update then moves m_CurRect from m_StartRect to m_DestRect as the time runs down.
 */
#include "widget/GradeDisplay.h"

#include "core/CoreException.h"
#include "core/MathUtil.h"
#include "display/CoreTexture.h"

#include <algorithm>

namespace
{
constexpr int NUM_ROWS = 8;
constexpr float SPIN_SECONDS = 5;
constexpr float SETTLE_SECONDS = 0.25f;
constexpr float SPIN_TEXTURE_HEIGHTS = 4;

// The reel runs past the grade, holds, and falls back. The times are fractions of the spin.
constexpr float OVERSHOOT = 1.125f;
constexpr float HOLD_START = 0.75f;
constexpr float HOLD_END = 0.9f;

RectF MovedDown(const RectF& rect, float fDistance)
{
    return {rect.left, rect.top + fDistance, rect.right, rect.bottom + fDistance};
}
} // namespace

GradeDisplay::GradeDisplay()
{
    SetGrade(PLAYER_1, GRADE_NO_DATA);
}

bool GradeDisplay::Load(const CoreTextureID& id)
{
    const bool bLoaded = Sprite::Load(id);
    EnableAnimation(false);
    if (GetNumStates() != NUM_ROWS && GetNumStates() != NUM_ROWS * NUM_PLAYERS)
        CoreException::Throw("The grade graphic '%s' must have either 8 or 16 frames.", id.filename.c_str());
    return bLoaded;
}

int GradeDisplay::GetFrameIndex() const
{
    // Grades past the last row share it. With 16 frames, grade 2 for the second player is 2 * 2 +
    // 1 = 5.
    const int iRow = std::min<int>(m_Grade, NUM_ROWS - 1);
    return GetNumStates() == NUM_ROWS ? iRow : iRow * NUM_PLAYERS + m_PlayerNumber;
}

void GradeDisplay::SetGrade(PlayerNumber pn, Grade grade)
{
    m_Scroll = SCROLL_NONE;
    m_PlayerNumber = pn;
    m_Grade = grade;
    StopUsingCustomCoords();

    if (grade != GRADE_NO_DATA)
        SetState(GetFrameIndex());
    SetDiffuse({1, 1, 1, grade == GRADE_NO_DATA ? 0.f : 1.f});
}

void GradeDisplay::Spin()
{
    if (!GetTexture())
        return;
    m_Scroll = SCROLL_SPINNING;
    m_DestRect = *GetTexture()->GetTextureCoordRect(GetFrameIndex());
    m_StartRect = MovedDown(m_DestRect, SPIN_TEXTURE_HEIGHTS);
    m_fScrollSecondsLeft = SPIN_SECONDS;
    Update(0);
}

void GradeDisplay::SettleImmediately()
{
    // The next Update finds no time left and lands on the grade.
    m_fScrollSecondsLeft = 0;
}

void GradeDisplay::SettleQuickly()
{
    if (m_Scroll != SCROLL_SPINNING || 1 - m_fScrollSecondsLeft / SPIN_SECONDS >= HOLD_END)
        return;

    // The texture repeats, so skipping whole turns can't be seen.
    while (m_CurRect.top - m_DestRect.top > 1)
        m_CurRect = MovedDown(m_CurRect, -1);
    // Starting from where the reel stands avoids a jump. A reel 2.75 texture heights away is now
    // at 0.75; one that has run past the grade falls back from there.
    m_StartRect = m_CurRect;
    m_Scroll = SCROLL_SETTLING;
    m_fScrollSecondsLeft = SETTLE_SECONDS;
}

float GradeDisplay::GetScrollProgress() const
{
    if (m_Scroll == SCROLL_SETTLING)
        return 1 - m_fScrollSecondsLeft / SETTLE_SECONDS;

    // The reel reaches 1.125, half a texture height past the grade, after 3.75 of the 5 seconds,
    // holds until 4.5 and is back at 1 by the end.
    const float fTime = 1 - m_fScrollSecondsLeft / SPIN_SECONDS;
    if (fTime < HOLD_START)
        return fTime / HOLD_START * OVERSHOOT;
    return fTime < HOLD_END ? OVERSHOOT : ScaleRange(fTime, HOLD_END, 1, OVERSHOOT, 1);
}

void GradeDisplay::Update(float fDeltaTime)
{
    Sprite::Update(fDeltaTime);
    if (m_Scroll == SCROLL_NONE)
        return;

    // Stopping at 0 keeps the progress at 1, so a finished reel rests on the grade.
    m_fScrollSecondsLeft = std::max(m_fScrollSecondsLeft - fDeltaTime, 0.f);
    m_CurRect = MovedDown(m_DestRect, (m_StartRect.top - m_DestRect.top) * (1 - GetScrollProgress()));
    SetCustomTextureRect(m_CurRect);
}
