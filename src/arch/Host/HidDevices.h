#pragma once

#include "core/CStdStr.h"

#include <vector>

struct HidDeviceInfo
{
    CStdStr sPath; // each read of this file gives one input report
    int iVendor;
    int iProduct;
};

// The human-interface devices that are plugged in, each once.
std::vector<HidDeviceInfo> ListHidDevices();
