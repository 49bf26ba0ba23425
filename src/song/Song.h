#pragma once

#include "core/CStdStr.h"
#include "notes/TimingData.h"
#include "rules/Difficulty.h"
#include "rules/ProfileSlot.h"
#include "rules/StepsType.h"
#include "song/BackgroundChange.h"
#include "song/LyricSegment.h"

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class BpmRange;
class NotesLoader;
class Steps;
struct Style;

// One song folder in memory: its texts, the names of its files, its timing and its charts, which it owns.
// Loading and saving are in SongFiles.cpp, and filling in what a chart file leaves out in SongTidying.cpp.
class Song
{
public:
    enum SelectableState
    {
        SELECTABLE_YES,
        SELECTABLE_ROULETTE,
        SELECTABLE_NO,
    };
    enum BpmDisplayMode
    {
        BPM_DISPLAY_ACTUAL,
        BPM_DISPLAY_SPECIFIED,
        BPM_DISPLAY_RANDOM,
    };
    static constexpr float DEFAULT_SAMPLE_SECONDS = 12;
    // A load keeps the preview that a song file gives when its length lies within these, and its start is set and no
    // later than GetMusicSecondsBeyond (the length); it chooses anew whichever is not (FitPreviewInsideMusic).
    static constexpr float MIN_SAMPLE_SECONDS = 3, MAX_SAMPLE_SECONDS = 30;

    Song();
    ~Song();
    // Deletes every chart and returns to the constructed state.
    void Reset();

    // From the song cache where that is allowed and sound, else from the folder ("Songs/Group/Title"), which is
    // then cached. False when there is no chart file or no music.
    bool LoadFromSongDir(CStdStr sDir);

    // Loading in two halves, so that several songs can be read at once. ReadSongDir may run on any thread while a
    // DeferredLog keeps its lines: it writes nothing that another song could see, and leaves the banner cache's step
    // in that log. After the log's replay, FinishLoading writes the song's cache on the loading thread, in the order of
    // the songs; LoadFromSongDir is the two in a row.
    struct Reading
    {
        bool bMayUseCache = false; // as the caches stood when the reading began
        bool bFromCache = false;
        bool bRead = false;
        // Made ahead for the cache file.
        std::optional<CStdStr> sCacheText;
        std::optional<unsigned> uDirHash;
    };
    void ReadSongDir(CStdStr sDir, Reading& out);
    // False when the song's cache file would now be taken or left where the reading did otherwise; the song must then
    // be loaded again.
    bool CacheStillAsRead(const Reading& reading) const;
    bool FinishLoading(const Reading& reading);
    // The reader for the folder's chart file, or null.
    static std::unique_ptr<NotesLoader> MakeLoader(const CStdStr& sDir);
    // Finds the music and images, measures the charts and supplies defaults, after a chart file has been read.
    void TidyUpData(const std::set<CStdStr>& imagesNotToUse = {});
    void ReCalculateRadarValuesAndLastBeat();
    void TranslateTitles();

    // Writes the QN, DWI and cache files. False, with a warning, when the QN or DWI file was not written; the path of
    // the one that was not goes into pUnwritten, when given.
    bool SaveToSongFile(CStdStr* pUnwritten = nullptr);
    // With the text, when one was made ahead.
    bool SaveToQNFile(const CStdStr& sPath, bool bSavingCache, const CStdStr* pText = nullptr) const;
    bool SaveToDWIFile() const;
    // When this fails the song has no cache file and its charts keep their notes in memory.
    bool SaveToCacheFile();

    const CStdStr& GetSongDir() const { return m_sSongDir; }
    const CStdStr& GetSongFilePath() const;
    CStdStr GetCacheFilePath() const { return GetCacheFilePath(m_sSongDir); }
    static CStdStr GetCacheFilePath(CStdStr sSongDir);
    // Empty for no file, or for one outside the game's root.
    CStdStr GetMusicPath() const { return GetSongAssetPath(m_sMusicFile, m_sSongDir); }
    CStdStr GetBannerPath() const { return GetSongAssetPath(m_sBannerFile, m_sSongDir); }
    CStdStr GetLyricsPath() const { return GetSongAssetPath(m_sLyricsFile, m_sSongDir); }
    CStdStr GetBackgroundPath() const { return GetSongAssetPath(m_sBackgroundFile, m_sSongDir); }
    CStdStr GetCDTitlePath() const { return GetSongAssetPath(m_sCDTitleFile, m_sSongDir); }
    static CStdStr GetSongAssetPath(const CStdStr& sFile, const CStdStr& sSongDir);
    // These ask the file system. A banner must also have been a picture when the folder was last read.
    bool HasMusic() const { return HasAsset(m_sMusicFile); }
    bool HasBanner() const { return m_bHasBanner && HasAsset(m_sBannerFile); }
    bool HasLyrics() const { return HasAsset(m_sLyricsFile); }
    bool HasBackground() const { return HasAsset(m_sBackgroundFile); }
    bool HasCDTitle() const { return HasAsset(m_sCDTitleFile); }
    // Whether the file that the song names is there, and inside the game's root.
    bool HasAsset(const CStdStr& sFile) const;

