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
    // Either Shift key was down when this happened. A fast typist's keys overlap, so by the time a frame looks at
    // the event, Shift may be up again, or down for the next key.
    bool shifted = false;
};
