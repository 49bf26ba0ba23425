#pragma once

#include "rules/ProfileSlot.h"
#include "song/NotesLoader.h"

class Steps;
namespace ChartTags
{
class NumberReader;
}
class TimingData;
struct CompressedNoteData;

// Reads the native chart format: song files ("*.vk"), the song cache's files and players' edit files.
// Bad values are logged and skipped.
class QNLoader : public NotesLoader
{
public:
    // As the name of a background change: don't end on the song's background image.
    static constexpr const char* NO_SONG_BACKGROUND = "-nosongbg-";
    // The last tag of a cache file counts its charts, so that a file cut short anywhere is noticed.
    static constexpr const char* CACHED_CHARTS = "CACHEDCHARTS";

    void GetApplicableFiles(const CStdStr& sDir, std::vector<CStdStr>& out) const override;
    bool LoadFromDir(const CStdStr& sDir, Song& out) override;
    void TidyUpData(Song& song, bool bFromCache) override;

    // A file that can't be read gives a warning and false, and so does a cache file that was cut short, whose song
    // would lack charts, or that holds a number that the game never writes.
    static bool LoadFromQNFile(const CStdStr& sPath, Song& out, bool bFromCache = false);
    // The chart file that a whole cache file was made from; empty, and quiet, for one that is missing or cut short.
    static CStdStr GetCachedSongFileName(const CStdStr& sPath);
    // Adds the file's chart to the song that it names. False, with a warning, when it is refused.
    static bool LoadEdit(const CStdStr& sPath, ProfileSlot slot);
    // Touches nothing but its arguments, so any thread may call it.
    static bool LoadTimingFromFile(const CStdStr& sPath, TimingData& out);

    enum class ChartLookup
    {
        Found,
        NoFile,
        NoChart,
    };
    // The notes of the cache file's iChartIndex-th chart.
    static ChartLookup LoadNoteText(const CStdStr& sPath, int iChartIndex, CompressedNoteData& out);

    // The numbers' warnings name the reader's file.
    static void LoadFromQNTokens(const ChartTags::NumberReader& numbers, CStdStr sStepsType, CStdStr sDescription,
                                 CStdStr sDifficulty, const CStdStr& sMeter, const CStdStr& sRadarValues,
                                 CStdStr sNotes, CStdStr sAttacks, Steps& out);
};
