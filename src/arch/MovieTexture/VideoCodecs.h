#pragma once

#include "core/CStdStr.h"

#include <cstdint>

// What the "DShow" movie driver tells the log and the player about the installed codecs.

void ListVideoCodecs();
// Shows a notice if the description is that of a DivX codec which is known to be unstable.
void CheckDivXVersion(const CStdStr& sCode, const CStdStr& sDescription);
void WarnMissingDivX(const char* szWhat, int iResult);

// The four bytes, lowest first, made printable.
CStdStr FourCCToString(uint32_t iFourCC);
