#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/DeferredLog.h"
#include "core/PathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "file/FileContents.h"
#include "song/BannerCache.h"
#include "song/DWILoader.h"
#include "song/NotesWriterDWI.h"
#include "song/NotesWriterQN.h"
#include "song/QNLoader.h"
#include "song/Song.h"
#include "song/SongCacheIndex.h"
#include "song/Steps.h"

#include <algorithm>

// How a song gets from its folder or its cache file into memory, and back.

namespace
{
constexpr const char* BACKUP_SUFFIX = ".old";

CStdStr GetGroupOfSongDir(const CStdStr& sDir)
{
    const std::vector<CStdStr> sDirectoryParts = SplitString(sDir, "/", false);
    ASSERT(sDirectoryParts.size() >= 4);
    const CStdStr& sGroup = sDirectoryParts[sDirectoryParts.size() - 3];
    ASSERT(!sGroup.empty());
    return sGroup;
}

bool MayUseCache(const Song& song)
{
    return PathExists(song.GetCacheFilePath()) &&
           (PREFSMAN->m_bFastLoad || GetDirectoryHash(song.m_sSongDir) == SONGINDEX->GetCacheHash(song.m_sSongDir));
}

// A cache file is named by a 32-bit hash of the folder, which two songs of a large library can share.
bool CacheFileBelongsToAnotherSong(const Song& song)
{
    // The load before this has told of a damaged file already.
    const CStdStr sPath = song.GetCacheFilePath();
    const CStdStr sSongFile = IsRegularFile(sPath) ? QNLoader::GetCachedSongFileName(sPath) : CStdStr();
    if (sSongFile.empty())
        return false;
    Song cached;
    cached.m_sSongDir = GetPathDirName(sSongFile);
    return cached.m_sSongDir != song.m_sSongDir && cached.GetCacheFilePath() == sPath;
}

// Every chart is tried, so that as much as possible is in memory.
bool FetchAllNotes(const Song& song)
{
    bool bFetched = true;
    for (const Steps* pSteps : song.GetAllSteps())
        bFetched &= pSteps->FetchNoteText();
    return bFetched;
}

void BackUpIfPresent(const CStdStr& sPath)
{
    if (IsRegularFile(sPath))
        CopyFileContents(sPath, GetSuffixedPath(sPath, BACKUP_SUFFIX));
}

// Charts in these formats would be out of date after a save.
void MoveForeignChartsAside(const CStdStr& sDir)
{
    for (const char* szMask : {"*.bms", "*.ksf"})
    {
        std::vector<CStdStr> asPaths;
        ListDirectory(sDir + szMask, asPaths, false, true);
        for (const CStdStr& sPath : asPaths)
        {
            if (CopyFileContents(sPath, GetSuffixedPath(sPath, BACKUP_SUFFIX)))
                FILEMAN->Remove(sPath);
            else
                LOG->Warn("Backup of \"%s\" failed", sPath.c_str());
        }
    }
}
} // namespace

bool Song::LoadFromSongDir(CStdStr sDir)
{
    Reading reading;
    ReadSongDir(std::move(sDir), reading);
    return FinishLoading(reading);
}

void Song::ReadSongDir(CStdStr sDir, Reading& out)
{
    ASSERT(!sDir.empty());
    if (!sDir.ends_with('/'))
        sDir += '/';
    m_sGroupName = GetGroupOfSongDir(sDir);
    m_sSongDir = std::move(sDir);

    out.bMayUseCache = MayUseCache(*this);
    // Every path of the game takes a backslash for a separator, so nothing inside such a folder could be found.
    if (m_sSongDir.find('\\') != CStdStr::npos)
        return LOG->Warn("The song folder '%s' is left out: its name holds a backslash, which the game reads as a "
                         "folder separator. Renaming it without one brings it in.",
                         m_sSongDir.c_str());
    out.bFromCache = out.bMayUseCache && LoadFromCache();
    if (!out.bFromCache)
        out.bRead = ReadChartFile(out);
}

bool Song::CacheStillAsRead(const Reading& reading) const
{
    return MayUseCache(*this) == reading.bMayUseCache;
}

bool Song::FinishLoading(const Reading& reading)
{
    if (!reading.bFromCache)
    {
        if (!reading.bRead)
            return false;
        SaveToCacheFile(reading);
    }

    for (const Steps* pSteps : m_vpSteps)
        pSteps->Compress();
    if (m_bHasBanner)
        BANNERCACHE->LoadBanner(GetBannerPath());
    AddAutoGenNotes();
    if (!m_bHasMusic)
        LOG->Warn("Song \"%s\" is left out: it has no music that can be played.", m_sSongDir.c_str());
    return m_bHasMusic;
}

bool Song::LoadFromCache()
{
    Song cached;
    cached.m_sSongDir = m_sSongDir;
    cached.m_sGroupName = m_sGroupName;

    const CStdStr sPath = GetCacheFilePath();
    // A save writes to the song file name, which must not lead out of the song's folder. A preview that a load from
    // the folder would not have left was written by an older game, or the file is damaged.
    if (!QNLoader::LoadFromQNFile(sPath, cached, true) || GetPathDirName(cached.m_sSongFileName) != m_sSongDir ||
        !cached.m_Timing.StartsAtBeatZero() || cached.FitPreviewInsideMusic())
    {
        LOG->Warn("The cache file \"%s\" is unusable; loading \"%s\" from its folder.", sPath.c_str(),
                  m_sSongDir.c_str());
        return false;
    }

    *this = std::move(cached);
    QNLoader().TidyUpData(*this, true);
    SetChartSourceFile(sPath);
    return true;
}

