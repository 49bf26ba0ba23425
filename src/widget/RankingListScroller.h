#pragma once

#include "actor/ActorFrame.h"
#include "actor/Quad.h"

// A column of actors that moves up through a window of a few rows, one item at a time. The window is cut out with
// the depth buffer, so items are clipped only if they test it.
class RankingListScroller : public ActorFrame
{
public:
    RankingListScroller();

    // The items are borrowed. Unless it loops, the list starts below the window. Sliding items enter from the right.
    void Load(const std::vector<Actor*>& vpItems, int iRowsShown, float fItemWidth, float fItemHeight, bool bLoop,
              float fSecondsPerItem, float fSecondsPauseBetweenItems, bool bSlide);
    float GetSecondsForCompleteScrollThrough() const;

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;

private:
    int m_iRowsShown = 1;
    float m_fItemHeight = 1;
    bool m_bLoop = false;
    float m_fSecondsPerItem = 1;
    float m_fSecondsPauseBetweenItems = 0;
    bool m_bSlide = false;
    float m_fCurrentItem = 0; // in the top row; fractional while moving
    float m_fPauseCountdown = 0;
    Quad m_quadMask;
};
