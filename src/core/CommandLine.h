#pragma once

#include "core/CStdStr.h"

#include <vector>

// What main received; the first is the program's path.
extern std::vector<CStdStr> ProgramArguments;

// Looks for "--name" or "--name=value", ignoring case and passing over the first `iIndex` matches.
// Without a match, `pValue` is left alone. The name must be one of the program's options.
bool GetCommandLineArgument(const CStdStr& sName, CStdStr* pValue = nullptr, int iIndex = 0);

// One warning for each argument that is not one of the program's options, naming the option it most likely meant.
// The game starts all the same.
void WarnOfUnknownArguments();
