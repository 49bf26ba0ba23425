#pragma once

#include "core/CStdStr.h"

enum LifeType : int
{
    LIFE_BAR,
    LIFE_BATTERY
};

enum DrainType : int
{
    DRAIN_NORMAL,
    DRAIN_NO_RECOVER,
    DRAIN_SUDDEN_DEATH
};

// From the strictest to the most lenient.
enum FailType : int
{
    FAIL_IMMEDIATE,
    FAIL_30_MISSES,
    FAIL_END_OF_SONG,
    FAIL_OFF
};

// The modifiers that both players share.
struct SongOptions
{
    // As many as the battery's count has room for, and the one life that lets it run out.
    static constexpr int FEWEST_BATTERY_LIVES = 1;
    static constexpr int MOST_BATTERY_LIVES = 99;
    // A count of lives from a modifier or a course, kept to what the battery can hold, with one warning for each
    // text that asks for more or fewer, and -1 with a warning for one that is no count. sWhere names where the text
    // came from.
    static int KeepLivesWithinBattery(const CStdStr& sLives, const CStdStr& sWhere);

    LifeType m_LifeType = LIFE_BAR;
    DrainType m_DrainType = DRAIN_NORMAL;
    int m_iBatteryLives = 4;
    FailType m_FailType = FAIL_IMMEDIATE;
    float m_fMusicRate = 1;
    bool m_bAssistTick = false;
    bool m_bAutoSync = false;
    bool m_bSaveScore = true;

    void Init() { *this = SongOptions(); }
    // Applies a comma-separated modifier text on top of the current values. Words it doesn't know are ignored, so
    // the text may hold player modifiers too.
    void FromString(const CStdStr& sOptions);
    CStdStr GetString() const;
    // The same in the theme's words, for players to read, with the fail type that applies.
    CStdStr GetThemedString() const;
    // A battery fails the moment it runs out, whatever fail type was chosen.
    FailType GetAppliedFailType() const { return m_LifeType == LIFE_BATTERY ? FAIL_IMMEDIATE : m_FailType; }

    // The fail type that the preference DefaultModifiers chooses.
    static FailType GetDefaultFailType();

    bool operator==(const SongOptions&) const = default;
};
