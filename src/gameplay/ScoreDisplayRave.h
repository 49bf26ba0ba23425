#pragma once

#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "gameplay/ScoreDisplay.h"
#include "rules/Attack.h"

// The side's super meter: its level, and a stream that fills on the way to the next.
class ScoreDisplayRave : public ScoreDisplay
{
public:
    ScoreDisplayRave();

    void Init(PlayerNumber pn) override;
    void Update(float fDeltaTime) override;

private:
    Sprite m_sprFrameBase;
    std::array<Sprite, NUM_ATTACK_LEVELS> m_sprStreams;
    Sprite m_sprFrameOverlay;
    BitmapText m_textLevel;
    int m_iLastLevel = 0;
};