bool Song::ReadChartFile(Reading& reading)
{
    const std::unique_ptr<NotesLoader> pLoader = MakeLoader(m_sSongDir);
    if (!pLoader)
    {
        LOG->Warn("Couldn't find any QN, DWI, BMS, or KSF files in '%s'.  This is not a valid song directory.",
                  m_sSongDir.c_str());
        return false;
    }
    if (!pLoader->LoadFromDir(m_sSongDir, *this))
        return false;

    TidyUpData(pLoader->GetImagesNotToUse());
    pLoader->TidyUpData(*this, false);
    m_uSongFilesHash = HashSongFiles();

    reading.sCacheText = NotesWriterQN::MakeText(*this, true);
    // Ahead of its turn, the folder is hashed here. The cache file lies in another folder, and while songs are read
    // side by side the listings are kept, so writing it changes neither the folder nor what is known of it.
    if (DeferredLog::ForThisThread())
        reading.uDirHash = GetDirectoryHash(m_sSongDir);
    return true;
}

std::unique_ptr<NotesLoader> Song::MakeLoader(const CStdStr& sDir)
{
    if (QNLoader().Loadable(sDir))
        return std::make_unique<QNLoader>();
    if (DWILoader().Loadable(sDir))
        return std::make_unique<DWILoader>();
    return nullptr;
}

// The file must hold the song's charts as they are now. An empty path says that there is no such file.
void Song::SetChartSourceFile(const CStdStr& sPath)
{
    int iIndex = 0;
    for (Steps* pSteps : m_vpSteps)
        if (NotesWriterQN::BelongsInSongFile(*pSteps))
            pSteps->SetFilename(sPath, iIndex++);
}

bool Song::SaveToSongFile(CStdStr* pUnwritten)
{
    LOG->Trace("Song::SaveToSongFile()");
    if (m_bIsIncluded)
    {
        LOG->Warn("\"%s\" is only included in the group \"%s\" and can't be saved from there.", m_sSongDir.c_str(),
                  m_sGroupName.c_str());
        return false;
    }
    if (!FetchAllNotes(*this))
    {
        LOG->Warn("\"%s\" was not saved, because some of its notes can't be read.", m_sSongDir.c_str());
        return false;
    }

    if (SongFilesChangedSinceRead())
    {
        LOG->Warn("\"%s\" was not saved, because its files were changed on disk after the song was read.  Reload it "
                  "from disk, then make the changes again.",
                  m_sSongDir.c_str());
        return false;
    }

    const bool bSaved = WriteSongFiles(pUnwritten);
    FILEMAN->FlushDirCache(m_sSongDir);
    m_uSongFilesHash = HashSongFiles();
    return bSaved;
}

CStdStr Song::GetDWIFilePath() const
{
    return ReplaceExtension(GetSongFilePath(), "dwi");
}

unsigned Song::HashSongFiles() const
{
    return GetPathHash(GetSongFilePath()) + GetPathHash(GetDWIFilePath());
}

bool Song::SongFilesChangedSinceRead() const
{
    FILEMAN->FlushDirCache(m_sSongDir);
    if (m_uSongFilesHash)
        return HashSongFiles() != *m_uSongFilesHash;
    // The index keeps a hash of 0 as 1, as it would say "no entry" otherwise.
    return std::max(GetDirectoryHash(m_sSongDir), 1u) != SONGINDEX->GetCacheHash(m_sSongDir);
}

bool Song::WriteSongFiles(CStdStr* pUnwritten)
{
    const auto unwritten = [&](const CStdStr& sPath)
    {
        if (pUnwritten)
            *pUnwritten = sPath;
        return false;
    };
    ReCalculateRadarValuesAndLastBeat();
    TranslateTitles();
    if (!SaveToQNFile(GetSongFilePath(), false))
        return unwritten(GetSongFilePath());
    const bool bSavedDWI = SaveToDWIFile();
    SaveToCacheFile();
    MoveForeignChartsAside(m_sSongDir);
    return bSavedDWI || unwritten(GetDWIFilePath());
}

bool Song::SaveToQNFile(const CStdStr& sPath, bool bSavingCache, const CStdStr* pText) const
{
    LOG->Trace("Song::SaveToQNFile('%s')", sPath.c_str());
    if (!bSavingCache)
        BackUpIfPresent(sPath);
    return NotesWriterQN::Write(sPath, *this, bSavingCache, pText);
}

bool Song::SaveToDWIFile() const
{
    const CStdStr sPath = GetDWIFilePath();
    LOG->Trace("Song::SaveToDWIFile(%s)", sPath.c_str());
    BackUpIfPresent(sPath);
    return NotesWriterDWI::Write(sPath, *this);
}

bool Song::SaveToCacheFile()
{
    return SaveToCacheFile(Reading());
}

bool Song::SaveToCacheFile(const Reading& reading)
{
    // The notes must be in memory before the file that they come from is replaced.
    if (!FetchAllNotes(*this) || CacheFileBelongsToAnotherSong(*this))
        return false;

    const CStdStr sPath = GetCacheFilePath();
    const CStdStr* pText = reading.sCacheText ? &*reading.sCacheText : nullptr;
    if (!NotesWriterQN::CanWriteFaithfully(*this) || !SaveToQNFile(sPath, true, pText))
    {
        if (PathExists(sPath))
            FILEMAN->Remove(sPath);
        SetChartSourceFile("");
        return false;
    }

    SONGINDEX->AddCacheIndex(m_sSongDir, reading.uDirHash ? *reading.uDirHash : GetDirectoryHash(m_sSongDir));
    SetChartSourceFile(sPath);
    return true;
}
