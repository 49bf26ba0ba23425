/*
 * Walks a table that pairs each key with the setter it feeds, and calls a setter only when the
 * section gives a value, so the actor keeps its other settings.
 */
#include "actor/BaseTransform.h"

#include "actor/Actor.h"
#include "file/IniFile.h"

void ReadBaseTransform(Actor& actor, const IniFile& ini, const CStdStr& sSection)
{
    static constexpr std::pair<const char*, void (Actor::*)(float)> KEYS[] = {
        {"BaseRotationXDegrees", &Actor::SetBaseRotationX},
        {"BaseRotationYDegrees", &Actor::SetBaseRotationY},
        {"BaseRotationZDegrees", &Actor::SetBaseRotationZ},
        {"BaseZoomX", &Actor::SetBaseZoomX},
        {"BaseZoomY", &Actor::SetBaseZoomY},
        {"BaseZoomZ", &Actor::SetBaseZoomZ},
    };
    for (const auto& [szKey, set] : KEYS)
        if (float f = 0; ini.GetValue(sSection, szKey, f))
            (actor.*set)(f);
}
