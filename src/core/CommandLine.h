#pragma once

#include "core/CStdStr.h"

#include <vector>

// What main received; the first is the program's path.
extern std::vector<CStdStr> ProgramArguments;

// Looks for "--name" or "--name=value", ignoring case and passing over the first `iIndex` matches.
// Without a match, `pValue` is left alone.
bool GetCommandLineArgument(const CStdStr& sName, CStdStr* pValue = nullptr, int iIndex = 0);
