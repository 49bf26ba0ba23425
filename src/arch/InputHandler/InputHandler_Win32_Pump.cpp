/*
 * Describes its pads to InputHandler_USBPads, which does the opening, reading and reporting. Pad 0
 * becomes DEVICE_PUMP1 and the next one the device after it; the log counts from 0 too.
 */
#include "arch/InputHandler/InputHandler_Win32_Pump.h"

#include "core/CoreLog.h"

InputHandler_Win32_Pump::InputHandler_Win32_Pump(std::span<const HidDeviceInfo> devices)
    : InputHandler_USBPads({.iVendor = 0x0D2F,
                            .iProduct = 0x0001,
                            .firstDevice = DEVICE_PUMP1,
                            .iMaxPads = NUM_PUMPS,
                            .szDescription = "Pump USB",
                            .szThreadName = "Pump thread",
                            .LogFound = [](int iPad) { LOG->Info("Found Pump pad %i", iPad); }},
                           devices)
{
}
