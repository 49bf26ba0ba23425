/*
 * Maps each cached song folder to a hash in one ini section, held in memory and mirrored on disk
 * beside a version number. Construction reads that file, and a version mismatch empties the cache.
 * Additions change memory first, then reach the disk at once or when the outermost Batch ends. The
 * mutex doesn't cover the batch count or the unwritten flag, so additions and batches belong on
 * one thread.
 */
#include "song/SongCacheIndex.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "file/CoreFileManager.h"

#include <algorithm>

SongCacheIndex* SONGINDEX = nullptr;

namespace
{
// Raise it whenever old cache files would be misread or lack something.
constexpr int CACHE_VERSION = 146;

constexpr const char* CACHE_DIR = "Cache/";
constexpr const char* INDEX_PATH = "Cache/index.cache";
constexpr const char* SECTION = "Cache";
constexpr const char* VERSION_KEY = "CacheVersion";

// Leaves the subfolders.
void EmptyDir(const CStdStr& dir)
{
    ASSERT(dir.ends_with('/'));
    std::vector<CStdStr> asPaths;
    ListDirectory(dir + "*", asPaths, false, true);
    for (const CStdStr& sPath : asPaths)
        if (!IsDirectory(sPath))
            FILEMAN->Remove(sPath);
}

// 0 is kept for "no entry".
unsigned NonZero(unsigned uHash)
{
    return std::max(uHash, 1u);
}
} // namespace

SongCacheIndex::Batch::Batch(SongCacheIndex& index) : m_Index(index)
{
    ++m_Index.m_iOpenBatches;
}

SongCacheIndex::Batch::~Batch()
{
    // Batches nest: with two open, the inner one's end lowers the count to 1 and writes nothing.
    if (--m_Index.m_iOpenBatches > 0 || !m_Index.m_bUnwritten)
        return;
    m_Index.WriteIndex();
    FILEMAN->FlushDirCache(CACHE_DIR);
}

SongCacheIndex::SongCacheIndex()
{
    ReadCacheIndex();
}

void SongCacheIndex::ReadCacheIndex()
{
    m_Ini.ReadFile(INDEX_PATH);
    int iVersion = -1;
    m_Ini.GetValue(SECTION, VERSION_KEY, iVersion);
    if (iVersion == CACHE_VERSION)
        return;

    LOG->Trace("Cache format is out of date.  Deleting all cache files.");
    for (const char* szDir : {CACHE_DIR, "Cache/Banners/", "Cache/Songs/"})
        EmptyDir(szDir);
    m_Ini.Reset();
}

unsigned SongCacheIndex::GetCacheHash(const CStdStr& sDir) const
{
    const std::lock_guard lock(m_Mutex);
    unsigned uHash = 0;
    return m_Ini.GetValue(SECTION, MangleName(sDir), uHash) ? NonZero(uHash) : 0;
}

void SongCacheIndex::AddCacheIndex(const CStdStr& sDir, unsigned uHash)
{
    bool bFirstEntry;
    {
        // This scope must close before WriteIndex, which locks the same non-recursive mutex.
        const std::lock_guard lock(m_Mutex);
        // The first entry never waits: without a version on disk, an interrupted first start would have cached in vain.
        bFirstEntry = !m_Ini.GetSection(SECTION);
        m_Ini.SetValue(SECTION, VERSION_KEY, CACHE_VERSION);
        m_Ini.SetValue(SECTION, MangleName(sDir), NonZero(uHash));
    }
    m_bUnwritten = true;
    if (bFirstEntry || !IsBatching())
        WriteIndex();
}

void SongCacheIndex::WriteIndex()
{
    // Cleared before the attempt, so a failed write isn't repeated until another entry is added.
    m_bUnwritten = false;
    const std::lock_guard lock(m_Mutex);
    if (!m_Ini.WriteFile(INDEX_PATH))
        LOG->Warn("Couldn't write \"%s\": %s", INDEX_PATH, m_Ini.GetError().c_str());
}

CStdStr SongCacheIndex::MangleName(CStdStr sDir)
{
    // An equals sign would end the key early in an ini line. "a=b/" and "ab/" therefore share one
    // entry.
    std::erase(sDir, '=');
    return sDir;
}