    // Native or transliterated, as the ShowNative preference says.
    const CStdStr& GetDisplayMainTitle() const;
    const CStdStr& GetDisplaySubTitle() const;
    const CStdStr& GetDisplayArtist() const;
    CStdStr GetDisplayFullTitle() const;
    // The transliteration where there is one.
    const CStdStr& GetTranslitMainTitle() const;
    const CStdStr& GetTranslitSubTitle() const;
    const CStdStr& GetTranslitArtist() const;
    CStdStr GetTranslitFullTitle() const;
    // By folder name or full title, ignoring case; an empty group matches any.
    bool Matches(const CStdStr& sGroup, const CStdStr& sSong) const;

    // Adds the lowest and the highest tempo to show.
    void GetDisplayBPM(BpmRange& addTo) const;
    bool HasSignificantBpmChangesOrStops() const;
    float GetBPMAtBeat(float fBeat) const { return m_Timing.GetBPMAtBeat(fBeat); }
    float GetBeatFromElapsedTime(float fSeconds) const { return m_Timing.GetBeatFromElapsedTime(fSeconds); }
    float GetElapsedTimeFromBeat(float fBeat) const { return m_Timing.GetElapsedTimeFromBeat(fBeat); }
    // How much of the music lies beyond its first seconds: the latest start of a preview that long, and the longest
    // preview from that start. Counted in the milliseconds that a song file holds, so that the editor's preview is
    // kept by the next load exactly; below 0 when the music is shorter.
    float GetMusicSecondsBeyond(float fSeconds) const;
    // Every load's last word on the preview, from a song file or a cache file alike: both times go to whole
    // milliseconds, a start that is unset (-1 or 0), before the music or too late for the length is chosen anew, a
    // length outside MIN_SAMPLE_SECONDS to MAX_SAMPLE_SECONDS becomes DEFAULT_SAMPLE_SECONDS, and no more than the
    // music has; the start then moves as far as it must to end with the music. Needs the music's length, the timing
    // and the last beat. True when it moved a start that was set, or a length that was given, by more than the
    // rounding: what a file says is then not what plays.
    bool FitPreviewInsideMusic();

    // Every song is selectable unless the HiddenSongs preference is on.
    SelectableState GetEffectiveSelectableState() const;
    bool NormallyDisplayed() const { return GetEffectiveSelectableState() == SELECTABLE_YES; }
    bool IsNeverDisplayed() const { return GetEffectiveSelectableState() == SELECTABLE_NO; }
    // A training song.
    bool AllStepsAreBeginner() const;
    bool IsDemonstrationCandidate() const { return !AllStepsAreBeginner() && NormallyDisplayed(); }
    // Also whether the roulette may land on it.
    bool ShowInDemonstrationAndRanking() const { return !AllStepsAreBeginner() && !IsNeverDisplayed(); }

    bool HasBackgroundChanges() const { return !m_BackgroundChanges.empty(); }
    CStdStr GetBackgroundAtBeat(float fBeat) const;
    void AddBackgroundChange(const BackgroundChange& change);
    void AddForegroundChange(const BackgroundChange& change);
    void AddLyricSegment(const LyricSegment& segment) { m_LyricSegments.push_back(segment); }

    // In the order they were added. STEPS_TYPE_INVALID gives all.
    const std::vector<Steps*>& GetAllSteps() const { return m_vpSteps; }
    const std::vector<Steps*>& GetStepsByStepsType(StepsType st) const;
    // Appends the charts that match. The invalid values, -1 and the empty description match anything.
    void GetSteps(std::vector<Steps*>& addTo, StepsType st = STEPS_TYPE_INVALID, Difficulty dc = DIFFICULTY_INVALID,
                  int iMeterLow = -1, int iMeterHigh = -1, const CStdStr& sDescription = "",
                  bool bIncludeAutoGen = true, int iMaxCount = -1) const;
    // The first match, or null.
    Steps* GetStepsByDifficulty(StepsType st, Difficulty dc, bool bIncludeAutoGen = true) const;
    Steps* GetStepsByMeter(StepsType st, int iMeterLow, int iMeterHigh) const;
    Steps* GetStepsByDescription(StepsType st, const CStdStr& sDescription) const;
    // At most two difficulties away, the easier one first.
    Steps* GetClosestNotes(StepsType st, Difficulty dc) const;

