/*
 * Describes a single pad to InputHandler_USBPads, which does the opening, reading and reporting.
 * With iMaxPads at 1 the pad number is always 0, so the log callback ignores it.
 */
#include "arch/InputHandler/InputHandler_Win32_Para.h"

#include "core/CoreLog.h"

InputHandler_Win32_Para::InputHandler_Win32_Para(std::span<const HidDeviceInfo> devices)
    : InputHandler_USBPads({.iVendor = 0x0507,
                            .iProduct = 0x0409,
                            .firstDevice = DEVICE_PARA,
                            .iMaxPads = 1,
                            .szDescription = "Para USB",
                            .szThreadName = "Para thread",
                            .LogFound = [](int) { LOG->Info("Found Para controller"); }},
                           devices)
{
}
