#pragma once

#include "core/CStdStr.h"
#include "rules/NoteScore.h"

#include <array>

class Actor;

// A command list for each judgment of a step: "NoneCommand" to "MarvelousCommand".
using ScoreCommands = std::array<CStdStr, NUM_TAP_NOTE_SCORES>;

ScoreCommands LoadScoreCommands(const CStdStr& sNoteSkin, const CStdStr& sGroup);

// Runs the theme's name + "OddCommand" or name + "EvenCommand", as the count is, and then name + "Command".
void RunAlternatingCommands(Actor& actor, const CStdStr& sGroup, const CStdStr& sName, int iCount);
