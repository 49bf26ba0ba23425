/*
 * Builds each player's thumb from two half sprites, so that two thumbs at the same height can show
 * a half each.
 */
#include "widget/DualScrollBar.h"

#include "core/MathUtil.h"
#include "core/StringUtil.h"
#include "theme/ThemeManager.h"

void DualScrollBar::Load()
{
    for (PlayerNumber pn : ALL_PLAYERS)
        LoadHalf(m_sprUnderHalf[pn], pn, pn == PLAYER_2);
    // Added last, these lie over the first pair: player 1's left half covers player 2's, and
    // player 2's right half covers player 1's.
    for (PlayerNumber pn : ALL_PLAYERS)
        LoadHalf(m_sprOverHalf[pn], pn, pn == PLAYER_1);

    for (PlayerNumber pn : ALL_PLAYERS)
        SetPercentage(pn, 0);
    FinishTweening();
}

void DualScrollBar::LoadHalf(Sprite& half, PlayerNumber pn, bool bLeft)
{
    half.SetName(FormatString("ThumbP%i", pn + 1));
    half.Load(THEME->GetPathG(FormatString("%s thumb p%i", m_sName.c_str(), pn + 1)));
    if (bLeft)
        half.SetCropRight(0.5f);
    else
        half.SetCropLeft(0.5f);
    AddChild(&half);
}

void DualScrollBar::SetPercentage(PlayerNumber pn, float fPercent)
{
    const float fTravel = (m_fBarHeight - m_sprUnderHalf[pn].GetZoomedWidth()) / 2;
    // Both halves get the same glide and so stay together as one thumb. With fTravel at 40, 0
    // gives -40 and 0.5 gives 0.
    for (Sprite* pHalf : {&m_sprOverHalf[pn], &m_sprUnderHalf[pn]})
    {
        pHalf->StopTweening();
        pHalf->BeginTweening(m_fBarTime);
        pHalf->SetY(ScaleRange(fPercent, 0, 1, -fTravel, fTravel));
    }
}

void DualScrollBar::EnablePlayer(PlayerNumber pn, bool bShown)
{
    m_sprOverHalf[pn].SetHidden(!bShown);
    m_sprUnderHalf[pn].SetHidden(!bShown);
}
