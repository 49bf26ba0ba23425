#pragma once

#include "rules/PlayerNumber.h"

// A column of a player's notes.
struct StyleInput
{
    PlayerNumber player = PLAYER_INVALID;
    int col = -1;

    bool IsValid() const { return player != PLAYER_INVALID; }
    void MakeInvalid() { *this = StyleInput(); }
    bool operator==(const StyleInput&) const = default;
};
