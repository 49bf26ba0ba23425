#pragma once

#include "actor/ActorFrame.h"
#include "rules/PlayerNumber.h"

// Shows how one side is doing. The kinds that ignore SetScore read the stage statistics or the game state themselves.
class ScoreDisplay : public ActorFrame
{
public:
    virtual void Init(PlayerNumber pn) { m_PlayerNumber = pn; }
    virtual void SetScore(int /*iScore*/) {}

protected:
    PlayerNumber m_PlayerNumber = PLAYER_1;
};
