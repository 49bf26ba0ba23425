/*
 * Keeps directory listings in memory under lower-cased keys and answers every look-up from them.
 * Look-ups go through GetFileSet, which lists a directory when it is new or expired, and lets go
 * of the lock while PopulateFileSet runs. Because other threads can change or drop a record in
 * that time, stamps drawn from one counter tell whether a listing or a fetched detail still
 * belongs to what is cached. Pointers and references into a set hold only until the lock is
 * released, which any further GetFileSet call may do.
 */
#include "file/FilenameDB.h"

#include "core/Assert.h"
#include "core/StringUtil.h"
#include "file/TreePath.h"

#include <string_view>

namespace
{
// Gives "Songs" and "songs/" the same key, "songs/".
std::string MakeDirKey(const CStdStr& sDir)
{
    return ToLowerCopy(WithTrailingSlash(sDir));
}

// The fixed texts in front of, between and behind the wildcards of a mask.
struct Mask
{
    // These are views into the text passed to the constructor, which must outlive the mask.
    std::string_view sBeginning;
    std::string_view sMiddle;
    std::string_view sEnd;

    explicit Mask(std::string_view sMask)
    {
        sBeginning = {sMask.begin(), std::ranges::find(sMask, '*')};
        sEnd = sMask.substr(std::min(sBeginning.size() + 1, sMask.size()));
        // "a*b*c" splits into "a", "b" and "c". With a single '*', as in "*.png", the middle stays
        // empty and matches anywhere. A third '*' stays in the end as a plain character.
        if (const size_t iSecond = sEnd.find('*'); iSecond != std::string_view::npos)
        {
            sMiddle = sEnd.substr(0, iSecond);
            sEnd.remove_prefix(iSecond + 1);
        }
    }

    // For a name that is known to have the beginning. The three texts may not overlap.
    bool MatchesRest(std::string_view sName) const
    {
        // Cutting off the beginning first is what prevents overlap: "aba" does not match "ab*ba",
        // since only "a" is left to be compared with "ba".
        sName.remove_prefix(sBeginning.size());
        if (!sName.ends_with(sEnd))
            return false;
        sName.remove_suffix(sEnd.size());
        return sName.find(sMiddle) != std::string_view::npos;
    }
};
} // namespace

bool MatchesFileMask(const CStdStr& sName, const CStdStr& sMask)
{
    const std::string sLowerName = ToLowerCopy(sName);
    const std::string sLowerMask = ToLowerCopy(sMask);
    if (sLowerMask.find('*') == std::string::npos)
        return sLowerName == sLowerMask;
    const Mask mask(sLowerMask);
    return sLowerName.starts_with(mask.sBeginning) && mask.MatchesRest(sLowerName);
}

FileSetEntry& FileSet::Insert(FileSetEntry entry)
{
    std::string sKey = ToLowerCopy(entry.sName);
    return entries.try_emplace(std::move(sKey), std::move(entry)).first->second;
}

FileSetEntry* FileSet::Find(const CStdStr& sName)
{
    const auto it = entries.find(ToLowerCopy(sName));
    return it == entries.end() ? nullptr : &it->second;
}

// The caller holds the lock. A record keeps its address when others are added, but not when it is
// erased itself, so it must be looked up again after each unlock.
FilenameDB::CachedSet* FilenameDB::FindCachedSet(const std::string& sKey)
{
    const auto it = m_Dirs.find(sKey);
    return it == m_Dirs.end() ? nullptr : &it->second;
}

FileSet* FilenameDB::FindFileSet(const CStdStr& sDir)
{
    const Lock lock(m_Mutex);
    CachedSet* pCached = FindCachedSet(MakeDirKey(sDir));
    return pCached ? &pCached->set : nullptr;
}

// Returns a listed set, which stays as it is while the lock is held.
FileSet& FilenameDB::GetFileSet(Lock& lock, const CStdStr& sDir)
{
    const std::string sKey = MakeDirKey(sDir);
    for (;;)
    {
        // Creates the record when there is none, so that other threads see the listing under way
        // and wait for it.
        CachedSet& cached = m_Dirs[sKey];
        if (cached.iListing != 0)
        {
            m_Listed.wait(lock);
            // Starts over from the look-up, since the record may have been erased or replaced
            // during the wait.
            continue;
        }
        const bool bExpired = m_iExpireSeconds != NEVER_EXPIRES && cached.set.age.SecondsSince() >= m_iExpireSeconds;
        if (cached.bListed && !bExpired)
            return cached.set;

        const uint64_t iListing = cached.iListing = ++m_iLastStamp;
        FileSet listed;
        // Set before the storage is read, so that the age also covers the time the listing takes.
        listed.age.SetNow();
        lock.unlock();
        try
        {
            PopulateFileSet(listed, sDir);
        }
        catch (...)
        {
            lock.lock();
            // Removing the record lets waiting threads try the listing themselves. One with
            // another stamp belongs to a later listing and is left alone.
            if (CachedSet* pCached = FindCachedSet(sKey); pCached && pCached->iListing == iListing)
                m_Dirs.erase(sKey);
            m_Listed.notify_all();
            throw;
        }
        lock.lock();

        // Forgotten meanwhile: what was listed may be out of date already.
        CachedSet* pCached = FindCachedSet(sKey);
        if (!pCached || pCached->iListing != iListing)
            continue;

        // These changes came during the listing, which may have read the storage before or after
        // them. Replayed in order, the last one for a name wins.
        for (Change& change : pCached->changes)
        {
            if (change.entry)
                listed.entries.insert_or_assign(std::move(change.sKey), std::move(*change.entry));
            else
                listed.entries.erase(change.sKey);
        }
        pCached->set = std::move(listed);
        pCached->changes.clear();
        pCached->bListed = true;
        pCached->iListing = 0;
        pCached->iVersion = ++m_iLastStamp;
        m_Listed.notify_all();
        return pCached->set;
    }
}

