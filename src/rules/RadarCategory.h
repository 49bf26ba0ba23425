#pragma once

#include "core/CStdStr.h"
#include "rules/EnumRange.h"

// The first five are the axes of the groove radar; from RADAR_TAPS on they are counts.
enum RadarCategory : int
{
    RADAR_STREAM,
    RADAR_VOLTAGE,
    RADAR_AIR,
    RADAR_FREEZE,
    RADAR_CHAOS,
    RADAR_TAPS,
    RADAR_JUMPS,
    RADAR_HOLDS,
    RADAR_MINES,
    RADAR_HANDS,
    NUM_RADAR_CATEGORIES,
    RADAR_CATEGORY_INVALID
};

const CStdStr& RadarCategoryToString(RadarCategory rc);
CStdStr RadarCategoryToThemedString(RadarCategory rc);
