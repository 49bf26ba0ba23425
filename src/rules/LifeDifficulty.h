#pragma once

#include <array>

// What the life difficulties 1 to 7 stand for in the preference LifeDifficultyScale.
inline constexpr std::array LIFE_DIFFICULTY_SCALES = {1.6f, 1.4f, 1.2f, 1.0f, 0.8f, 0.6f, 0.4f};

// The one, from 1 to 7, that lies nearest to the preference; the harder of two.
int GetLifeDifficulty();
