#pragma once

#include "actor/ActorFrame.h"
#include "actor/Sprite.h"
#include "rules/MemoryCardState.h"
#include "rules/PlayerNumber.h"

#include <array>

// An icon that follows the state of a player's memory card.
class MemoryCardDisplay : public ActorFrame
{
public:
    void Load(PlayerNumber pn);
    void Update(float fDeltaTime) override;

private:
    PlayerNumber m_PlayerNumber = PLAYER_INVALID;
    std::array<Sprite, NUM_MEMORY_CARD_STATES> m_sprStates;
};
