/*
 * Pairs a player with a menu button; a fresh or invalidated value has neither, and validity
 * depends on the player alone, whatever the button holds.
 */
#pragma once

#include "rules/PlayerNumber.h"

enum MenuButton : int
{
    MENU_BUTTON_LEFT,
    MENU_BUTTON_RIGHT,
    MENU_BUTTON_UP,
    MENU_BUTTON_DOWN,
    MENU_BUTTON_START,
    MENU_BUTTON_BACK,
    MENU_BUTTON_COIN,
    MENU_BUTTON_OPERATOR,
    NUM_MENU_BUTTONS,
    MENU_BUTTON_INVALID
};

// A player's menu action.
struct MenuInput
{
    PlayerNumber player = PLAYER_INVALID;
    MenuButton button = MENU_BUTTON_INVALID;

    bool IsValid() const { return player != PLAYER_INVALID; }
    void MakeInvalid() { *this = MenuInput(); }
    bool operator==(const MenuInput&) const = default;
};
