#pragma once

#include "core/CStdStr.h"
#include "rules/Attack.h"
#include "rules/Difficulty.h"

class Song;

enum CourseEntryType : int
{
    COURSE_ENTRY_FIXED,
    COURSE_ENTRY_RANDOM,
    COURSE_ENTRY_RANDOM_WITHIN_GROUP,
    COURSE_ENTRY_BEST,
    COURSE_ENTRY_WORST,
    NUM_COURSE_ENTRY_TYPES
};

CStdStr CourseEntryTypeToString(CourseEntryType type);

// One line of a course: a loose description of a song and chart, which a trail makes concrete.
struct CourseEntry
{
    bool IsRandom() const { return type == COURSE_ENTRY_RANDOM || type == COURSE_ENTRY_RANDOM_WITHIN_GROUP; }
    bool IsBestOrWorst() const { return type == COURSE_ENTRY_BEST || type == COURSE_ENTRY_WORST; }
    bool HasMeterRange() const { return iLowMeter != -1 && iHighMeter != -1; }

    CourseEntryType type = COURSE_ENTRY_FIXED;
    // The song is kept secret until it is played.
    bool bMystery = false;
    Song* pSong = nullptr;
    CStdStr sGroupName;
    // When invalid, the meter range picks the chart.
    Difficulty difficulty = DIFFICULTY_INVALID;
    // The Difficult trail leaves this entry's chart as it is.
    bool bNoDifficult = false;
    int iLowMeter = -1;
    int iHighMeter = -1;
    // The rank of a best or worst entry, from 0.
    int iPlayersIndex = 0;
    CStdStr sModifiers;
    AttackArray attacks;
};
