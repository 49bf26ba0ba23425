#pragma once

#include "core/CStdStr.h"
#include "file/IniFile.h"

#include <mutex>

// Records, for each cached song folder, a hash of what the folder held when its cache file was written.
// Constructing it empties a cache of another version.
class SongCacheIndex
{
public:
    // Caching a song rewrites the index and flushes the directory cache. While a Batch lives, both wait for its
    // end, so that caching a whole library takes linear time.
    class Batch
    {
    public:
        explicit Batch(SongCacheIndex& index);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SongCacheIndex& m_Index;
    };

    SongCacheIndex();

    void ReadCacheIndex();
    // 0 when the folder has no entry.
    unsigned GetCacheHash(const CStdStr& sDir) const;
    void AddCacheIndex(const CStdStr& sDir, unsigned uHash);
    bool IsBatching() const { return m_iOpenBatches > 0; }

    static CStdStr MangleName(CStdStr sDir);

private:
    void WriteIndex();

    // Songs read side by side look up their folders while the loading thread records others.
    mutable std::mutex m_Mutex;
    IniFile m_Ini;
    int m_iOpenBatches = 0;
    bool m_bUnwritten = false;
};

extern SongCacheIndex* SONGINDEX;
