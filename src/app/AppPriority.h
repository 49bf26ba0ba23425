#pragma once

// The game asks for more of the processor while it has the focus, unless the preferences say otherwise.
void BoostAppPriority();
void RestorePriority();
