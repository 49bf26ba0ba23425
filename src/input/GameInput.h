#pragma once

#include "core/CStdStr.h"
#include "rules/EnumRange.h"

enum GameController : int
{
    GAME_CONTROLLER_1,
    GAME_CONTROLLER_2,
    NUM_GAME_CONTROLLERS,
    GAME_CONTROLLER_INVALID
};

// Each Game numbers its own buttons.
using GameButton = int;
inline constexpr int NUM_GAME_BUTTONS = 20;
inline constexpr GameButton GAME_BUTTON_INVALID = NUM_GAME_BUTTONS + 1;

enum DanceButton : GameButton
{
    DANCE_BUTTON_LEFT,
    DANCE_BUTTON_RIGHT,
    DANCE_BUTTON_UP,
    DANCE_BUTTON_DOWN,
    DANCE_BUTTON_UPLEFT,
    DANCE_BUTTON_UPRIGHT,
    DANCE_BUTTON_START,
    DANCE_BUTTON_BACK,
    DANCE_BUTTON_MENULEFT,
    DANCE_BUTTON_MENURIGHT,
    DANCE_BUTTON_MENUUP,
    DANCE_BUTTON_MENUDOWN,
    DANCE_BUTTON_COIN,
    DANCE_BUTTON_OPERATOR,
    NUM_DANCE_BUTTONS
};

// A button of one of the current game's controllers.
struct GameInput
{
    GameController controller = GAME_CONTROLLER_INVALID;
    GameButton button = GAME_BUTTON_INVALID;

    bool IsValid() const { return controller != GAME_CONTROLLER_INVALID; }
    void MakeInvalid() { *this = GameInput(); }
    bool operator==(const GameInput&) const = default;

    // "controller-button", as in the key-map file. Reading checks the form but not the range of the numbers.
    CStdStr ToString() const;
    bool FromString(const CStdStr& sText);
};
