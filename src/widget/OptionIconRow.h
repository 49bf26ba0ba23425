#pragma once

#include "actor/ActorFrame.h"
#include "widget/OptionIcon.h"

#include <array>

// A header and the options that a player has on, each as near to the slot of its kind as there is room.
class OptionIconRow : public ActorFrame
{
public:
    static constexpr int NUM_SLOTS = 7;

    OptionIconRow();

    void Load(PlayerNumber pn) { m_PlayerNumber = pn; }
    // Reads the options from the game state. Load comes first.
    void Refresh();

    // Deals out the options of PlayerOptions::GetString. Those that find no room are left out.
    static std::array<CStdStr, NUM_SLOTS> AssignSlots(const CStdStr& sOptions);

private:
    PlayerNumber m_PlayerNumber = NUM_PLAYERS;
    std::array<OptionIcon, 1 + NUM_SLOTS> m_Icons;
};
