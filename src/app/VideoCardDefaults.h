#pragma once

#include "core/CStdStr.h"

// Sets the video preferences to what suits the named driver: on the first run, and whenever the driver has changed.
void ApplyVideoCardDefaults(const CStdStr& sDriverName);
