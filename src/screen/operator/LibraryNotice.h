#pragma once

#include "core/CStdStr.h"

// What a load of the library left out, told once the game is up: after the first start and after each reload, the
// player learns how much of the library is missing and where the reasons are.

// Empty when nothing was left out.
CStdStr DescribeWhatWasLeftOut(int iSongs, int iGroups, int iPackages, int iStrayMusicFiles);
// Of the songs, by the last load; packages are mounted only at the start.
void TellWhatWasLeftOut(int iPackagesLeftOut = 0);
