#pragma once

#include "actor/BitmapText.h"
#include "rules/PlayerNumber.h"

// The modifiers of the attacks in force on a side, one to a line, the newest on top. The owner loads the font.
class ActiveAttackList : public BitmapText
{
public:
    void Init(PlayerNumber pn) { m_PlayerNumber = pn; }
    void Refresh();
    void Update(float fDeltaTime) override;

private:
    PlayerNumber m_PlayerNumber = PLAYER_INVALID;
};
