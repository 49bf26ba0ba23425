/*
 * Copies hidapi's linked list of devices into a vector, keeping the path and ids of each.
 */
#include "arch/Host/HidDevices.h"

#include <memory>

#include <hidapi.h>

std::vector<HidDeviceInfo> ListHidDevices()
{
    // Zeros match any vendor and product; a null list, on failure or with nothing plugged in,
    // gives an empty result.
    const std::unique_ptr<hid_device_info, decltype(&hid_free_enumeration)> pList(hid_enumerate(0, 0),
                                                                                  hid_free_enumeration);
    std::vector<HidDeviceInfo> devices;
    for (const hid_device_info* pInfo = pList.get(); pInfo; pInfo = pInfo->next)
    {
        // A device is listed once for each of its uses.
        if (pInfo->path && (devices.empty() || devices.back().sPath != pInfo->path))
            devices.push_back({pInfo->path, pInfo->vendor_id, pInfo->product_id});
    }
    hid_exit();
    return devices;
}
