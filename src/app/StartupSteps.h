#pragma once

#include "core/CStdStr.h"

void ApplyLogPreferences();
void WriteLogHeader(const char* szBuildTime);

// Removes what saves that were cut short left in the folders that the game writes: the settings, records and
// profiles, caches, screenshots and courses.
void RemoveStrayTempFiles();

// Mounts every ZIP and scrambled package in and below the folder at the top of the file tree. Gives the number of
// packages that were left out, each with a warning.
int MountPackageFolders(const CStdStr& sFolder);

// Chooses the caching preferences anew when the machine's memory is not what it was at the last start.
void CheckSettingsChanged();
