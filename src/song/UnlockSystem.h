#pragma once

#include "core/CStdStr.h"

#include <array>
#include <set>
#include <vector>

class Course;
class Profile;
class Song;

enum UnlockType : int
{
    UNLOCK_ARCADE_POINTS,
    UNLOCK_DANCE_POINTS,
    UNLOCK_SONG_POINTS,
    UNLOCK_EXTRA_CLEARED,
    UNLOCK_EXTRA_FAILED,
    UNLOCK_TOASTY,
    UNLOCK_CLEARED,
    NUM_UNLOCK_TYPES
};

using UnlockPoints = std::array<float, NUM_UNLOCK_TYPES>;

// One song or course, and the ways to earn it.
struct UnlockEntry
{
    static constexpr int NO_CODE = -1;

    // Locked until the machine reaches any one requirement or the code is entered.
    bool IsLocked() const;

    // A song's path or a course's title.
    CStdStr m_sSongName;
    Song* m_pSong = nullptr;
    Course* m_pCourse = nullptr;
    // Kinds left at 0 do not unlock the entry.
    UnlockPoints m_fRequired{};
    int m_iCode = NO_CODE;
};

// Hides the songs and courses named in Data/Unlocks.dat until the machine has earned them. Every answer is
// worked out from the machine profile when it is asked for.
class UnlockSystem
{
public:
    UnlockSystem();

    // Finds each entry's song or course again, and drops the entries that name nothing.
    void UpdateSongs();

    bool SongIsLocked(const Song* pSong) const;
    bool CourseIsLocked(const Course* pCourse) const;
    // Locked, but to be won in the roulette.
    bool SongIsRoulette(const Song* pSong) const;
    // Whether a song is listed for players to choose: displayed normally and not locked.
    bool SongIsOnOffer(const Song* pSong) const;

    const UnlockEntry* FindLockEntry(const CStdStr& sName) const;
    const std::vector<UnlockEntry>& GetEntries() const { return m_SongEntries; }
    int GetNumUnlocks() const { return static_cast<int>(m_SongEntries.size()); }

    static UnlockPoints GetPoints(const Profile& profile);
    // 0 when nothing more can be earned with points of this kind.
    float PointsUntilNextUnlock(UnlockType type) const;

    // Records the code in the machine profile and in the players' profiles.
    void UnlockCode(int iCode);

private:
    bool Load();
    UnlockEntry ReadEntry(const CStdStr& sName, const CStdStr& sRequirements);

    std::vector<UnlockEntry> m_SongEntries;
    std::set<int> m_RouletteCodes;
};

extern UnlockSystem* UNLOCKMAN;
