/*
 * Turns a driver name, in capitals or not, into a driver, so callers never have to test for null.
 */
#include "arch/Lights/LightsDriver.h"

#include "arch/Lights/LightsDriver_SystemMessage.h"
#include "core/CoreLog.h"

std::unique_ptr<LightsDriver> MakeLightsDriver(const CStdStr& sName)
{
    LOG->Trace("Initializing lights driver: %s", sName.c_str());
    if (sName.EqualsNoCase("SystemMessage"))
        return std::make_unique<LightsDriver_SystemMessage>();
    // "Null" is a proper choice, so it gets the null driver without a warning.
    if (!sName.EqualsNoCase("Null"))
        LOG->Warn("Unknown lights driver name: %s", sName.c_str());
    return std::make_unique<LightsDriver_Null>();
}
