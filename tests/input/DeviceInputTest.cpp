/*
 * Reads inputs from their stored "device-button" text and compares the names they get, one form
 * with the device in front and one for players. Text that cannot be read must leave an invalid
 * input behind.
 */
#include "input/DeviceInput.h"
#include "input/GameInput.h"

#include <gtest/gtest.h>

TEST(DeviceInputTest, StoredNumbersHaveTheirNames)
{
    const std::pair<const char*, const char*> CASES[] = {
        {"0-32", "Key space"},        {"0-65", "Key unknown"}, {"0-97", "Key a"},         {"0-130", "Key enter"},
        {"0-161", "Key scroll lock"}, {"0-166", "Key left"},   {"0-189", "Key KP enter"}, {"0-200", "Key unk 10"},
        {"0-512", "Key unknown"},     {"1-8", "Joy1 Z-Up"},    {"3-30", "Joy3 7"},        {"6-56", "Joy6 "},
        {"7-11", "PIU ???"},          {"8-10", "PIU#2 P2 DR"},
    };
    for (const auto& [szStored, szName] : CASES)
    {
        DeviceInput input;
        ASSERT_TRUE(input.FromKeyMapString(szStored));
        EXPECT_EQ(input.toString(), szName);
        // Inputs without a proper name must survive as well, since the stored text holds numbers
        // and not names.
        EXPECT_EQ(input.ToKeyMapString(), szStored);
    }
}

TEST(DeviceInputTest, KeysAndButtonsHaveNamesThatPlayersRead)
{
    const std::pair<const char*, const char*> CASES[] = {
        {"0-32", "Space"},          {"0-103", "G"},           {"0-44", ","},
        {"0-171", "Page Up"},       {"0-172", "Page Down"},   {"0-186", "Keypad +"},
        {"0-189", "Keypad Enter"},  {"0-161", "Scroll Lock"}, {"0-166", "Left"},
        {"0-151", "Left Shift"},    {"0-200", "Key 10"},      {"1-8", "Joy 1 Z-Up"},
        {"3-30", "Joy 3 Button 7"}, {"8-10", "PIU#2 P2 DR"},
    };
    for (const auto& [szStored, szName] : CASES)
    {
        DeviceInput input;
        ASSERT_TRUE(input.FromKeyMapString(szStored));
        EXPECT_EQ(input.GetReadableName(), szName) << szStored;
    }
}

TEST(DeviceInputTest, BrokenKeyMapTextGivesNoInput)
{
    // Exactly two numbers are needed: these have none, one and three. Both inputs start out valid,
    // so the check shows that a failed read clears the old value instead of keeping it.
    for (const char* szText : {"", "3", "1-2-3"})
    {
        DeviceInput device(DEVICE_KEYBOARD, KEY_LEFT);
        GameInput game{GAME_CONTROLLER_1, DANCE_BUTTON_LEFT};
        EXPECT_FALSE(device.FromKeyMapString(szText) || device.IsValid()) << szText;
        EXPECT_FALSE(game.FromString(szText) || game.IsValid()) << szText;
    }
    // Buttons count from 0, so the count itself is the first number out of range.
    EXPECT_FALSE(DeviceInput(DEVICE_JOY1, NUM_JOYSTICK_BUTTONS).IsValid());
}
