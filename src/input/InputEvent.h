#pragma once

#include "input/DeviceInput.h"

enum InputEventType : int
{
    IET_FIRST_PRESS,
    IET_SLOW_REPEAT,
    IET_FAST_REPEAT,
    IET_RELEASE,
    IET_LEVEL_CHANGED // whether or not the button is down
};

struct InputEvent : DeviceInput
{
    InputEventType type = IET_FIRST_PRESS;
};
