#include "song/SongReader.h"

#include "core/CoreThreads.h"
#include "core/DeferredLog.h"
#include "file/CoreFileManager.h"
#include "song/Song.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace
{
// The loading thread finishes every song in turn, which bounds what more threads can gain.
constexpr int MAX_THREADS_FOR_SONGS = 8;
std::atomic<int> g_iThreadsAskedFor = 0;
// Songs read ahead keep their notes until their turn; this bounds the memory that they take.
constexpr size_t SONGS_AHEAD_PER_THREAD = 4;

struct ReadSong
{
    std::unique_ptr<Song> pSong;
    Song::Reading reading;
    DeferredLog log;
    std::exception_ptr error;
    bool bDone = false;
};
} // namespace

struct SongReader::Work
{
    std::mutex mutex;
    // The loading thread waits for its next song, the readers for room ahead of it.
    std::condition_variable songRead, songTaken;
    // The folders that have no cache file: reading one takes long enough to be worth a thread. A song from the cache
    // is read in its turn, so that a start from the cache goes as fast as it can.
    std::vector<size_t> aiDirs;
    std::vector<ReadSong> songs; // of those folders
    size_t iMostAhead = 0;
    size_t iNextToRead = 0;
    size_t iNextToTake = 0;
    bool bStopping = false;
    std::vector<std::unique_ptr<CoreThread>> threads;
};

SongReader::SongReader(std::vector<CStdStr> asDirs, int iThreads) : m_asDirs(std::move(asDirs))
{
    if (iThreads < 2)
        return;
    std::vector<size_t> aiDirs;
    for (size_t i = 0; i < m_asDirs.size(); ++i)
    {
        if (!PathExists(Song::GetCacheFilePath(m_asDirs[i])))
            aiDirs.push_back(i);
    }
    if (aiDirs.size() < 2)
        return;

    m_pWork = std::make_unique<Work>();
    m_pWork->aiDirs = std::move(aiDirs);
    m_pWork->songs.resize(m_pWork->aiDirs.size());
    m_pWork->iMostAhead = SONGS_AHEAD_PER_THREAD * iThreads;
    for (int i = 0; i < iThreads; ++i)
    {
        auto pThread = std::make_unique<CoreThread>();
        pThread->SetName("Song reader");
        pThread->Create([this] { ReadAhead(); });
        m_pWork->threads.push_back(std::move(pThread));
    }
}

SongReader::~SongReader()
{
    if (!m_pWork)
        return;
    {
        const std::lock_guard lock(m_pWork->mutex);
        m_pWork->bStopping = true;
    }
    m_pWork->songTaken.notify_all();
    for (const auto& pThread : m_pWork->threads)
        pThread->Wait();
}

int SongReader::GetNumThreads()
{
    const int iWanted = g_iThreadsAskedFor;
    const int iThreads = iWanted > 0 ? iWanted : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(iThreads, 1, MAX_THREADS_FOR_SONGS);
}

void SongReader::SetNumThreads(int iThreads)
{
    g_iThreadsAskedFor = iThreads;
}

void SongReader::ReadAhead()
{
    Work& work = *m_pWork;
    for (;;)
    {
        size_t i;
        {
            std::unique_lock lock(work.mutex);
            work.songTaken.wait(lock, [&]
                                { return work.bStopping || work.iNextToRead < work.iNextToTake + work.iMostAhead; });
            if (work.bStopping || work.iNextToRead == work.songs.size())
                return;
            i = work.iNextToRead++;
        }

        ReadSong& read = work.songs[i];
        read.pSong = std::make_unique<Song>();
        {
            const DeferredLog::Scope keepLines(read.log);
            try
            {
                read.pSong->ReadSongDir(m_asDirs[work.aiDirs[i]], read.reading);
            }
            catch (...)
            {
                read.error = std::current_exception();
            }
        }

        bool bAwaited;
        {
            const std::lock_guard lock(work.mutex);
            read.bDone = true;
            bAwaited = i == work.iNextToTake;
        }
        if (bAwaited)
            work.songRead.notify_one();
    }
}

std::unique_ptr<Song> SongReader::LoadNext()
{
    const size_t iDir = m_iNext++;
    std::unique_ptr<Song> pSong;
    bool bLoaded = false;
    if (m_pWork && m_pWork->iNextToTake < m_pWork->aiDirs.size() && m_pWork->aiDirs[m_pWork->iNextToTake] == iDir)
    {
        ReadSong read;
        {
            std::unique_lock lock(m_pWork->mutex);
            const size_t i = m_pWork->iNextToTake;
            m_pWork->songRead.wait(lock, [&] { return m_pWork->songs[i].bDone; });
            read = std::move(m_pWork->songs[i]);
            m_pWork->iNextToTake = i + 1;
        }
        m_pWork->songTaken.notify_one();

        // What went wrong is left for the load in turn to find again, where it would have been found.
        if (!read.error && read.pSong->CacheStillAsRead(read.reading) &&
            !m_asWrittenCachePaths.contains(read.pSong->GetCacheFilePath()))
        {
            read.log.Replay();
            pSong = std::move(read.pSong);
            bLoaded = pSong->FinishLoading(read.reading);
        }
    }
    if (!pSong)
    {
        pSong = std::make_unique<Song>();
        bLoaded = pSong->LoadFromSongDir(m_asDirs[iDir]);
    }

    NoteLoaded(*pSong);
    return bLoaded ? std::move(pSong) : nullptr;
}

void SongReader::NoteLoaded(const Song& song)
{
    m_asWrittenCachePaths.insert(song.GetCacheFilePath());
}
