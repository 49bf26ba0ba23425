#pragma once

#include "arch/InputHandler/InputHandler_USBPads.h"

// One parallel-pad adapter. It is not among the handlers that the game starts.
class InputHandler_Win32_Para : public InputHandler_USBPads
{
public:
    explicit InputHandler_Win32_Para(std::span<const HidDeviceInfo> devices = ListHidDevices());
};
