#pragma once

#include "core/CStdStr.h"

// Names for characters that a keyboard cannot type: kana, arrows, notes and the game's own button symbols.
// Names are compared without regard to case.
namespace FontCharAliases
{
bool GetChar(const CStdStr& sName, char16_t& cOut);

// Replaces every "&name;", then every "&#65;" and "&x41;", with its character in UTF-8.
void ReplaceMarkers(CStdStr& sText);
} // namespace FontCharAliases
