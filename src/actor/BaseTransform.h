#pragma once

#include "core/CStdStr.h"

class Actor;
class IniFile;

// Sets those of the actor's base rotations and base zooms that a section of a sprite or actor file names.
void ReadBaseTransform(Actor& actor, const IniFile& ini, const CStdStr& sSection);
