#pragma once

#include "core/CStdStr.h"
#include "rules/EnumRange.h"

enum PlayMode : int
{
    PLAY_MODE_REGULAR,
    PLAY_MODE_NONSTOP,
    PLAY_MODE_ONI,
    PLAY_MODE_ENDLESS,
    PLAY_MODE_BATTLE,
    PLAY_MODE_RAVE,
    NUM_PLAY_MODES,
    PLAY_MODE_INVALID
};

const CStdStr& PlayModeToString(PlayMode pm);
CStdStr PlayModeToThemedString(PlayMode pm);
PlayMode StringToPlayMode(const CStdStr& sName);
