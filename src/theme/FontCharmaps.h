#pragma once

#include "core/CStdStr.h"

// Named character sets, which map a whole font page at once: position i is the character that frame i shows.
namespace FontCharmaps
{
// Stands for a frame that shows no character.
inline constexpr char16_t PLACEHOLDER = 0xFEFF;

// Ignores case; null for an unknown name.
const std::u16string* GetCharMap(const CStdStr& sName);
} // namespace FontCharmaps
