#pragma once

#include "actor/ActorFrame.h"
#include "actor/Sprite.h"
#include "rules/PlayerNumber.h"

// In Battle and Rave, shows the theme's picture of the attack that has just hit a side, if there is one.
class AttackDisplay : public ActorFrame
{
public:
    AttackDisplay();

    // Loads the pictures of the side's character's attacks ahead of the song.
    void Init(PlayerNumber pn);
    void SetAttack(const CStdStr& sModifiers);
    void Update(float fDeltaTime) override;

private:
    PlayerNumber m_PlayerNumber = PLAYER_INVALID;
    Sprite m_sprAttack;
};
