#pragma once

#include "core/CStdStr.h"
#include "rules/Difficulty.h"
#include "rules/PlayMode.h"
#include "rules/ProfileSlot.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

class Course;
class LoadingWindow;
class Song;
class SongLookup;
class SongReader;
class Steps;
struct CoreColor;
struct PlayerOptions;
struct SongOptions;
struct Style;

// The library: owns every song under Songs/ and every course, and answers the screens' questions about
// them. Songs live until Reload, courses until Reload or RefreshCourses. Main thread only.
// A loading window is optional wherever one is taken.
class SongManager
{
public:
    // No song takes this many stages.
    static constexpr int ANY_NUMBER_OF_STAGES = 100000;

    SongManager();
    ~SongManager();

    // Loads the songs and courses, generates the automatic courses and writes the catalog.
    void InitAll(LoadingWindow* pWindow);
    // Starts over, checking every song folder against its cache file. The machine profile is saved and read back;
    // when the save fails it stays as it was in memory, and the answer is false.
    bool Reload(LoadingWindow* pWindow = nullptr);
    // Reads one song again and points the game state at its new charts. A chart in use that has gone is a
    // fatal error, unless bAllowNotesLoss lets it become null.
    void RevertFromDisk(Song* pSong, bool bAllowNotesLoss = false);
    // Reads all courses again and points the game state and the unlocks at the new ones.
    void RefreshCourses();
    // Keeps all banners loaded at full size, when the preferences ask for that.
    void PreloadSongImages();

    // Adds the edit charts of the profiles in use to their songs.
    void LoadAllEdits();
    void FreeAllLoadedFromProfiles();
    void CompressNoteData();
    void RegenerateAutogenSteps();
    void RegenerateNonFixedCourses();
    // Call after deleting charts: cached trails and chart identities may still point to them.
    void ForgetDeletedSteps();

    // What the last load of the songs left out. Each was warned about, with its reason, when it was met.
    struct LeftOut
    {
        int iSongs = 0;           // folders in a group folder that gave no song
        int iGroups = 0;          // group folders that can't be reached, with whatever songs they hold
        int iStrayMusicFiles = 0; // music lying in a group folder, outside any song folder
    };
    const LeftOut& GetLeftOut() const { return m_LeftOut; }

    int GetNumSongs() const { return static_cast<int>(m_pSongs.size()); }
    int GetNumGroups() const { return static_cast<int>(m_Groups.size()); }
    int GetNumCourses() const { return static_cast<int>(m_pCourses.size()); }
    static int GetNumStagesForSong(const Song* pSong);

    // In load order, until SortSongs puts them in title order.
    const std::vector<Song*>& GetAllSongs() const { return m_pSongs; }
    void SortSongs();
    // These replace the list's contents. An empty group stands for all groups.
    void GetSongs(std::vector<Song*>& vpOut, const CStdStr& sGroup = "", int iMaxStages = ANY_NUMBER_OF_STAGES) const;
    // Every song of the group, whose name is compared ignoring case, in the order of GetAllSongs.
    const std::vector<Song*>& GetSongsOfGroup(const CStdStr& sGroup) const;
    // The same groups numbered: for each song of GetAllSongs, in that order, and for a name (-1 when it has no songs).
    // Comparing numbers spares reading the group names of songs spread all over memory.
    const std::vector<int>& GetGroupNumbersOfSongs() const;
    int GetGroupNumber(const CStdStr& sGroup) const;
    void GetBestSongs(std::vector<Song*>& vpOut, const CStdStr& sGroup, int iMaxStages = ANY_NUMBER_OF_STAGES,
                      ProfileSlot slot = PROFILE_SLOT_MACHINE) const;
    // Most played first, as of the last UpdateBest. Hidden and locked songs are left out.
    const std::vector<Song*>& GetBestSongs(ProfileSlot slot = PROFILE_SLOT_MACHINE) const { return m_pBestSongs[slot]; }
    const std::vector<Course*>& GetBestCourses(ProfileSlot slot = PROFILE_SLOT_MACHINE) const
    {
        return m_pBestCourses[slot];
    }

