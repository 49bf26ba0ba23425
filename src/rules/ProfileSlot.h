#pragma once

#include "rules/PlayerNumber.h"

// Whose profile is meant. A song or chart that did not come from a profile carries PROFILE_SLOT_INVALID.
enum ProfileSlot : int
{
    PROFILE_SLOT_PLAYER_1,
    PROFILE_SLOT_PLAYER_2,
    PROFILE_SLOT_MACHINE,
    NUM_PROFILE_SLOTS,
    PROFILE_SLOT_INVALID
};

constexpr ProfileSlot PlayerToProfileSlot(PlayerNumber pn)
{
    return static_cast<ProfileSlot>(pn);
}
