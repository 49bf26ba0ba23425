/*
 * Builds a cursor of any width from two end caps and a stretched middle, all cut from one graphic.
 * Load must come before the width is set, because the width of a loaded piece is the measure.
 */
#include "widget/OptionsCursor.h"

#include "core/Assert.h"
#include "theme/ThemeManager.h"

namespace
{
constexpr int FRAMES_PER_PLAYER = 3;
constexpr float TWEEN_SECONDS = 0.2f;
} // namespace

OptionsCursor::OptionsCursor()
{
    AddChild(&m_sprMiddle);
    AddChild(&m_sprLeft);
    AddChild(&m_sprRight);
}

void OptionsCursor::Load(PlayerNumber pn, bool bUnderline)
{
    ASSERT(pn == PLAYER_1 || pn == PLAYER_2);
    const CStdStr sPath = THEME->GetPathG(bUnderline ? "OptionsCursor underline" : "OptionsCursor cursor");
    int iFrame = pn * FRAMES_PER_PLAYER;
    // The order must match the frames: left, middle, right, which are 3, 4 and 5 for the second
    // player.
    for (Sprite* pPiece : {&m_sprLeft, &m_sprMiddle, &m_sprRight})
    {
        pPiece->Load(sPath);
        pPiece->EnableAnimation(false);
        pPiece->SetState(iFrame++);
    }
}

void OptionsCursor::SetBarWidth(int iWidth)
{
    // An even width keeps the seams on whole pixels.
    if (iWidth % 2 != 0)
        ++iWidth;
    const float fCapWidth = m_sprLeft.GetUnzoomedWidth();
    // With caps 16 wide, a width of 63 becomes 64: the middle is zoomed by 4 and the caps sit at
    // -40 and 40, touching its edges.
    m_sprMiddle.SetZoomX(iWidth / fCapWidth);
    m_sprLeft.SetX(-(iWidth + fCapWidth) / 2);
    m_sprRight.SetX((iWidth + fCapWidth) / 2);
}

void OptionsCursor::TweenBarWidth(int iWidth)
{
    for (Actor* pPiece : m_SubActors)
    {
        // Dropping the old tween keeps quick changes from queueing up. The new one must begin
        // before SetBarWidth, whose values then become its goal.
        pPiece->StopTweening();
        pPiece->BeginTweening(TWEEN_SECONDS);
    }
    SetBarWidth(iWidth);
}
