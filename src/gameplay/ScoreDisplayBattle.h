/*
 * Declares a display with a frame and one icon for each inventory slot.
 */
#pragma once

#include "actor/Sprite.h"
#include "gameplay/ScoreDisplay.h"
#include "rules/GameState.h"

// The items in the side's inventory.
class ScoreDisplayBattle : public ScoreDisplay
{
public:
    ScoreDisplayBattle();

    void Update(float fDeltaTime) override;

private:
    struct Slot
    {
        Sprite icon;
        // What Show was last given; empty at first, so an empty slot does nothing.
        CStdStr sModifiers;

        void Show(const CStdStr& sNewModifiers);
    };

    Sprite m_sprFrame;
    std::array<Slot, NUM_INVENTORY_SLOTS> m_Slots;
};
