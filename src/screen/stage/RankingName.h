#pragma once

#include "core/CStdStr.h"
#include "rules/PlayerNumber.h"

#include <string>

// The name that the player's profile remembers, cut to the length. Empty without a profile.
std::u16string GetLastRankingName(PlayerNumber pn, size_t iMaxLength);
// Gives the player's waiting records the name, without its outer spaces. A profile remembers it as it was typed.
// Returns the name as the records keep it: empty when it was refused.
CStdStr SignRecords(PlayerNumber pn, const std::u16string& sName);
