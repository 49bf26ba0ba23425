#pragma once

struct Game;

// Each game keeps its own announcer, theme and default modifiers, in Data/GamePrefs.ini.

// Also switches the announcer and the theme. A game without its default note skin gives way to the default game.
void ReadGamePrefsFromDisk(bool bSwitchToLastPlayedGame);
// False, with a warning, when the file was not written.
bool SaveGamePrefsToDisk();

// Saves the current game's choices and key maps and loads those of the new one.
void ChangeCurrentGame(const Game* g);

// Reloads the game's choices and key maps and resets the game state, as at start-up.
void ResetToInitialScreen(bool bGoToFirstScreen = true);
