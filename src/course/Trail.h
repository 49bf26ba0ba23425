#pragma once

#include "core/CStdStr.h"
#include "rules/Attack.h"
#include "rules/Difficulty.h"
#include "rules/RadarValues.h"
#include "rules/StepsType.h"

#include <vector>

class BpmRange;
class Song;
class Steps;

// One song of a trail, with the chart to play.
struct TrailEntry
{
    bool ContainsTransformOrTurn() const;
    // Appends the modifiers, as an attack that lasts the whole song, and then the timed attacks.
    void GetAttacks(AttackArray& out) const;

    Song* pSong = nullptr;
    Steps* pSteps = nullptr;
    CStdStr sModifiers;
    AttackArray attacks;
    bool bMystery = false;
    int iLowMeter = -1;
    int iHighMeter = -1;
    // Invalid when the course asked for a meter range.
    Difficulty difficulty = DIFFICULTY_INVALID;
};

// A course resolved for one steps type and course difficulty: the songs and charts to play, in order.
// Trails live in their course's cache and only borrow the songs and charts.
class Trail
{
public:
    void Init() { *this = Trail(); }

    // The course file's meter, or else the rounded mean of the charts' meters.
    int GetMeter() const;
    int GetTotalMeter() const;
    float GetLengthSeconds() const;
    // Appends each song's tempo range, or -1 where the tempo is not to be shown.
    void GetDisplayBpms(BpmRange& out) const;
    bool IsMystery() const;

    // The sum over the charts, after their turns and transforms. Unknown when the songs can change.
    void GetRadarValues(RadarValues& out) const;
    void SetRadarValuesUnknown();

    StepsType m_StepsType = STEPS_TYPE_INVALID;
    CourseDifficulty m_CourseDifficulty = DIFFICULTY_INVALID;
    std::vector<TrailEntry> m_vEntries;
    int m_iSpecifiedMeter = -1;

private:
    mutable bool m_bRadarValuesCached = false;
    mutable RadarValues m_CachedRadarValues;
};
