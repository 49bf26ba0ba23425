/*
 * Makes the driver by the preference as it stands at the call; a later change leaves that driver
 * alone.
 */
#include "arch/MemoryCard/MemoryCardDriver.h"

#include "arch/MemoryCard/MemoryCardDriverThreaded_Windows.h"
#include "arch/MemoryCard/MemoryCardDriver_Null.h"
#include "core/PrefsManager.h"

std::unique_ptr<MemoryCardDriver> MakeMemoryCardDriver()
{
    if (PREFSMAN->m_bMemoryCards)
        return std::make_unique<MemoryCardDriverThreaded_Windows>();
    return std::make_unique<MemoryCardDriver_Null>();
}
