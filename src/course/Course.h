#pragma once

#include "core/CStdStr.h"
#include "course/CourseEntry.h"
#include "course/Trail.h"
#include "rules/PlayMode.h"

#include <array>
#include <vector>

class Song;
struct CoreColor;

// The values of the CourseSortOrder preference.
enum CourseSortOrder : int
{
    COURSE_SORT_NUM_SONGS,
    COURSE_SORT_AVERAGE_METER,
    COURSE_SORT_TOTAL_METER,
    COURSE_SORT_RANKING
};

// Songs played back to back as one set, read from a *.crs file or generated from a group or an artist.
// The entries name their songs loosely; GetTrail resolves them and remembers the result, so that every
// screen sees the same random picks until the round seed changes.
class Course
{
public:
    // The values of m_iSortRanking.
    enum RankingClass
    {
        RANKING_LISTED = 1,
        RANKING_SHORT = 2,
        RANKING_LONG = 3
    };

    Course();
    void Init();

    // Entries whose song or group is not installed are left out. A file that cannot be read gives a warning and
    // an empty course, which has no trails.
    void LoadFromCRSFile(CStdStr sPath);
    // Warns and gives false when the file was not written; the old file then stays.
    bool Save() const;

    // These fill a freshly constructed course. An empty group stands for all songs.
    void AutogenEndlessFromGroup(const CStdStr& sGroupName, Difficulty dc);
    void AutogenNonstopFromGroup(const CStdStr& sGroupName, Difficulty dc);
    void AutogenOniFromArtist(const CStdStr& sArtistName, const CStdStr& sArtistNameTranslit, std::vector<Song*> aSongs,
                              Difficulty dc);

    CStdStr GetTranslitMainTitle() const;
    CStdStr GetTranslitSubTitle() const;
    CStdStr GetTranslitFullTitle() const;
    CStdStr GetDisplayMainTitle() const;
    CStdStr GetDisplaySubTitle() const;
    CStdStr GetDisplayFullTitle() const;

    PlayMode GetPlayMode() const;
    bool HasBanner() const;
    // Every entry names its song.
    bool IsFixed() const;
    // The first entry that names this song, or null.
    const CourseEntry* FindFixedSong(const Song* pSong) const;
    bool HasMods() const;
    bool HasBestOrWorst() const;
    // The theme lists this course on the ranking screen.
    bool IsRanking() const;
    // Whether it has a Regular trail in the style.
    bool IsPlayableIn(StepsType st) const;
    // False, leaving the output alone, when the songs can change or the course cannot be played.
    bool GetTotalSeconds(StepsType st, float& fSecondsOut) const;

    // The colour on the selection screens, which shows what the courses are sorted by.
    CoreColor GetColor() const;
    void UpdateCourseStats(StepsType st);

    // Null when the course cannot be played so, or when the difficulty would change no chart.
    // The pointer lives as long as the course; what it points to changes when the trail is rebuilt.
    Trail* GetTrail(StepsType st, CourseDifficulty cd = DIFFICULTY_MEDIUM) const;
    // Appends the trail of every course difficulty that the theme shows.
    void GetTrails(std::vector<Trail*>& vpTrailsOut, StepsType st) const;
    // True for any pointer that GetTrail has handed out, even if that trail is stale by now.
    bool OwnsTrail(const Trail* pTrail) const;

    // Call after changing the entries, or after deleting charts that a trail may hold.
    void InvalidateTrails();
    void RegenerateNonFixedTrails();

    bool m_bIsAutogen = false;
    CStdStr m_sPath;
    CStdStr m_sMainTitle;
    CStdStr m_sMainTitleTranslit;
    CStdStr m_sSubTitle;
    CStdStr m_sSubTitleTranslit;
    CStdStr m_sBannerPath;
    bool m_bRepeat = false;
    bool m_bShuffle = false;
    // Lives of the battery; -1 plays with the life bar.
    int m_iLives = -1;
    // By course difficulty; -1 lets the trail compute its meter.
    std::array<int, NUM_DIFFICULTIES> m_iCustomMeter;
    bool m_bSortByMeter = false;
    std::vector<CourseEntry> m_entries;
    int m_iSortTotalMeter = 0;
    int m_iSortRanking = 0;

private:
    struct TrailSlot
    {
        Trail trail;
        bool bCached = false;
        bool bNoTrail = false;
    };

    void MarkTrailsStale() const;

    mutable TrailSlot m_TrailCache[NUM_STEPS_TYPES][NUM_DIFFICULTIES];
    mutable int m_iTrailCacheSeed = 0;
};
