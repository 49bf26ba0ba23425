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

// The modifier keys that were down: either of each pair, but for Shift, whose two keys do different things in the
// editor.
struct ModifierKeys
{
    bool leftShift = false;
    bool rightShift = false;
    bool ctrl = false;
    bool alt = false;

    bool IsShifted() const { return leftShift || rightShift; }
};

struct InputEvent : DeviceInput
{
    InputEventType type = IET_FIRST_PRESS;
    // As they were when this happened. A fast typist's keys overlap, so by the time a frame looks at the event, Shift
    // may be up again, or down for the next key.
    ModifierKeys held{};
};
