#pragma once

#include "actor/ActorFrame.h"
#include "actor/Sprite.h"

#include <array>

// A row of icons, one for each point of a chart's meter.
class DifficultyRating : public ActorFrame
{
public:
    static constexpr int MAX_ICONS = 10;

    DifficultyRating();

    // How many icons show. They stay where they are.
    void SetDifficulty(int iDifficulty);
    // 0 lines the icons up from the left; any other value spreads them from the middle, to suit the present count.
    void SetOrientation(int iOrientation);

private:
    int m_iCurrentDifficulty = 0;
    std::array<Sprite, MAX_ICONS> m_sprIcons;
};
