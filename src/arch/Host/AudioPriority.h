#pragma once

// Lets the calling thread run ahead of the game's others, as far as the user's limits allow.
void RaiseAudioThreadPriority();
