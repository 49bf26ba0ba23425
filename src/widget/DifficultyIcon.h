#pragma once

#include "actor/Sprite.h"
#include "rules/Difficulty.h"
#include "rules/PlayerNumber.h"

class Steps;
class Trail;

// A picture of a difficulty. Its graphic has a frame for each difficulty, or for each difficulty and player.
class DifficultyIcon : public Sprite
{
public:
    // Any other number of frames is reported in a dialog, and the icon then shows nothing.
    bool Load(const CoreTextureID& id) override;

    void SetFromDifficulty(PlayerNumber pn, Difficulty dc);
    // Null shows nothing.
    void SetFromSteps(PlayerNumber pn, const Steps* pSteps);
    void SetFromTrail(PlayerNumber pn, const Trail* pTrail);

    bool EarlyAbortDraw() override { return m_bBlank || Sprite::EarlyAbortDraw(); }

private:
    bool m_bBlank = false;
};
