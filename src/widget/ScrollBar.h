#pragma once

#include "actor/ActorFrame.h"
#include "actor/Sprite.h"

#include <array>

// An upright bar whose thumb marks the visible part of a circular list, in two pieces where that wraps round.
class ScrollBar : public ActorFrame
{
public:
    ScrollBar();

    void SetBarHeight(int iHeight);
    // Fractions of the list, which wrap into 0 to 1.
    void SetPercentage(float fStart, float fEnd);

private:
    int m_iBarHeight = 0;
    Sprite m_sprTopCap;
    Sprite m_sprBottomCap;
    Sprite m_sprMiddle;
    std::array<Sprite, 2> m_sprThumbs;
};
