#pragma once

#include "core/CStdStr.h"

#include <vector>

// What player options and song options share of their text form.

inline constexpr const char* MODIFIER_SEPARATOR = ", ";

// The comma-separated pieces of a modifier text, trimmed and in lower case. None is empty.
std::vector<CStdStr> SplitModifiers(CStdStr sText);
// Two decimals, or one when the second is 0.
CStdStr FormatMultiplier(float fValue);
