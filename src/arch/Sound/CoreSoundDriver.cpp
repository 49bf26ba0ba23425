/*
 * Picks a sound driver by name and works out where in a buffer a timed sound begins. An unknown
 * name gives null from MakeByName, while a driver that cannot start throws out of its constructor.
 */
#include "arch/Sound/CoreSoundDriver.h"

#include "arch/DriverList.h"
#include "arch/Sound/CoreSound_DSound.h"
#include "arch/Sound/CoreSound_DSound_Software.h"
#include "arch/Sound/CoreSound_Null.h"
#include "arch/Sound/CoreSound_WaveOut.h"

#include <algorithm>

namespace
{
std::unique_ptr<CoreSoundDriver> MakeByName(const CStdStr& sName)
{
    LOG->Trace("Initializing driver: %s", sName.c_str());
    if (sName.EqualsNoCase("DirectSound"))
        return std::make_unique<CoreSound_DSound>();
    if (sName.EqualsNoCase("DirectSound-sw"))
        return std::make_unique<CoreSound_DSound_Software>();
    if (sName.EqualsNoCase("WaveOut"))
        return std::make_unique<CoreSound_WaveOut>();
    if (sName.EqualsNoCase("Null"))
        return std::make_unique<CoreSound_Null>();

    LOG->Warn("Unknown sound driver name: %s", sName.c_str());
    return nullptr;
}
} // namespace

std::unique_ptr<CoreSoundDriver> MakeCoreSoundDriver(const CStdStr& sDrivers)
{
    CStdStr sName;
    std::unique_ptr<CoreSoundDriver> pDriver = MakeFirstWorkingDriver(sDrivers, MakeByName, &sName);
    if (pDriver)
        LOG->Info("Sound driver: %s", sName.c_str());
    return pDriver;
}

int CoreSoundDriver::CountLeadingSilence(const CoreTimer& tmStart, int iRate, int64_t iFramesAhead, int iBufferFrames)
{
    // SecondsSince is negative while the start is still to come. A sound due in 0.1 s at 44100 Hz
    // is 4410 frames away; in a 1024-frame buffer heard 4000 frames from now, 410 stay silent. A
    // late start clamps to 0.
    const auto iFramesUntilStart = static_cast<int64_t>(-static_cast<double>(tmStart.SecondsSince()) * iRate);
    return std::clamp<int64_t>(iFramesUntilStart - iFramesAhead, 0, iBufferFrames);
}
