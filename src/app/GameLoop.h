#pragma once

// Runs frames until ExitGame is called, then ends the game in progress.
void GameLoop();

// The loop ends after the current frame.
void ExitGame();

// For the window to call whenever it gains or loses the input focus. Told again of the focus that it has, it keeps
// the keys held.
void OnFocusChange(bool bHasFocus);
// Any thread may ask.
bool AppHasFocus();
