/*
 * Names the keys and buttons of each device, for logs and for players, and converts them to and
 * from the number pairs of the key map. The names come from tables indexed by button number, so
 * their order is tied to the enums in the header. GetNumDeviceButtons gives the range of each
 * device, on which DeviceInput::IsValid and the loops of InputFilter rest.
 */
#include "input/DeviceInput.h"

#include "core/Assert.h"
#include "core/StringUtil.h"
#include "input/NumberPair.h"

#include <cctype>
#include <iterator>
#include <utility>

namespace
{
// Indexed by key - KEY_DEL, so the names must stand in the order of KeyboardButton.
constexpr const char* KEY_NAMES[] = {
    "delete",     "backspace",   "tab",         "enter",     "pause",     "escape",     "F1",        "F2",
    "F3",         "F4",          "F5",          "F6",        "F7",        "F8",         "F9",        "F10",
    "F11",        "F12",         "F13",         "F14",       "F15",       "F16",        "left ctrl", "right ctrl",
    "left shift", "right shift", "left alt",    "right alt", "left meta", "right meta", "left wnd",  "right wnd",
    "menu",       "num lock",    "scroll lock", "caps lock", "prtsc",     "up",         "down",      "left",
    "right",      "insert",      "home",        "end",       "pgup",      "pgdn",       "KP 0",      "KP 1",
    "KP 2",       "KP 3",        "KP 4",        "KP 5",      "KP 6",      "KP 7",       "KP 8",      "KP 9",
    "KP /",       "KP *",        "KP -",        "KP +",      "KP .",      "KP =",       "KP enter"};
// Catches a missing or surplus name, but not two that are swapped.
static_assert(std::size(KEY_NAMES) == KEY_OTHER_0 - KEY_DEL);

constexpr const char* JOYSTICK_DIRECTION_NAMES[] = {
    "Left",   "Right",   "Up",    "Down",    "Left2",  "Right2",  "Up2",  "Down2",  "Z-Up", "Z-Down", "R-Up", "R-Down",
    "R-Left", "R-Right", "ZR-Up", "ZR-Down", "H-Left", "H-Right", "H-Up", "H-Down", "Aux1", "Aux2",   "Aux3", "Aux4"};
static_assert(std::size(JOYSTICK_DIRECTION_NAMES) == JOY_BUTTON_1);

constexpr const char* PUMP_NAMES[NUM_PUMP_BUTTONS] = {"UL",    "UR",    "MID",    "DL",    "DR",   "Esc",
                                                      "P2 UL", "P2 UR", "P2 MID", "P2 DL", "P2 DR"};

bool IsJoystick(InputDevice device)
{
    return device >= DEVICE_JOY1 && device <= DEVICE_JOY6;
}

CStdStr GetKeyName(DeviceButton key)
{
    if (key == KEY_SPACE)
        return "space";
    // Letters are numbered in lower case, so 103 gives "g", while 71, a capital G, falls through
    // to "unknown".
    if (key > KEY_SPACE && key < KEY_DEL && !(key >= 'A' && key <= 'Z'))
        return FormatString("%c", key);
    if (key >= KEY_DEL && key < KEY_OTHER_0)
        return KEY_NAMES[key - KEY_DEL];
    // Keys without a name of their own are counted from KEY_OTHER_0, which gives "unk 0".
    if (key >= KEY_OTHER_0 && key <= KEY_LAST_OTHER)
        return FormatString("unk %i", key - KEY_OTHER_0);
    return "unknown";
}

// The directions come from the table and the buttons are counted from 1, so JOY_BUTTON_1 gives
// "1". A number out of range gives an empty name.
CStdStr GetJoystickButtonName(DeviceButton button)
{
    if (button < 0 || button >= NUM_JOYSTICK_BUTTONS)
        return "";
    if (button < JOY_BUTTON_1)
        return JOYSTICK_DIRECTION_NAMES[button];
    return FormatString("%d", button - JOY_BUTTON_1 + 1);
}

// Every word capitalised, and the shortened names written out.
CStdStr GetReadableKeyName(DeviceButton key)
{
    // Characters are done here, so that "g" becomes "G". Space isn't among them and becomes
    // "Space" below.
    if (key > KEY_SPACE && key < KEY_DEL)
        return FormatString("%c", std::toupper(key));
    static const std::pair<const char*, const char*> WRITTEN_OUT[] = {
        {"pgup", "page up"},          {"pgdn", "page down"},          {"prtsc", "print screen"},
        {"left wnd", "left windows"}, {"right wnd", "right windows"}, {"left meta", "left super"},
        {"right meta", "right super"}};
    CStdStr sName = GetKeyName(key);
    // Must come before the capitals are set, since the table is in lower case.
    for (const auto& [szShort, szLong] : WRITTEN_OUT)
        if (sName == szShort)
            sName = szLong;
    // "KP +" becomes "keypad +" here and "Keypad +" below.
    if (sName.starts_with("KP "))
        sName = "keypad " + sName.substr(3);
    if (sName.starts_with("unk "))
        return "Key " + sName.substr(4);

    bool bWordStart = true;
    // A letter is raised at the start and after each space: "page up" becomes "Page Up".
    for (char& c : sName)
    {
        if (bWordStart)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        bWordStart = c == ' ';
    }
    return sName;
}

const char* GetPumpButtonName(DeviceButton button)
{
    return button >= 0 && button < NUM_PUMP_BUTTONS ? PUMP_NAMES[button] : "???";
}
} // namespace

