/*
 * Assembles the bar from still frames around its centre and stretches two thumb pieces along it.
 * The pieces get their size only in SetPercentage, so call that again after SetBarHeight.
 */
#include "widget/ScrollBar.h"

#include "core/MathUtil.h"
#include "theme/ThemeManager.h"

namespace
{
constexpr int DEFAULT_HEIGHT = 100;

enum Frame
{
    FRAME_TOP_CAP,
    FRAME_MIDDLE,
    FRAME_BOTTOM_CAP
};

void StretchThumb(Sprite& thumb, float fTop, float fBottom)
{
    const float fHalfWidth = thumb.GetUnzoomedWidth() / 2;
    thumb.StretchTo(RectF(-fHalfWidth, fTop, fHalfWidth, fBottom));
}
} // namespace

ScrollBar::ScrollBar()
{
    const auto AddPiece = [this](Sprite& piece, const char* szElement, int iFrame = 0)
    {
        piece.Load(THEME->GetPathG(szElement));
        piece.EnableAnimation(false);
        piece.SetState(iFrame);
        AddChild(&piece);
    };
    constexpr const char* PARTS = "ScrollBar parts 1x3";
    AddPiece(m_sprMiddle, PARTS, FRAME_MIDDLE);
    for (Sprite& thumb : m_sprThumbs)
        AddPiece(thumb, "ScrollBar thumb");
    AddPiece(m_sprTopCap, PARTS, FRAME_TOP_CAP);
    AddPiece(m_sprBottomCap, PARTS, FRAME_BOTTOM_CAP);
    SetBarHeight(DEFAULT_HEIGHT);
}

void ScrollBar::SetBarHeight(int iHeight)
{
    m_iBarHeight = iHeight;
    m_sprMiddle.ZoomToHeight(iHeight);
    m_sprTopCap.SetY(-iHeight / 2.f);
    m_sprBottomCap.SetY(iHeight / 2.f);
    for (Sprite& thumb : m_sprThumbs)
        thumb.SetY(0);
}

void ScrollBar::SetPercentage(float fStart, float fEnd)
{
    // Each cap is centred on an end of the bar, so half of it reaches inwards. Two caps of 20
    // leave 80 of a bar of 100, from -40 to 40.
    const int iUnderCaps = TruncateToInt((m_sprTopCap.GetUnzoomedHeight() + m_sprBottomCap.GetUnzoomedHeight()) / 2);
    const float fContentHeight = m_iBarHeight - iUnderCaps;
    const auto ToY = [&](float fFraction) { return (fFraction - 0.5f) * fContentHeight; };

    // 1 wraps to 0, so a range from 0 to 1 takes the second branch, where the second piece fills
    // the bar.
    fStart = PositiveFmod(fStart, 1);
    fEnd = PositiveFmod(fEnd, 1);
    if (fStart < fEnd)
    {
        StretchThumb(m_sprThumbs[0], ToY(fStart), ToY(fEnd));
        StretchThumb(m_sprThumbs[1], 0, 0);
    }
    else
    {
        // For 0.9 to 1.2, the first piece covers 0 to 0.2 and the second 0.9 to 1.
        StretchThumb(m_sprThumbs[0], ToY(0), ToY(fEnd));
        StretchThumb(m_sprThumbs[1], ToY(fStart), ToY(1));
    }
}
