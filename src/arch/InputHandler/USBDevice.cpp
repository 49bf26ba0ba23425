/*
 * Opens a device by the path found in a ready-made list.
 */
#include "arch/InputHandler/USBDevice.h"

bool USBDevice::Open(std::span<const HidDeviceInfo> devices, int iVendor, int iProduct, int iBlockSize, int iNumToSkip)
{
    for (const HidDeviceInfo& device : devices)
    {
        const bool bMatches =
            (iVendor == ANY_ID || device.iVendor == iVendor) && (iProduct == ANY_ID || device.iProduct == iProduct);
        // Only a match lowers the count: with iNumToSkip at 1, the first match brings it to 0 and
        // the second is opened.
        if (bMatches && iNumToSkip-- == 0)
            return io.open(device.sPath, iBlockSize);
    }
    return false;
}
