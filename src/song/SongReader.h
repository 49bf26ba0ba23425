#pragma once

#include "core/CStdStr.h"

#include <memory>
#include <set>
#include <vector>

class Song;

// Loads song folders in their order. Those without a cache file are read ahead of time on threads of its own, so that
// a library new to the game loads on the machine's cores. Each song is finished on the loading thread in its turn: its
// log lines are written, its banner and cache file are cached and it is handed over as if the folders had been loaded
// one after another. A song whose cache file changed while it was read ahead, as when two folders share one, is loaded
// again in its turn.
class SongReader
{
public:
    // With fewer than two threads, every song is loaded in its turn.
    SongReader(std::vector<CStdStr> asDirs, int iThreads);
    ~SongReader();
    SongReader(const SongReader&) = delete;
    SongReader& operator=(const SongReader&) = delete;

    // The next folder's song, or null when it does not load.
    std::unique_ptr<Song> LoadNext();
    // For a song that was loaded outside the reader, so that a song read ahead takes its cache file into account.
    void NoteLoaded(const Song& song);

    // One for each core, up to a handful, unless a test or benchmark asked for a number with SetNumThreads.
    static int GetNumThreads();
    // 0 goes back to one for each core.
    static void SetNumThreads(int iThreads);

private:
    struct Work;
    void ReadAhead();

    std::vector<CStdStr> m_asDirs;
    size_t m_iNext = 0;
    std::unique_ptr<Work> m_pWork;
    // Of the songs loaded so far, in this load.
    std::set<CStdStr> m_asWrittenCachePaths;
};
