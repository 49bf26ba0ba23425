/*
 * Turns the life difficulty preference into its number; a scale of 0.8 is found at index 4 and
 * gives 5.
 */
#include "rules/LifeDifficulty.h"

#include "core/PrefsManager.h"

#include <cmath>

int GetLifeDifficulty()
{
    const auto DistanceTo = [](size_t i)
    { return std::abs(LIFE_DIFFICULTY_SCALES[i] - PREFSMAN->m_fLifeDifficultyScale); };
    size_t iNearest = 0;
    for (size_t i = 1; i < LIFE_DIFFICULTY_SCALES.size(); ++i)
        if (DistanceTo(i) <= DistanceTo(iNearest))
            iNearest = i;
    return static_cast<int>(iNearest) + 1;
}
