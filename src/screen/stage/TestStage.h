#pragma once

#include "core/CStdStr.h"

// While the preference ScreenTestMode is on, the screens that follow gameplay make up what was played, so that a
// theme's author can look at them without playing. With no song to use, these warn and change nothing.
//
// Both hand the screen's name back, so that they can run ahead of its base class, whose background asks who is playing.

// A two-player stage that has just ended, with a life graph and combos.
const CStdStr& WithTestStage(const CStdStr& sScreen);
// A two-player game of three stages, whose records wait for a name.
const CStdStr& WithTestRecords(const CStdStr& sScreen);
