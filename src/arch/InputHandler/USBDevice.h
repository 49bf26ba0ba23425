#pragma once

#include "arch/Host/HidDevices.h"
#include "arch/Host/WindowsFileIO.h"

// A USB device that sends reports of a fixed size.
struct USBDevice
{
    static constexpr int ANY_ID = -1;

    WindowsFileIO io;

    // Opens the device of this vendor and product that comes after iNumToSkip others like it in the list.
    bool Open(std::span<const HidDeviceInfo> devices, int iVendor, int iProduct, int iBlockSize, int iNumToSkip);
};
