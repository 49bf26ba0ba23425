#pragma once

#include "core/CStdStr.h"

#include <vector>

// Once a frame: takes the filter's events, works out what each means in the current game, and hands those that are
// no global key to the screens. Events wait for a new screen's first update, and are dropped without the focus.
//
// The global keys work on every screen: the Operator and Coin buttons, F2 (reload the theme), Shift+F2 (save the
// statistics), Alt+F4 (quit), Print Screen or Meta+F12 (screenshot), Alt+Enter (full screen) and Pause (mute).
void HandleInputEvents(float fDeltaTime);

// Shift+F2: writes the coin counts and every profile in use. Gives the names of those that failed, for a message.
std::vector<CStdStr> SaveStatistics();

// The frame's time, sped up while Tab is held, slowed while the backquote is, and stopped while both are.
float DebugSpeedKeys(float fDeltaTime);
