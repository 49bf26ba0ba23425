/*
 * Numbers the orders that the wheel can take and converts between them and their names.
 */
#pragma once

#include "core/CStdStr.h"
#include "rules/EnumRange.h"

// What the music wheel lists, and in which order.
enum SortOrder : int
{
    SORT_PREFERRED,
    SORT_GROUP,
    SORT_TITLE,
    SORT_BPM,
    SORT_PLAYERS_BEST,
    SORT_TOP_GRADE,
    SORT_ARTIST,
    SORT_EASY_METER,
    SORT_MEDIUM_METER,
    SORT_HARD_METER,
    SORT_CHALLENGE_METER,
    SORT_SORT_MENU,
    SORT_MODE_MENU,
    SORT_COURSES,
    SORT_NONSTOP,
    SORT_ONI,
    SORT_ENDLESS,
    SORT_ROULETTE,
    // Counts the values above it; SORT_INVALID lies beyond, so a loop up to this bound doesn't
    // reach it.
    NUM_SORT_ORDERS,
    SORT_INVALID
};

const CStdStr& SortOrderToString(SortOrder so);
SortOrder StringToSortOrder(const CStdStr& sName);
