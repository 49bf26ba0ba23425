#pragma once

#include "rules/NoteScore.h"
#include "rules/PlayerNumber.h"

// The computer player. It doesn't step: each note is given a judgment drawn from the weights that Data/AI.ini
// lists for its skill.
namespace PlayerAI
{
inline constexpr int NUM_SKILL_LEVELS = 6;
inline constexpr int MAX_SKILL = NUM_SKILL_LEVELS - 1;

// Throws CoreException when a skill's section is missing or has no weight.
void InitFromDisk();
// For a side that the computer controls. Attacks lower its skill until they have faded.
TapNoteScore GetTapNoteScore(PlayerNumber pn);
} // namespace PlayerAI
