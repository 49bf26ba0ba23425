#pragma once

#include "core/CStdStr.h"

// What a screen stands on from the players' choices. A theme may route to a screen before the players have made them;
// the screen then stops the game with a CoreException that names the screen and what is missing, where it would
// otherwise crash on the first use.
//
// Each gives back the screen's name, so that a screen whose members need the choice can check it before they are
// built: `ScreenWithMenuElements(ScreenRequirements::RequireStyle(sName))`.
namespace ScreenRequirements
{
const CStdStr& RequireStyle(const CStdStr& sScreen);
const CStdStr& RequirePlayMode(const CStdStr& sScreen);
const CStdStr& RequireSong(const CStdStr& sScreen);
// Player 1's, as the editor edits them.
const CStdStr& RequireSteps(const CStdStr& sScreen);
} // namespace ScreenRequirements
