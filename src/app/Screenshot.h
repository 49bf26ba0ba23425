#pragma once

#include "core/CStdStr.h"

constexpr int NEXT_FREE_SCREENSHOT = -1;

// Saves the last frame as "screenNNNNN.jpg" or ".bmp" in a folder whose path ends in '/'. Gives the file's name
// without the folder, or an empty text if it couldn't be written, which the system message then says. It is signed
// only while profiles are.
// A number that is taken gives way to the next free one.
CStdStr SaveScreenshot(const CStdStr& sFolder, bool bCompress, bool bSign, int iIndex = NEXT_FREE_SCREENSHOT);
