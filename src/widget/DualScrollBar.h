#pragma once

#include "actor/ActorFrame.h"
#include "actor/Sprite.h"
#include "rules/PlayerNumber.h"

// A thumb for each player, gliding up and down. Where the two meet, each shows on the player's own side.
// Its name leads the names of its graphics.
class DualScrollBar : public ActorFrame
{
public:
    // These two come before Load.
    void SetBarHeight(float fHeight) { m_fBarHeight = fHeight; }
    void SetBarTime(float fSeconds) { m_fBarTime = fSeconds; }
    void Load();

    // 0 is the top and 1 the bottom.
    void SetPercentage(PlayerNumber pn, float fPercent);
    void EnablePlayer(PlayerNumber pn, bool bShown);

private:
    void LoadHalf(Sprite& half, PlayerNumber pn, bool bLeft);

    float m_fBarHeight = 100;
    float m_fBarTime = 1;
    PerPlayer<Sprite> m_sprOverHalf;
    PerPlayer<Sprite> m_sprUnderHalf;
};