    // Whether a beginner can manage it.
    bool IsEasy(StepsType st) const;
    bool HasEdits(StepsType st) const { return HasStepsTypeAndDifficulty(st, DIFFICULTY_EDIT); }
    bool HasStepsType(StepsType st) const { return !GetStepsByStepsType(st).empty(); }
    bool HasStepsTypeAndDifficulty(StepsType st, Difficulty dc) const { return GetStepsByDifficulty(st, dc); }
    bool SongSupportsStyle(const Style* pStyle) const;
    int GetNumStepsLoadedFromProfile(ProfileSlot slot) const;
    bool IsEditAlreadyLoaded(const Steps* pSteps) const;

    Steps* AddSteps(std::unique_ptr<Steps> pSteps);
    // Deletes the chart. Every generated chart of the song is made anew, so pointers to those go stale too.
    void RemoveSteps(const Steps* pSteps);
    // For a song that nothing refers to yet.
    void RemoveAllSteps();
    void FreeAllLoadedFromProfiles();
    // Generates charts for the steps types that have none, if the AutogenSteps preference is on.
    void AddAutoGenNotes();
    void RemoveAutoGenNotes();
    void AutoGen(StepsType ntTo, StepsType ntFrom);
    // Leaves one chart to a steps type and difficulty: copies are deleted, the others become edits.
    void AdjustDuplicateSteps();
    void DeleteDuplicateSteps(std::vector<Steps*>& vpSteps);

    CStdStr m_sSongDir; // ends in a slash
    SelectableState m_SelectableState = SELECTABLE_YES;
    CStdStr m_sSongFileName; // the path of the QN file, which may not exist yet
    CStdStr m_sGroupName;
    ProfileSlot m_LoadedFromProfile = PROFILE_SLOT_INVALID;
    bool m_bIsIncluded = false; // a chartless stand-in for a song of another group

    CStdStr m_sMainTitle, m_sSubTitle, m_sArtist;
    CStdStr m_sMainTitleTranslit, m_sSubTitleTranslit, m_sArtistTranslit;
    CStdStr m_sGenre;
    CStdStr m_sCredit;

    CStdStr m_sMusicFile;
    float m_fMusicLengthSeconds = 0;
    float m_fFirstBeat = -1; // of any chart's notes; -1 when unknown
    float m_fLastBeat = -1;
    float m_fMusicSampleStartSeconds = -1;
    float m_fMusicSampleLengthSeconds = DEFAULT_SAMPLE_SECONDS;

    BpmDisplayMode m_BpmDisplayMode = BPM_DISPLAY_ACTUAL;
    float m_fDisplayBpmLow = 0, m_fDisplayBpmHigh = 0;

    CStdStr m_sBannerFile, m_sLyricsFile, m_sBackgroundFile, m_sCDTitleFile;
    // As found when the folder was last read; a banner that was no picture counts as none.
    bool m_bHasMusic = false, m_bHasBanner = false;

    TimingData m_Timing;
    std::vector<BackgroundChange> m_BackgroundChanges; // sorted by beat
    std::vector<BackgroundChange> m_ForegroundChanges; // sorted by beat
    std::vector<LyricSegment> m_LyricSegments;

private:
    Song& operator=(Song&&);

    bool LoadFromCache();
    bool ReadChartFile(Reading& reading);
    bool SaveToCacheFile(const Reading& reading);
    CStdStr GetDWIFilePath() const;
    unsigned HashSongFiles() const;
    bool SongFilesChangedSinceRead() const;
    bool WriteSongFiles(CStdStr* pUnwritten);
    void SetChartSourceFile(const CStdStr& sPath);
    void DeleteSteps(const Steps* pSteps);

    // Of the files that a save replaces, as this song last read or wrote them, so that a save never overwrites what
    // was changed on disk since. Unset after a load from the cache, whose index vouches only for the whole folder.
    std::optional<unsigned> m_uSongFilesHash;
    std::vector<std::unique_ptr<Steps>> m_OwnedSteps;
    std::vector<Steps*> m_vpSteps;
    std::array<std::vector<Steps*>, NUM_STEPS_TYPES> m_vpStepsByType;
};