// DEVICE_NONE and numbers beyond the enum have 0 buttons, which makes any input of theirs invalid
// and any loop over their buttons empty.
int GetNumDeviceButtons(InputDevice device)
{
    switch (device)
    {
    case DEVICE_KEYBOARD: return NUM_KEYBOARD_BUTTONS;
    case DEVICE_PUMP1:
    case DEVICE_PUMP2: return NUM_PUMP_BUTTONS;
    case DEVICE_PARA: return NUM_PARA_BUTTONS;
    default: return IsJoystick(device) ? NUM_JOYSTICK_BUTTONS : 0;
    }
}

// The first pump has no number, the second does: "PIU UL" and "PIU#2 UL". Para buttons are counted
// from 1. The device must be a real one, as DEVICE_NONE runs into the assertion; a button out of
// range is tolerated.
CStdStr DeviceInput::toString() const
{
    switch (device)
    {
    case DEVICE_KEYBOARD: return "Key " + GetKeyName(button);
    case DEVICE_PUMP1: return FormatString("PIU %s", GetPumpButtonName(button));
    case DEVICE_PUMP2: return FormatString("PIU#%d %s", device - DEVICE_PUMP1 + 1, GetPumpButtonName(button));
    case DEVICE_PARA: return FormatString("Para %d", button + 1);
    default:
        ASSERT(IsJoystick(device));
        return FormatString("Joy%d ", device - DEVICE_JOY1 + 1) + GetJoystickButtonName(button);
    }
}

CStdStr DeviceInput::GetReadableName() const
{
    if (device == DEVICE_KEYBOARD)
        return GetReadableKeyName(button);
    // Pumps and Para have no separate readable form.
    if (!IsJoystick(device))
        return toString();
    const int iJoystick = device - DEVICE_JOY1 + 1;
    if (button >= JOY_BUTTON_1 && button < NUM_JOYSTICK_BUTTONS)
        return FormatString("Joy %d Button %d", iJoystick, button - JOY_BUTTON_1 + 1);
    // Directions end up here, as in "Joy 1 Z-Up".
    return FormatString("Joy %d ", iJoystick) + GetJoystickButtonName(button);
}

// The key numbers up to KEY_DEL are the characters themselves, so they pass unchanged, and Shift
// plays no part. Keys above, such as KEY_LEFT, give 0.
char DeviceInput::ToChar() const
{
    return device == DEVICE_KEYBOARD && button >= 0 && button <= KEY_DEL ? static_cast<char>(button) : '\0';
}

CStdStr DeviceInput::ToKeyMapString() const
{
    return device == DEVICE_NONE ? CStdStr() : FormatNumberPair(device, button);
}

bool DeviceInput::FromKeyMapString(const CStdStr& sText)
{
    const auto numbers = ParseNumberPair(sText);
    if (!numbers)
    {
        // The button keeps its old number, but without a device the input is invalid all the same.
        device = DEVICE_NONE;
        return false;
    }
    // The numbers are taken as they come, so IsValid must be asked before they index a table.
    // Level and time stay as they were.
    device = static_cast<InputDevice>(numbers->first);
    button = numbers->second;
    return true;
}
