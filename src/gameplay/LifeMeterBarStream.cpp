/*
 * Draws the bar as overlapping strips of texture cut to shape by the depth buffer. DrawStream
 * first masks the part beyond the current level, then goes from right to left, masking at each
 * strip's right edge before drawing it. DrawMask gives both kinds of edge the same chamber shape.
 * Positions are shares of the bar's width until PercentToX turns them into pixels around the
 * centre.
 */
#include "gameplay/LifeMeterBarStream.h"

#include "core/MathUtil.h"
#include "rules/GameState.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* GROUP = "LifeMeterBar";
constexpr float BAR_WIDTHS_PER_BEAT = 0.25f;
// With more chambers than this, strips are a whole number of chambers apart.
constexpr int MAX_UNALIGNED_CHAMBERS = 10;
// Far more than a bar has pixels to show. Beyond it a strip's width is lost in the rounding of its position, and
// every frame would draw strips without end.
constexpr int MOST_DIVISIONS = 200;

void LoadPart(Sprite& sprite, const char* szName)
{
    const bool bExtra = GAMESTATE->IsExtraStage() || GAMESTATE->IsExtraStage2();
    CoreTextureID id(THEME->GetPathG(GROUP, CStdStr(bExtra ? "extra " : "") + szName));
    id.bStretch = true;
    sprite.Load(id);
}
} // namespace

LifeMeterBarStream::LifeMeterBarStream()
    : m_iWidth(THEME->GetMetricI(GROUP, "MeterWidth")), m_iHeight(THEME->GetMetricI(GROUP, "MeterHeight")),
      m_iNumChambers(THEME->GetMetricIWithin(GROUP, "NumChambers", 1, MOST_DIVISIONS)),
      m_iNumStrips(THEME->GetMetricIWithin(GROUP, "NumStrips", 1, MOST_DIVISIONS))
{
    // Leaves depth but no colour, at z 1 against the strips' 0, so whatever strip is drawn later
    // is cut where the mask lies.
    m_quadMask.SetDiffuse({0, 0, 0, 1});
    m_quadMask.SetZ(1);
    m_quadMask.SetBlendMode(BLEND_NO_EFFECT);
    m_quadMask.SetUseZBuffer(true);

    LoadPart(m_sprNormal, "normal");
    LoadPart(m_sprHot, "hot");
    LoadPart(m_sprFrame, "frame");
    m_sprNormal.SetUseZBuffer(true);
    m_sprHot.SetUseZBuffer(true);
}

void LifeMeterBarStream::SetPlayer(PlayerNumber pn)
{
    m_PlayerNumber = pn;
    SetZoomX(pn == PLAYER_2 ? -1 : 1);
}

void LifeMeterBarStream::SetLevel(float fPercent, float fHotAlpha)
{
    m_fPercent = fPercent;
    m_sprHot.SetDiffuse({1, 1, 1, fHotAlpha});
}

void LifeMeterBarStream::DrawPrimitives()
{
    if (GAMESTATE->IsPlayerEnabled(m_PlayerNumber))
        DrawStream();
    m_sprFrame.Draw();
}

void LifeMeterBarStream::DrawStream()
{
    DrawMask(m_fPercent);

    // From the right, so that each strip's mask spares the ones already drawn.
    const float fSpacing = GetStripSpacing();
    // With a spacing of 0.25, beat 0.5 gives an offset of 0.125 and right edges at 1.125, 0.875
    // and so on down to 0.125. Starting past 1 covers the right end of the bar.
    const float fOffset = PositiveFmod(GAMESTATE->m_fSongBeat * BAR_WIDTHS_PER_BEAT + 1000, fSpacing);
    for (float f = fOffset + 1; f >= 0; f -= fSpacing)
    {
        DrawMask(f);
        DrawStrip(f);
    }
}

float LifeMeterBarStream::GetStripSpacing() const
{
    const float fSpacing = 1.0f / m_iNumStrips;
    if (m_iNumChambers <= MAX_UNALIGNED_CHAMBERS)
        return fSpacing;
    const float fChamber = 1.0f / m_iNumChambers;
    // A spacing of 0 would keep the loop in DrawStream from ever ending, so one chamber is the
    // least: 100 strips on 20 chambers are 0.05 apart, not 0.01.
    return std::max(Quantize(fSpacing, fChamber), fChamber);
}

// For a width of 100, 0.25 lands at -25. Only the right side is limited, to half the width.
int LifeMeterBarStream::PercentToX(float fPercent, int iShift) const
{
    return std::min(TruncateToInt(-(m_iWidth / 2) + m_iWidth * fPercent + iShift), m_iWidth / 2);
}

// An odd chamber fills upwards across its whole width, so its edge is its far side: of 10
// chambers, 0.35 lies in chamber 3 and gives 0.4, while 0.25 lies in chamber 2 and stays.
float LifeMeterBarStream::GetRightEdgePercent(float fPercent) const
{
    const int iChamber = TruncateToInt(m_iNumChambers * fPercent);
    return iChamber % 2 != 0 ? (iChamber + 1.0f) / m_iNumChambers : fPercent;
}

void LifeMeterBarStream::DrawMask(float fPercent)
{
    const RectI bar = GetBounds();
    const int iChamber = TruncateToInt(m_iNumChambers * fPercent);
    const float fEmptyHeight = iChamber % 2 != 0 ? 1 - (m_iNumChambers * fPercent - iChamber) : 0;

    // Covers the empty top of an odd chamber: at 0.35 of 10 chambers, the upper half of chamber 3.
    // In an even chamber the height is 0. The shift of a pixel on each side closes gaps left by
    // rounding.
    m_quadMask.StretchTo(RectI(PercentToX(static_cast<float>(iChamber) / m_iNumChambers, -1), bar.top,
                               PercentToX((iChamber + 1.0f) / m_iNumChambers, 1),
                               TruncateToInt(bar.top + m_iHeight * fEmptyHeight)));
    m_quadMask.Draw();

    m_quadMask.StretchTo(RectI(PercentToX(GetRightEdgePercent(fPercent)), bar.top, bar.right, bar.bottom));
    m_quadMask.Draw();
}

void LifeMeterBarStream::DrawStrip(float fRightEdge)
{
    // A chamber to spare at each end, for the masks to shape.
    const float fChamber = 1.0f / m_iNumChambers;
    // With 4 strips and 10 chambers a strip is 0.25 + 0.2 = 0.45 wide and reaches 0.1 past its
    // edge.
    const float fRight = fRightEdge + fChamber;
    const float fLeft = fRight - (1.0f / m_iNumStrips + 2 * fChamber);

    RectI rect = GetBounds();
    rect.left = PercentToX(std::max(fLeft, 0.0f));
    rect.right = PercentToX(std::min(fRight, 1.0f));
    const RectF visiblePart(std::max(-fLeft, 0.0f), 0, 1 - std::max(fRight - 1, 0.0f), 1);

    for (Sprite* pSprite : {&m_sprNormal, &m_sprHot})
    {
        pSprite->StretchTo(rect);
        pSprite->SetCustomTextureRect(visiblePart);
        pSprite->Draw();
    }
}
