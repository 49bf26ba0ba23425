#pragma once

#include "core/CStdStr.h"

#include <optional>
#include <utility>

// The form in which the key-map file names a button: two numbers joined by a dash.
CStdStr FormatNumberPair(int iFirst, int iSecond);
// Nothing unless the text has exactly two pieces. A piece that is no number reads as 0.
std::optional<std::pair<int, int>> ParseNumberPair(const CStdStr& sText);
