// A made-up library of any size, and a stopwatch.
#pragma once

#include "file/CoreFileManager.h"
#include "support/LibraryFixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>

constexpr int NUM_GROUPS = 300;
constexpr int SONGS_PER_ARTIST = 5;
// Two minutes at 140 beats a minute.
constexpr int MEASURES = 70;

inline double Time(auto work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Nothing timed this way waits for the disk, and unlike the wall clock this leaves out the machine's other work.
inline double TimeOnProcessor(auto work)
{
    const auto now = []
    {
        timespec time;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return time.tv_sec + time.tv_nsec / 1e9;
    };
    const double fStart = now();
    work();
    return now() - fStart;
}

// Which charts every song of a library has.
enum class Charts
{
    ALL,
    ONLY_EASY,
};

inline std::string MakeCharts(Charts charts)
{
    constexpr std::pair<const char*, int> ROWS_PER_MEASURE[] = {
        {"Beginner", 4}, {"Easy", 4}, {"Medium", 8}, {"Hard", 16}, {"Challenge", 16}};
    std::string sText;
    for (const auto& [szDifficulty, iRows] : ROWS_PER_MEASURE)
    {
        if (charts == Charts::ONLY_EASY && szDifficulty != std::string_view("Easy"))
            continue;
        sText += std::string("#NOTES:dance-single::") + szDifficulty + ":" + std::to_string(iRows / 2) + "::\n";
        for (int iRow = 0; iRow < MEASURES * iRows; ++iRow)
        {
            std::string sRow = "0000\n";
            sRow[iRow * 7 / 3 % 4] = '1';
            sText += (iRow > 0 && iRow % iRows == 0 ? ",\n" : "") + sRow;
        }
        sText += ";\n";
    }
    return sText;
}

// Numbers of one width for every size of library, so that a larger one has no longer names to show. An artist's songs
// lie apart, as no two neighbours on the wheel share a name in any size of library.
inline std::string Numbered(const char* szName, int i)
{
    char szNumber[16];
    std::snprintf(szNumber, sizeof(szNumber), "%05d", i);
    return szName + std::string(szNumber);
}

inline void WriteLibrary(const GameRoot& root, int iNumSongs, Charts charts = Charts::ALL)
{
    const std::string sCharts = MakeCharts(charts);
    root.WriteFile("music.wav", MakeSilence(120));
    root.WriteFile("banner.bmp", MakePicture(256, 80));
    for (int i = 0; i < iNumSongs; ++i)
    {
        const std::string sDir = "Songs/" + Numbered("Group ", i % NUM_GROUPS) + "/" + Numbered("Song ", i) + "/";
        root.WriteFile(sDir + "song.vk", "#TITLE:" + Numbered("Song ", i) + ";\n#ARTIST:" +
                                             Numbered("Artist ", i % std::max(iNumSongs / SONGS_PER_ARTIST, 1)) +
                                             ";\n#BPMS:0=140;\n" + sCharts);
        for (const char* szShared : {"music.wav", "banner.bmp"})
            std::filesystem::create_hard_link(root.GetPath(szShared), root.GetPath(sDir + szShared));
    }
    FlushAllDirCaches();
}
