#pragma once

#include "arch/InputHandler/InputHandler_USBPads.h"

// Up to two five-panel pads.
class InputHandler_Win32_Pump : public InputHandler_USBPads
{
public:
    explicit InputHandler_Win32_Pump(std::span<const HidDeviceInfo> devices = ListHidDevices());
};
