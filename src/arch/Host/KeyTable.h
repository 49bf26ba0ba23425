#pragma once

#include "input/DeviceInput.h"

#include <string_view>

// From the host's names for the places on a keyboard to our keys, which are named as on an American one. A place that
// we have no key for gives '?'.
DeviceButton XkbNameToKey(std::string_view sName);
DeviceButton SdlScancodeToKey(int iScancode);
