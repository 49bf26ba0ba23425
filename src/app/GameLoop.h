#pragma once

// Runs frames until ExitGame is called, then ends the game in progress.
void GameLoop();

// Saves the stats and profiles of the game in progress, and ends it.
void EndGameInProgress();

// The loop ends after the current frame. Any thread may ask.
void ExitGame();
// Whether the loop ends after this frame: ExitGame was called, or a message box was answered with Alt+F4.
bool IsQuitting();

// For the window to call whenever it gains or loses the input focus. Told again of the focus that it has, it keeps
// the keys held.
void OnFocusChange(bool bHasFocus);
// Any thread may ask.
bool AppHasFocus();
