/*
 * Holds fixed tables that say which button of a known pad or adapter plays which game button, and
 * hands them out as one list. Each row of MAPPINGS ties a game and a pattern for the device's
 * description to one of the binding tables, and two devices wired alike can share a table.
 * InputMapper goes through the list in order and enters the bindings of each row that matches.
 */
#include "input/JoystickMappings.h"

namespace
{
// By the number that the button is shown with.
constexpr DeviceButton Button(int iNumber)
{
    // Shown numbers start at 1, so Button(1) is JOY_BUTTON_1 itself and Button(16) lies 15 after
    // it.
    return JOY_BUTTON_1 + iNumber - 1;
}

// Stands for the last field of a binding; rows that leave the field out belong to the first
// controller.
constexpr bool SECOND = true;

constexpr JoystickBinding BOOM_CONVERTOR[] = {
    {0, Button(16), DANCE_BUTTON_LEFT},
    {0, Button(14), DANCE_BUTTON_RIGHT},
    {0, Button(13), DANCE_BUTTON_UP},
    {0, Button(15), DANCE_BUTTON_DOWN},
};

// The first number is the slot, so a game button can have two sources: Left is JOY_LEFT in slot 0
// and Button(1) in slot 1. No table here uses DEFAULT_KEY_SLOT, which is refilled with keyboard
// keys.
constexpr JoystickBinding GAMEPAD_PRO[] = {
    {0, JOY_LEFT, DANCE_BUTTON_LEFT},     {0, JOY_RIGHT, DANCE_BUTTON_RIGHT}, {0, JOY_UP, DANCE_BUTTON_UP},
    {0, JOY_DOWN, DANCE_BUTTON_DOWN},     {1, Button(1), DANCE_BUTTON_LEFT},  {1, Button(3), DANCE_BUTTON_RIGHT},
    {1, Button(4), DANCE_BUTTON_UP},      {1, Button(2), DANCE_BUTTON_DOWN},  {0, Button(5), DANCE_BUTTON_UPLEFT},
    {0, Button(6), DANCE_BUTTON_UPRIGHT}, {0, Button(9), DANCE_BUTTON_BACK},  {0, Button(10), DANCE_BUTTON_START},
};

// Differs from GAMEPAD_PRO in the numbered buttons: Left, for one, is Button(4) here, not
// Button(1).
constexpr JoystickBinding SIDEWINDER[] = {
    {0, JOY_LEFT, DANCE_BUTTON_LEFT},     {0, JOY_RIGHT, DANCE_BUTTON_RIGHT}, {0, JOY_UP, DANCE_BUTTON_UP},
    {0, JOY_DOWN, DANCE_BUTTON_DOWN},     {1, Button(4), DANCE_BUTTON_LEFT},  {1, Button(2), DANCE_BUTTON_RIGHT},
    {1, Button(5), DANCE_BUTTON_UP},      {1, Button(1), DANCE_BUTTON_DOWN},  {0, Button(7), DANCE_BUTTON_UPLEFT},
    {0, Button(8), DANCE_BUTTON_UPRIGHT}, {0, Button(9), DANCE_BUTTON_BACK},  {0, Button(10), DANCE_BUTTON_START},
};

// The directions come from the hat, not from JOY_LEFT and its like. Back and Start are on 10 and
// 9, the other way round from GAMEPAD_PRO.
constexpr JoystickBinding SUPER_JOY_BOX[] = {
    {0, JOY_HAT_LEFT, DANCE_BUTTON_LEFT}, {0, JOY_HAT_RIGHT, DANCE_BUTTON_RIGHT}, {0, JOY_HAT_UP, DANCE_BUTTON_UP},
    {0, JOY_HAT_DOWN, DANCE_BUTTON_DOWN}, {1, Button(4), DANCE_BUTTON_LEFT},      {1, Button(2), DANCE_BUTTON_RIGHT},
    {1, Button(1), DANCE_BUTTON_UP},      {1, Button(3), DANCE_BUTTON_DOWN},      {0, Button(5), DANCE_BUTTON_UPLEFT},
    {0, Button(6), DANCE_BUTTON_UPRIGHT}, {1, Button(7), DANCE_BUTTON_UPLEFT},    {1, Button(8), DANCE_BUTTON_UPRIGHT},
    {0, Button(10), DANCE_BUTTON_BACK},   {0, Button(9), DANCE_BUTTON_START},
};

// The directions arrive as buttons 13 to 16, as in BOOM_CONVERTOR, but in another order: 13 is
// Left here and Up there.
constexpr JoystickBinding NTPAD[] = {
    {0, Button(13), DANCE_BUTTON_LEFT},   {0, Button(15), DANCE_BUTTON_RIGHT}, {0, Button(16), DANCE_BUTTON_UP},
    {0, Button(14), DANCE_BUTTON_DOWN},   {1, Button(1), DANCE_BUTTON_LEFT},   {1, Button(3), DANCE_BUTTON_RIGHT},
    {1, Button(4), DANCE_BUTTON_UP},      {1, Button(2), DANCE_BUTTON_DOWN},   {0, Button(5), DANCE_BUTTON_UPLEFT},
    {0, Button(6), DANCE_BUTTON_UPRIGHT}, {1, Button(7), DANCE_BUTTON_UPLEFT}, {1, Button(8), DANCE_BUTTON_UPRIGHT},
    {0, Button(9), DANCE_BUTTON_BACK},    {0, Button(10), DANCE_BUTTON_START},
};

// Up-left is on 7 and 8 and up-right on 5 and 6, so the two slots of a game button hold
// neighbouring numbers.
constexpr JoystickBinding PSXPAD[] = {
    {0, JOY_LEFT, DANCE_BUTTON_LEFT},     {0, JOY_RIGHT, DANCE_BUTTON_RIGHT},  {0, JOY_UP, DANCE_BUTTON_UP},
    {0, JOY_DOWN, DANCE_BUTTON_DOWN},     {1, Button(2), DANCE_BUTTON_LEFT},   {1, Button(1), DANCE_BUTTON_RIGHT},
    {1, Button(4), DANCE_BUTTON_UP},      {1, Button(3), DANCE_BUTTON_DOWN},   {0, Button(7), DANCE_BUTTON_UPLEFT},
    {0, Button(5), DANCE_BUTTON_UPRIGHT}, {1, Button(8), DANCE_BUTTON_UPLEFT}, {1, Button(6), DANCE_BUTTON_UPRIGHT},
    {0, Button(10), DANCE_BUTTON_BACK},   {0, Button(9), DANCE_BUTTON_START},
};

// Start is Button(9) and Back is Button(10), as in PSXPAD, while the directions use the hat.
constexpr JoystickBinding XBOX_GAMEPAD[] = {
    {0, JOY_HAT_LEFT, DANCE_BUTTON_LEFT}, {0, JOY_HAT_RIGHT, DANCE_BUTTON_RIGHT}, {0, JOY_HAT_UP, DANCE_BUTTON_UP},
    {0, JOY_HAT_DOWN, DANCE_BUTTON_DOWN}, {1, Button(1), DANCE_BUTTON_DOWN},      {1, Button(2), DANCE_BUTTON_RIGHT},
    {1, Button(3), DANCE_BUTTON_LEFT},    {1, Button(4), DANCE_BUTTON_UP},        {0, Button(7), DANCE_BUTTON_UPLEFT},
    {0, Button(8), DANCE_BUTTON_UPRIGHT}, {0, Button(9), DANCE_BUTTON_START},     {0, Button(10), DANCE_BUTTON_BACK},
};

// One device reports both pads. The second pad's numbers are the first's plus 16: Up is 13 and 29,
// Start is 10 and 26.
constexpr JoystickBinding EMS_USB2[] = {
    {0, Button(13), DANCE_BUTTON_UP},
    {0, Button(16), DANCE_BUTTON_LEFT},
    {0, Button(14), DANCE_BUTTON_RIGHT},
    {0, Button(15), DANCE_BUTTON_DOWN},
    {0, Button(3), DANCE_BUTTON_UPLEFT},
    {0, Button(2), DANCE_BUTTON_UPRIGHT},
    {0, Button(10), DANCE_BUTTON_START},
    {0, Button(29), DANCE_BUTTON_UP, SECOND},
    {0, Button(30), DANCE_BUTTON_RIGHT, SECOND},
    {0, Button(31), DANCE_BUTTON_DOWN, SECOND},
    {0, Button(32), DANCE_BUTTON_LEFT, SECOND},
    {0, Button(18), DANCE_BUTTON_UPRIGHT, SECOND},
    {0, Button(19), DANCE_BUTTON_UPLEFT, SECOND},
    {0, Button(26), DANCE_BUTTON_START, SECOND},
};

// Game buttons are given as plain indexes here. PUMP_ESCAPE is bound for the first controller
// only.
constexpr JoystickBinding PUMP_USB[] = {
    {0, PUMP_UL, 0},
    {0, PUMP_UR, 1},
    {0, PUMP_MID, 2},
    {0, PUMP_DL, 3},
    {0, PUMP_DR, 4},
    {0, PUMP_ESCAPE, 6},
    {0, PUMP_2P_UL, 0, SECOND},
    {0, PUMP_2P_UR, 1, SECOND},
    {0, PUMP_2P_MID, 2, SECOND},
    {0, PUMP_2P_DL, 3, SECOND},
    {0, PUMP_2P_DR, 4, SECOND},
};

// The second column is a regular expression, so characters special to one need escaping in a new
// row. Spaces count as well: the pattern of GamePad Pro USB ends in one.
constexpr JoystickMapping MAPPINGS[] = {
    {"dance", "GIC USB Joystick", "Boom USB convertor (black/gray)", BOOM_CONVERTOR},
    {"dance", "4 axis 16 button joystick", "PC Magic Box", BOOM_CONVERTOR},
    {"dance", "GamePad Pro USB ", "GamePad Pro USB", GAMEPAD_PRO},
    {"dance", "SideWinder Game Pad USB version 1.0", "SideWinder Game Pad USB", SIDEWINDER},
    {"dance", "4 axis 12 button joystick with hat switch", "Super Joy Box 5", SUPER_JOY_BOX},
    {"dance", "MP-8866 Dual USB Joypad", "Super Dual Box", SUPER_JOY_BOX},
    {"dance", "NTPAD", "NTPAD", NTPAD},
    {"dance", "Psx Gamepad", "PSXPAD", PSXPAD},
    {"dance", "XBOX Gamepad Plugin V0.01", "X-Box gamepad", XBOX_GAMEPAD},
    {"dance", "0b43:0003", "EMS USB2", EMS_USB2},
    {"pump", "Pump USB", "Pump USB pad", PUMP_USB},
};
} // namespace

// The span points at a constant array that lasts for the whole run, so callers may keep it.
std::span<const JoystickMapping> GetJoystickMappings()
{
    return MAPPINGS;
}
