#pragma once

#include "core/CStdStr.h"
#include "rules/PlayerOptions.h"
#include "rules/SongOptions.h"
#include "rules/StepsType.h"

class Song;
class Steps;

// What the players who have earned an extra stage must play.
struct ExtraStage
{
    Song* pSong = nullptr;
    Steps* pSteps = nullptr;
    PlayerOptions playerOptions;
    SongOptions songOptions;
};

// The first song of the course extra1.crs or extra2.crs in the group's folder; without one, the group's hardest
// chart under fixed, harsh modifiers. The group must have a chart of the steps type.
ExtraStage ChooseExtraStage(const CStdStr& sGroup, bool bExtra2, StepsType st);