void FilenameDB::ChangeCachedEntry(CachedSet& cached, const std::string& sKey, std::optional<FileSetEntry> entry)
{
    // The new version keeps GetFileWithDetails from storing details it began to fetch before this
    // change.
    cached.iVersion = ++m_iLastStamp;
    // The set being edited is about to be replaced by the new listing, so the change is also
    // queued. The entry is copied here because it is moved from below.
    if (cached.iListing != 0)
        cached.changes.push_back({sKey, entry});
    if (entry)
        cached.set.entries.insert_or_assign(sKey, std::move(*entry));
    else
        cached.set.entries.erase(sKey);
}

FileSetEntry* FilenameDB::GetFile(Lock& lock, const CStdStr& sPath)
{
    const auto [sDir, sName] = SplitPathName(sPath);
    return GetFileSet(lock, sDir).Find(sName);
}

std::optional<FileSetEntry> FilenameDB::GetFileWithDetails(const CStdStr& sPath)
{
    Lock lock(m_Mutex);
    const FileSetEntry* pEntry = GetFile(lock, sPath);
    // A size of -1 marks details not fetched yet. If the fetch gives none, it stays -1 and the
    // next call tries again.
    if (!pEntry || pEntry->iSize != -1)
        return pEntry ? std::optional(*pEntry) : std::nullopt;

    FileSetEntry entry = *pEntry;
    const std::string sDirKey = MakeDirKey(SplitPathName(sPath).sDir);
    // Cannot be null: the entry was just found in this set, and the lock has been held since.
    const uint64_t iVersion = FindCachedSet(sDirKey)->iVersion;
    lock.unlock();
    PopulateDetails(entry, sPath);
    lock.lock();

    // Kept only if nothing has changed the directory meanwhile, such as the file being written again.
    if (CachedSet* pCached = FindCachedSet(sDirKey); pCached && pCached->iVersion == iVersion)
        pCached->set.entries.at(ToLowerCopy(entry.sName)) = entry;
    return entry;
}

void FilenameDB::AddFile(const CStdStr& sPath, int iSize, int iHash, void* pData)
{
    Lock lock(m_Mutex);
    PathName rest = SplitPathName(sPath);
    if (!rest.sName.empty() && !sPath.ends_with('/'))
    {
        GetFileSet(lock, rest.sDir).Insert({rest.sName, false, iSize, iHash, pData});
        rest = SplitPathName(rest.sDir);
    }
    // "Songs/Pack/a.txt" adds the file to "Songs/Pack/", then "Pack" to "Songs/" and "Songs" to
    // the root, where the name runs out. A path with a trailing '/' starts directly with this
    // loop.
    for (; !rest.sName.empty(); rest = SplitPathName(rest.sDir))
        GetFileSet(lock, rest.sDir).Insert({rest.sName, true});
}

void FilenameDB::DelFile(const CStdStr& sPath)
{
    const Lock lock(m_Mutex);
    // If the path was a directory, its own listing goes too. Threads waiting for that listing must
    // wake to find it gone and start a new one.
    if (m_Dirs.erase(MakeDirKey(sPath)) != 0)
        m_Listed.notify_all();
    const auto [sDir, sName] = SplitPathName(sPath);
    if (CachedSet* pCached = FindCachedSet(MakeDirKey(sDir)))
        ChangeCachedEntry(*pCached, ToLowerCopy(sName), std::nullopt);
}

void FilenameDB::FlushDirCache()
{
    const Lock lock(m_Mutex);
    // Listings under way lose their records as well; their threads notice that when they return
    // and list again.
    m_Dirs.clear();
    m_Listed.notify_all();
}

CachedName FilenameDB::FindCachedName(const CStdStr& sPath)
{
    const auto [sDir, sName] = SplitPathName(sPath);
    const Lock lock(m_Mutex);
    const CachedSet* pCached = FindCachedSet(MakeDirKey(sDir));
    if (!pCached)
        return CachedName::NOT_CACHED;
    const auto it = pCached->set.entries.find(ToLowerCopy(sName));
    // The old entries are not trusted during a listing. With ABSENT, a caller such as RefreshPath
    // still checks the disk, and its result is queued as a change.
    if (pCached->iListing != 0 || it == pCached->set.entries.end())
        return CachedName::ABSENT;
    return it->second.bDir ? CachedName::DIRECTORY : CachedName::FILE;
}

