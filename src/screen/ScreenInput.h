#pragma once

#include "input/GameInput.h"
#include "input/InputEvent.h"
#include "input/MenuInput.h"
#include "input/StyleInput.h"

// One input event in all its views. A view is invalid where the button has no such meaning.
struct ScreenInput
{
    DeviceInput DeviceI;
    InputEventType type = IET_FIRST_PRESS;
    GameInput GameI;
    MenuInput MenuI;
    StyleInput StyleI;
    ModifierKeys held{}; // as of this event, not of the frame that handles it

    bool IsFirstPress() const { return type == IET_FIRST_PRESS; }
    bool IsPressOrRepeat() const { return IsFirstPress() || type == IET_SLOW_REPEAT || type == IET_FAST_REPEAT; }
    bool IsKey(DeviceButton key) const { return DeviceI.device == DEVICE_KEYBOARD && DeviceI.button == key; }
};
