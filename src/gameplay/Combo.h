#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "rules/PlayerNumber.h"

// A side's combo, or its run of misses. The number pulses when it changes, and grows with the combo.
class Combo : public ActorFrame
{
public:
    Combo();

    void Init(PlayerNumber pn) { m_PlayerNumber = pn; }
    void SetCombo(int iCombo, int iMisses);

private:
    const CStdStr& GetFullComboCommand() const;

    PlayerNumber m_PlayerNumber = PLAYER_INVALID;
    Sprite m_sprComboLabel;
    Sprite m_sprMissesLabel;
    BitmapText m_textNumber;
};
