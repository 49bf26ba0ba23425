/*
 * Turns elapsed time into a list position, and that position into rows on the screen. Load stores
 * the items and resets the position, Update alternates between moving to the next whole item and
 * pausing there, and DrawPrimitives places each item from the position just before drawing it.
 */
#include "widget/RankingListScroller.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr int LARGEST = 10000;
constexpr float SLIDE_DISTANCE = 640;
} // namespace

RankingListScroller::RankingListScroller()
{
    m_quadMask.SetBlendMode(BLEND_NO_EFFECT);
    m_quadMask.SetUseZBuffer(true);
}

void RankingListScroller::Load(const std::vector<Actor*>& vpItems, int iRowsShown, float fItemWidth, float fItemHeight,
                               bool bLoop, float fSecondsPerItem, float fSecondsPauseBetweenItems, bool bSlide)
{
    m_SubActors = vpItems;
    m_iRowsShown = std::clamp(iRowsShown, 1, LARGEST);
    m_fItemHeight = std::clamp<float>(fItemHeight, 1, LARGEST);
    m_bLoop = bLoop;
    // Must stay above zero, because Update divides by it.
    m_fSecondsPerItem = std::clamp<float>(fSecondsPerItem, 0.01f, LARGEST);
    m_fSecondsPauseBetweenItems = std::clamp<float>(fSecondsPauseBetweenItems, 0, LARGEST);
    m_bSlide = bSlide;
    // With 5 rows, -5 puts item 0 in the row just below the window.
    m_fCurrentItem = bLoop ? 0 : -m_iRowsShown;
    m_fPauseCountdown = 0;

    const float fWidth = std::clamp<float>(fItemWidth, 1, LARGEST);
    m_quadMask.StretchTo(RectF(-fWidth / 2, -m_fItemHeight / 2, fWidth / 2, m_fItemHeight / 2));
    m_quadMask.SetZ(1);
}

float RankingListScroller::GetSecondsForCompleteScrollThrough() const
{
    // Counts the steps from -m_iRowsShown to the number of items: 10 items in 5 rows, with half a
    // second each for moving and pausing, take 15 seconds.
    return (m_SubActors.size() + m_iRowsShown) * (m_fSecondsPauseBetweenItems + m_fSecondsPerItem);
}

void RankingListScroller::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);
    if (m_SubActors.empty())
        return;

    float fTimeLeft = fDeltaTime;
    // One long frame can cross several items and pauses. From item 2 with 0.2 seconds of pause
    // left and 1 second per item, a frame of 0.7 seconds ends at 2.5.
    while (fTimeLeft > m_fPauseCountdown)
    {
        fTimeLeft -= std::exchange(m_fPauseCountdown, 0);
        const float fNextItem = std::floor(m_fCurrentItem) + 1;
        const float fSecondsToNext = (fNextItem - m_fCurrentItem) * m_fSecondsPerItem;
        if (fTimeLeft < fSecondsToNext)
        {
            m_fCurrentItem += fTimeLeft / m_fSecondsPerItem;
            return;
        }
        fTimeLeft -= fSecondsToNext;
        m_fCurrentItem = m_bLoop ? std::fmod(fNextItem, m_SubActors.size()) : fNextItem;
        m_fPauseCountdown = m_fSecondsPauseBetweenItems;
    }
    m_fPauseCountdown -= fTimeLeft;
}

void RankingListScroller::DrawPrimitives()
{
    if (m_SubActors.empty())
        return;

    // Rows are counted from the middle of the window.
    const float fLastRow = (m_iRowsShown - 1) / 2.0f;
    // With 5 rows the last is row 2, so the masks cover rows -3 and 3. They must be drawn before
    // the items that are tested against their depth.
    for (const float fRow : {-fLastRow - 1, fLastRow + 1})
    {
        m_quadMask.SetY(fRow * m_fItemHeight);
        m_quadMask.Draw();
    }

    const int iCount = static_cast<int>(m_SubActors.size());
    const int iFirst = static_cast<int>(std::floor(m_fCurrentItem));
    // One item more than the rows shown, since a moving list has part of a row at either end.
    for (int i = iFirst; i <= iFirst + m_iRowsShown; ++i)
    {
        const int iItem = m_bLoop ? i % iCount : i;
        if (iItem < 0 || iItem >= iCount)
            continue;
        const float fRow = i - m_fCurrentItem - fLastRow;
        // With 5 rows, an item is 640 to the right in row 2, 320 at 1.5 and in place from row 1
        // upwards.
        const float fX = m_bSlide ? SLIDE_DISTANCE * std::max(fRow - fLastRow + 1, 0.0f) : 0;
        m_SubActors[iItem]->SetXY(std::round(fX), std::round(fRow * m_fItemHeight));
        m_SubActors[iItem]->Draw();
    }
}
