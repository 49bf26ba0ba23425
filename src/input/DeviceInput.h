#pragma once

#include "core/CStdStr.h"
#include "core/CoreTimer.h"

// Key maps store these numbers and those of the buttons, so none of them may change. All keyboards are one device.
enum InputDevice : int
{
    DEVICE_KEYBOARD,
    DEVICE_JOY1,
    DEVICE_JOY2,
    DEVICE_JOY3,
    DEVICE_JOY4,
    DEVICE_JOY5,
    DEVICE_JOY6,
    DEVICE_PUMP1,
    DEVICE_PUMP2,
    DEVICE_PARA,
    NUM_INPUT_DEVICES,
    DEVICE_NONE
};

inline constexpr int NUM_JOYSTICKS = 6;
inline constexpr int NUM_PUMPS = 2;

using DeviceButton = int;

// A key that types a character has the number of that character, in lower case.
enum KeyboardButton : DeviceButton
{
    KEY_SPACE = 32,
    KEY_DEL = 127,
    KEY_BACKSPACE,
    KEY_TAB,
    KEY_ENTER,
    KEY_PAUSE,
    KEY_ESC,
    KEY_F1,
    KEY_F2,
    KEY_F3,
    KEY_F4,
    KEY_F5,
    KEY_F6,
    KEY_F7,
    KEY_F8,
    KEY_F9,
    KEY_F10,
    KEY_F11,
    KEY_F12,
    KEY_F13,
    KEY_F14,
    KEY_F15,
    KEY_F16,
    KEY_LCTRL,
    KEY_RCTRL,
    KEY_LSHIFT,
    KEY_RSHIFT,
    KEY_LALT,
    KEY_RALT,
    KEY_LMETA,
    KEY_RMETA,
    KEY_LSUPER,
    KEY_RSUPER,
    KEY_MENU,
    KEY_NUMLOCK,
    KEY_SCRLLOCK,
    KEY_CAPSLOCK,
    KEY_PRTSC,
    KEY_UP,
    KEY_DOWN,
    KEY_LEFT,
    KEY_RIGHT,
    KEY_INSERT,
    KEY_HOME,
    KEY_END,
    KEY_PGUP,
    KEY_PGDN,
    KEY_KP_0,
    KEY_KP_1,
    KEY_KP_2,
    KEY_KP_3,
    KEY_KP_4,
    KEY_KP_5,
    KEY_KP_6,
    KEY_KP_7,
    KEY_KP_8,
    KEY_KP_9,
    KEY_KP_SLASH,
    KEY_KP_ASTERISK,
    KEY_KP_HYPHEN,
    KEY_KP_PLUS,
    KEY_KP_PERIOD,
    KEY_KP_EQUAL,
    KEY_KP_ENTER,
    KEY_OTHER_0,
    KEY_LAST_OTHER = 511,
    KEY_INVALID,
    NUM_KEYBOARD_BUTTONS
};

enum JoystickButton : DeviceButton
{
    JOY_LEFT,
    JOY_RIGHT,
    JOY_UP,
    JOY_DOWN,
    JOY_LEFT_2,
    JOY_RIGHT_2,
    JOY_UP_2,
    JOY_DOWN_2,
    JOY_Z_UP,
    JOY_Z_DOWN,
    JOY_ROT_UP,
    JOY_ROT_DOWN,
    JOY_ROT_LEFT,
    JOY_ROT_RIGHT,
    JOY_ROT_Z_UP,
    JOY_ROT_Z_DOWN,
    JOY_HAT_LEFT,
    JOY_HAT_RIGHT,
    JOY_HAT_UP,
    JOY_HAT_DOWN,
    JOY_AUX_1,
    JOY_AUX_2,
    JOY_AUX_3,
    JOY_AUX_4,
    JOY_BUTTON_1,
    JOY_BUTTON_32 = JOY_BUTTON_1 + 31,
    NUM_JOYSTICK_BUTTONS
};

enum PumpButton : DeviceButton
{
    PUMP_UL,
    PUMP_UR,
    PUMP_MID,
    PUMP_DL,
    PUMP_DR,
    PUMP_ESCAPE,
    PUMP_2P_UL,
    PUMP_2P_UR,
    PUMP_2P_MID,
    PUMP_2P_DL,
    PUMP_2P_DR,
    NUM_PUMP_BUTTONS
};

inline constexpr int NUM_PARA_BUTTONS = 9;
inline constexpr int MAX_DEVICE_BUTTONS = NUM_KEYBOARD_BUTTONS;

// 0 for a number that is no device.
int GetNumDeviceButtons(InputDevice device);

// A key, button, or direction of an axis or hat, with how hard and when it was pressed.
struct DeviceInput
{
    InputDevice device = DEVICE_NONE;
    DeviceButton button = -1;
    float level = 0; // 0 to 1 for an axis
    CoreTimer ts;    // zero until stamped

    DeviceInput() { ts.SetZero(); }
    DeviceInput(InputDevice d, DeviceButton b, float fLevel = 0) : device(d), button(b), level(fLevel) { ts.SetZero(); }
    DeviceInput(InputDevice d, DeviceButton b, float fLevel, const CoreTimer& timestamp)
        : device(d), button(b), level(fLevel), ts(timestamp)
    {
    }

    // The device exists and has such a button, so the pair is safe to index tables with.
    bool IsValid() const { return button >= 0 && button < GetNumDeviceButtons(device); }
    void MakeInvalid() { *this = DeviceInput(); }
    // The same button, whatever the level and time.
    bool operator==(const DeviceInput& other) const { return device == other.device && button == other.button; }

    // For people: "Key left", "Joy1 Z-Up".
    CStdStr toString() const;
    // As a player reads the key or button: "Page Up", "Keypad +", "G", "Joy 1 Button 3".
    CStdStr GetReadableName() const;
    // The character that a key types, or 0.
    char ToChar() const;
    // "device-button", as in the key-map file. Reading checks the form but not the range of the numbers.
    CStdStr ToKeyMapString() const;
    bool FromKeyMapString(const CStdStr& sText);
};
