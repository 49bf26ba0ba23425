#pragma once

#include "input/GameInput.h"

#include <array>

// These are also the first buttons of the game "lights".
enum CabinetLight : int
{
    LIGHT_MARQUEE_UP_LEFT,
    LIGHT_MARQUEE_UP_RIGHT,
    LIGHT_MARQUEE_LR_LEFT,
    LIGHT_MARQUEE_LR_RIGHT,
    LIGHT_BUTTONS_LEFT,
    LIGHT_BUTTONS_RIGHT,
    LIGHT_BASS_LEFT,
    LIGHT_BASS_RIGHT,
    NUM_CABINET_LIGHTS,
    LIGHT_INVALID
};

// A value for each lamp of the cabinet and for the lamp under each game button.
template <typename T>
struct PerLight
{
    std::array<T, NUM_CABINET_LIGHTS> cabinet{};
    std::array<std::array<T, NUM_GAME_BUTTONS>, NUM_GAME_CONTROLLERS> gameButtons{};
};

using LightsState = PerLight<bool>;
