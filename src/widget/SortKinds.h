#pragma once

#include "rules/Difficulty.h"
#include "rules/SortOrder.h"

// What the music wheel lists under a sort order. The orders that are neither of the first two list songs.

constexpr bool IsMenuSort(SortOrder so)
{
    return so == SORT_SORT_MENU || so == SORT_MODE_MENU;
}

constexpr bool IsCourseSort(SortOrder so)
{
    return so >= SORT_COURSES && so <= SORT_ENDLESS;
}

// DIFFICULTY_INVALID unless the songs are ordered by the meter of one difficulty.
constexpr Difficulty GetMeterSortDifficulty(SortOrder so)
{
    switch (so)
    {
    case SORT_EASY_METER: return DIFFICULTY_EASY;
    case SORT_MEDIUM_METER: return DIFFICULTY_MEDIUM;
    case SORT_HARD_METER: return DIFFICULTY_HARD;
    case SORT_CHALLENGE_METER: return DIFFICULTY_CHALLENGE;
    default: return DIFFICULTY_INVALID;
    }
}