    // These append to the list.
    void GetGroupNames(std::vector<CStdStr>& asOut) const;
    void GetAllCourses(std::vector<Course*>& vpOut, bool bIncludeAutogen) const;
    void GetNonstopCourses(std::vector<Course*>& vpOut, bool bIncludeAutogen) const;
    void GetOniCourses(std::vector<Course*>& vpOut, bool bIncludeAutogen) const;
    void GetEndlessCourses(std::vector<Course*>& vpOut, bool bIncludeAutogen) const;

    // These ignore case and give the first match, or null.
    Song* GetSongFromDir(CStdStr sDir) const;
    // The name is the song's folder name or its transliterated full title.
    Song* FindSong(const CStdStr& sGroup, const CStdStr& sName) const;
    // "Group/Name" or "Name".
    Song* FindSong(const CStdStr& sPath) const;
    Course* GetCourseFromPath(const CStdStr& sPath) const;
    Course* GetCourseFromName(const CStdStr& sName) const;
    Course* FindCourse(const CStdStr& sName) const;

    bool DoesGroupExist(const CStdStr& sGroup) const;
    CStdStr GetGroupBannerPath(const CStdStr& sGroup) const;
    static CStdStr ShortenGroupName(CStdStr sGroup);

    // The next of the lists that UpdateShuffled made; null when they are empty.
    Song* GetRandomSong();
    Course* GetRandomCourse();

    // Cheap enough to ask for in every frame. The group must exist.
    CoreColor GetGroupColor(const CStdStr& sGroup) const;
    CoreColor GetSongColor(const Song* pSong) const;
    CoreColor GetDifficultyColor(Difficulty dc) const;

    void UpdateBest();
    void UpdateShuffled();
    void UpdateRankingCourses();

    // The first song of the group's extra1.crs or extra2.crs, or else the group's hardest chart.
    void GetExtraStageInfo(bool bExtra2, const Style* pStyle, Song*& pSongOut, Steps*& pStepsOut, PlayerOptions& poOut,
                           SongOptions& soOut);

private:
    struct Group
    {
        CStdStr sName;
        CStdStr sBannerPath;
    };

    void InitSongsFromDisk(LoadingWindow* pWindow);
    void LoadSongDir(CStdStr sDir, LoadingWindow* pWindow);
    int LoadGroupSongs(const CStdStr& sGroupDir, const std::vector<CStdStr>& asFolders, SongReader& reader,
                       LoadingWindow* pWindow);
    void AddGroup(const CStdStr& sDir, const CStdStr& sGroup);
    void LoadGroupIncludes(const CStdStr& sDir, const CStdStr& sGroup, SongReader& reader);
    // Whether the group already holds the song of that folder, its own or included.
    bool GroupHoldsSongDir(const CStdStr& sGroup, CStdStr sSongDir) const;
    void AddSong(std::unique_ptr<Song> pSong);
    void ReadSongAgain(Song& song);
    void FreeSongs();

    void InitCoursesFromDisk(LoadingWindow* pWindow);
    void InitAutogenCourses();
    void InitArtistCourses();
    Course& AddCourse();
    void FreeCourses();

    const SongLookup& GetLookup() const;
    CStdStr GetExtraStageGroup();
    void GetCourses(PlayMode mode, std::vector<Course*>& vpOut, bool bIncludeAutogen) const;

    std::vector<std::unique_ptr<Song>> m_pOwnedSongs;
    std::vector<Song*> m_pSongs;
    std::array<std::vector<Song*>, NUM_PROFILE_SLOTS> m_pBestSongs;
    std::vector<Song*> m_pShuffledSongs;
    // Built when first needed; dropped whenever m_pSongs changes.
    mutable std::unique_ptr<SongLookup> m_pLookup;
    LeftOut m_LeftOut;
    // Only groups that hold a song.
    std::vector<Group> m_Groups;
    std::unordered_map<CStdStr, size_t> m_GroupIndexByName;

    std::vector<std::unique_ptr<Course>> m_pCourses;
    std::array<std::vector<Course*>, NUM_PROFILE_SLOTS> m_pBestCourses;
    std::vector<Course*> m_pShuffledCourses;

    size_t m_iRandomSong = 0;
    size_t m_iRandomCourse = 0;
};

extern SongManager* SONGMAN;
