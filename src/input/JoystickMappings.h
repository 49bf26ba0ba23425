#pragma once

#include "input/DeviceInput.h"
#include "input/GameInput.h"

#include <span>

struct JoystickBinding
{
    int iSlot;
    DeviceButton deviceButton;
    GameButton gameButton;
    bool bSecondController = false; // for adapters that take two pads
};

// How a known pad or adapter is wired.
struct JoystickMapping
{
    const char* szGame;
    const char* szPattern; // a regular expression for the device's description
    const char* szControllerName;
    std::span<const JoystickBinding> bindings;
};

std::span<const JoystickMapping> GetJoystickMappings();