void FilenameDB::ReplaceCachedEntry(const CStdStr& sDir, const FileSetEntry& entry)
{
    const Lock lock(m_Mutex);
    if (CachedSet* pCached = FindCachedSet(MakeDirKey(sDir)))
        ChangeCachedEntry(*pCached, ToLowerCopy(entry.sName), entry);
}

FileType FilenameDB::GetFileType(const CStdStr& sPath)
{
    Lock lock(m_Mutex);
    const FileSetEntry* pEntry = GetFile(lock, sPath);
    if (!pEntry)
        return FT_NONE;
    return pEntry->bDir ? FT_DIRECTORY : FT_FILE;
}

int FilenameDB::GetFileSize(const CStdStr& sPath)
{
    const std::optional<FileSetEntry> entry = GetFileWithDetails(sPath);
    return entry ? entry->iSize : -1;
}

int FilenameDB::GetFileHash(const CStdStr& sPath)
{
    const std::optional<FileSetEntry> entry = GetFileWithDetails(sPath);
    if (!entry)
        return -1;
    // Added as unsigned because that wraps where a signed sum would overflow, which is undefined.
    return static_cast<int>(static_cast<unsigned>(entry->iSize) + static_cast<unsigned>(entry->iHash));
}

void* FilenameDB::GetFileData(const CStdStr& sPath)
{
    Lock lock(m_Mutex);
    const FileSetEntry* pEntry = GetFile(lock, sPath);
    return pEntry ? pEntry->pData : nullptr;
}

void FilenameDB::GetDirListing(const CStdStr& sPath, std::vector<CStdStr>& asOut, bool bOnlyDirs, bool bWithPath)
{
    ASSERT(!sPath.empty());
    // "Songs/" lists what is in the folder, while "Songs" has no wildcard and gives just that one
    // entry.
    auto [sDir, sMask] = sPath.ends_with('/') ? PathName{sPath, "*"} : SplitPathName(sPath);

    Lock lock(m_Mutex);
    // The caller's list may already hold names, which must not get this directory in front.
    const size_t iFirstNew = asOut.size();
    ListWildcard(lock, sDir, sMask, asOut, bOnlyDirs);
    if (!bWithPath || asOut.size() == iFirstNew)
        return;

    // Uses the overload that takes the lock, as locking the mutex a second time would deadlock.
    ResolvePathCase(lock, sDir);
    for (size_t i = iFirstNew; i < asOut.size(); ++i)
        asOut[i].insert(0, sDir);
}

void FilenameDB::ListWildcard(Lock& lock, const CStdStr& sDir, const CStdStr& sMask, std::vector<CStdStr>& asOut,
                              bool bOnlyDirs)
{
    const auto Append = [&](const FileSetEntry& entry)
    {
        if (entry.bDir || !bOnlyDirs)
            asOut.push_back(entry.sName);
    };

    FileSet& set = GetFileSet(lock, sDir);
    if (sMask.find('*') == CStdStr::npos)
    {
        if (const FileSetEntry* pEntry = set.Find(sMask))
            Append(*pEntry);
        return;
    }

    const std::string sLowerMask = ToLowerCopy(sMask);
    const Mask mask(sLowerMask);
    // The map is sorted by lower-cased name, so names with the same beginning lie together: "ab*"
    // starts at the first "ab" and stops after the last. A mask that starts with '*' walks the
    // whole directory.
    for (auto it = set.entries.lower_bound(std::string(mask.sBeginning));
         it != set.entries.end() && it->first.starts_with(mask.sBeginning); ++it)
    {
        if (mask.MatchesRest(it->first))
            Append(it->second);
    }
}

void FilenameDB::GetCaseTwins(const CStdStr& sDir, std::vector<CStdStr>& asOut, bool bOnlyDirs)
{
    Lock lock(m_Mutex);
    FileSet& set = GetFileSet(lock, sDir);
    for (const FileSetEntry& twin : set.caseTwins)
    {
        // Once the name that was reached has gone, the twin shows at the next listing.
        if ((twin.bDir || !bOnlyDirs) && set.Find(twin.sName))
            asOut.push_back(twin.sName);
    }
}

bool FilenameDB::ResolvePathCase(CStdStr& sPath)
{
    Lock lock(m_Mutex);
    return ResolvePathCase(lock, sPath);
}

bool FilenameDB::ResolvePathCase(Lock& lock, CStdStr& sPath)
{
    for (size_t iStart = 0; iStart < sPath.size();)
    {
        // Without a further '/', find() gives npos and min() takes the end of the path instead.
        const size_t iLength = std::min(sPath.find('/', iStart), sPath.size()) - iStart;
        // Each part is looked up in the directory spelled so far: "songs/a.txt" searches the root
        // for "songs", then "Songs/" for "a.txt". On a miss, the parts already replaced keep their
        // stored spelling.
        const FileSetEntry* pEntry = GetFileSet(lock, sPath.substr(0, iStart)).Find(sPath.substr(iStart, iLength));
        if (!pEntry)
            return false;
        sPath.replace(iStart, iLength, pEntry->sName);
        iStart += iLength + 1;
    }
    return true;
}
