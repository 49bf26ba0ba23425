#pragma once

#include "actor/ActorFrame.h"
#include "rules/PlayerNumber.h"

struct StageStats;

// A player's combos as bars along the stage's time line, with the length of the longest written on it.
// Its name is its metrics group.
class ComboGraph : public ActorFrame
{
public:
    // Once only. The path names the theme's font, and with " max" and " normal" added, the graphics of the bars.
    // A stage without a length shows nothing.
    void Load(const CStdStr& sPath, const StageStats& stats, PlayerNumber pn);
};
