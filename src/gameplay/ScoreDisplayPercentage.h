#pragma once

#include "actor/Sprite.h"
#include "gameplay/PercentageDisplay.h"
#include "gameplay/ScoreDisplay.h"

// The side's share of the stage's dance points.
class ScoreDisplayPercentage : public ScoreDisplay
{
public:
    ScoreDisplayPercentage();

    void Init(PlayerNumber pn) override;

private:
    Sprite m_sprFrame;
    PercentageDisplay m_Percent;
};
