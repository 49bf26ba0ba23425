/*
 * Joins the mounted drivers into one tree of paths and sends each request to those whose mount
 * point covers the path. Paths are normalised, checked against climbing out of a mount, and
 * stripped of the mount point before a driver sees them. Queries and reads take the first mount
 * that answers, writes go by the value each driver gives the path, and removals go to all. The
 * list of mounts is locked shared for use and exclusively for change. Each file handed out is
 * registered with its driver until ReleaseFileObj takes it back.
 */
#include "file/CoreFileManager.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreThreads.h"
#include "core/PathUtil.h"
#include "core/StringUtil.h"
#include "file/CoreFile.h"
#include "file/CoreFileDriverMountpoints.h"
#include "file/CoreFileObj.h"
#include "file/DirectFilenameDB.h"
#include "file/FileWarning.h"
#include "file/TreePath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

// The free functions at the end call through this without a test, so it must be set before they
// are used.
CoreFileManager* FILEMAN = nullptr;

namespace
{
CStdStr FindDirOfExecutable()
{
    // When the link can't be read the result is empty, which MountInitialFilesystems refuses with
    // an exception.
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

// Preferences, profiles and coin counts must survive a cabinet being switched off at the wall.
bool IsDataPath(const CStdStr& sPath)
{
    return sPath.starts_with("Data/");
}

MountInfo MakeMountInfo(const CStdStr& sType, const CStdStr& sRoot, const CStdStr& sMountPoint)
{
    // Mount and Unmount both build their values here, so the same arguments compare equal later.
    // The slash makes "Songs\Pack" into "Songs/Pack/".
    return {sType, ConvertBackslashesCopy(sRoot), WithTrailingSlash(ConvertBackslashesCopy(sMountPoint))};
}

bool Covers(const MountInfo& mount, const CStdStr& sPath)
{
    // The mounts at the top take every path but those starting with '@', so a file of "@mem/" is
    // never looked for in the game's own folder.
    if (mount.sMountPoint.empty())
        return !sPath.starts_with('@');
    // The slash at the end of the mount point keeps "Songs2/a" out of "Songs/".
    return EqualsNoCase(sPath.substr(0, mount.sMountPoint.size()), mount.sMountPoint);
}

} // namespace

CoreFileManager::CoreFileManager() : CoreFileManager(FindDirOfExecutable()) {}

CoreFileManager::CoreFileManager(const CStdStr& sDirOfExecutable)
    : m_sDirOfExecutable(sDirOfExecutable), m_pMutex(std::make_unique<CoreSharedMutex>("CoreFileManager")),
      m_pMountpoints(std::make_shared<CoreFileDriverMountpoints>()),
      m_pReferencesMutex(std::make_unique<CoreMutex>("CoreFileManager references", MutexWaiters::ORDINARY))
{
    CHECKPOINT_M(sDirOfExecutable);
    ChangeToExecutableParent();
    // First in the list and at the top of the tree, so it is asked before the other mounts.
    // Unmount spares it.
    m_Mounts.push_back({{}, m_pMountpoints});
    // Mount locks m_pMutex and rebuilds the mount points, so both members and the entry above have
    // to exist by now.
    Mount("mem", "(cache)", "@mem");
}

CoreFileManager::~CoreFileManager()
{
    // Last first: an archive closes a file of an earlier mount.
    while (!m_Mounts.empty())
        m_Mounts.pop_back();
}

void CoreFileManager::ChangeToExecutableParent()
{
    // Has to be taken before the change of directory below, which replaces it.
    m_sStartingDirectory = GetWorkingDirectory();
    std::error_code error;
    std::filesystem::current_path(GetGameRoot().c_str(), error);
    if (error)
        WarnAboutFile(FormatString("Couldn't change to \"%s\": %s", GetGameRoot().c_str(), error.message().c_str()));
}

CStdStr CoreFileManager::GetGameRoot() const
{
    // "/games/app/Program" gives "/games/app". "/Program" gives an empty string, and a name
    // without a slash comes back whole, because substr then gets npos as its length.
    return m_sDirOfExecutable.substr(0, m_sDirOfExecutable.rfind('/'));
}

void CoreFileManager::MountInitialFilesystems()
{
    CHECKPOINT_M(FormatString("DOE \"%s\"", m_sDirOfExecutable.c_str()));
    const CStdStr sGameRoot = GetGameRoot();
    if (sGameRoot.empty())
        CoreException::Throw("Strange DirOfExecutable: %s", m_sDirOfExecutable.c_str());

    // The root mount covers the paths under "TVL/" as well. Mounted first, the "tvl" driver is
    // asked first and can answer with the descrambled file.
    Mount("tvl", DirectFilenameDB(sGameRoot).GetRealPath("TVL"), "TVL");
    Mount("dir", sGameRoot, "");
}

bool CoreFileManager::Mount(const CStdStr& sType, const CStdStr& sRoot, const CStdStr& sMountPoint)
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::ALONE);
    ASSERT(!sRoot.empty());
    const MountInfo info = MakeMountInfo(sType, sRoot, sMountPoint);
    CHECKPOINT_M(FormatString("\"%s\", \"%s\", \"%s\"", sType.c_str(), info.sRoot.c_str(), info.sMountPoint.c_str()));

    // Mounting the same thing again replaces it instead of listing it twice, and moves it to the
    // end of the search order. The old mount is gone even when the new driver can't be made. The
    // exclusive lock is taken again inside, so it has to nest within a thread.
    Unmount(sType, sRoot, sMountPoint);
    std::shared_ptr<CoreFileDriver> pDriver;
    try
    {
        pDriver = MakeFileDriver(sType, info.sRoot);
    }
    catch (const CoreException& e)
    {
        // One bad download must not take the whole game with it.
        WarnAboutFile(FormatString("\"%s\" is left out: %s", sRoot.c_str(), e.what()));
        return false;
    }
    // An exception means a driver of a known type that failed; a null driver means that no such
    // type is registered.
    if (!pDriver)
    {
        WarnAboutFile(FormatString("Can't mount unknown VFS type \"%s\", root \"%s\"", sType.c_str(), sRoot.c_str()));
        return false;
    }
    m_Mounts.push_back({info, std::move(pDriver)});
    RebuildMountpoints();
    return true;
}

void CoreFileManager::Unmount(const CStdStr& sType, const CStdStr& sRoot, const CStdStr& sMountPoint)
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::ALONE);
    const MountInfo info = MakeMountInfo(sType, sRoot, sMountPoint);
    // This drops only the list's share in the driver. Files still open hold another in
    // m_References, so the driver outlives its mount until they are released.
    std::erase_if(m_Mounts,
                  [&](const MountedDriver& mount)
                  {
                      return mount.pDriver != m_pMountpoints && EqualsNoCase(mount.sType, info.sType) &&
                             EqualsNoCase(mount.sRoot, info.sRoot) && EqualsNoCase(mount.sMountPoint, info.sMountPoint);
                  });
    RebuildMountpoints();
}

void CoreFileManager::RebuildMountpoints()
{
    std::vector<CStdStr> asMountPoints;
    for (const MountedDriver& mount : m_Mounts)
        asMountPoints.push_back(mount.sMountPoint);
    m_pMountpoints->RebuildFromMounts(asMountPoints);
}

const CoreFileManager::MountedDriver* CoreFileManager::FindMount(const CStdStr& sMountPoint) const
{
    // Whole mount points are compared, with their closing slash: "@mem/" is found and "@mem" is
    // not. The caller has to hold m_pMutex for as long as it uses the result, which points into
    // m_Mounts.
    for (const MountedDriver& mount : m_Mounts)
    {
        if (EqualsNoCase(mount.sMountPoint, sMountPoint))
            return &mount;
    }
    return nullptr;
}

bool CoreFileManager::IsMounted(const CStdStr& sMountPoint) const
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::SHARED);
    return FindMount(sMountPoint) != nullptr;
}

bool CoreFileManager::MountpointIsReady(const CStdStr& sMountPoint) const
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::SHARED);
    const MountedDriver* pMount = FindMount(sMountPoint);
    return pMount && pMount->pDriver->Ready();
}

void CoreFileManager::GetLoadedDrivers(std::vector<MountInfo>& aOut) const
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::SHARED);
    // Only the MountInfo part of each element is copied, without the driver. The driver of the
    // mount points is in the list too, with an empty type and root.
    aOut.insert(aOut.end(), m_Mounts.begin(), m_Mounts.end());
}

// The normal form of a path, or none for a path that leads out of the tree or out of the mount point it enters.
std::optional<CStdStr> CoreFileManager::ResolvePath(const CStdStr& sPath) const
{
    // Has to be asked with the path as given, since the normal form no longer shows where a ".."
    // stood.
    if (LeavesItsMount(sPath))
        return std::nullopt;
    return NormalizePath(sPath);
}

// A ".." resolves only within the mount that the path has entered: from a memory card it would otherwise reach the
// machine's own disk.
bool CoreFileManager::LeavesItsMount(const CStdStr& sPath) const
{
    return !FindMountPointLeft(sPath).empty();
}

// The mount point that a ".." of the path climbs out of, or empty.
CStdStr CoreFileManager::FindMountPointLeft(const CStdStr& sPath) const
{
    // Spares most paths the split. A name such as "a..b" gets past this but counts as an ordinary
    // name in the loop.
    if (sPath.find("..") == CStdStr::npos)
        return {};

    // With "@mem/" mounted, "@mem/a/../../Data/x" first keeps "@mem" and sets the floor to 1. "a"
    // is added, the first ".." removes it, and the second meets the floor, so "@mem/" is returned.
    std::vector<CStdStr> asKept;
    size_t iFloor = 0; // the components of the mount point entered, which ".." may not remove
    for (CStdStr& sPiece : SplitString(ConvertBackslashesCopy(sPath), "/", false))
    {
        if (sPiece.empty() || sPiece == ".")
            continue;
        if (sPiece != "..")
        {
            asKept.push_back(std::move(sPiece));
            // The first mount point met on the way down sets the floor for good. Nothing below the
            // floor is removed afterwards, so when a ".." meets it the kept pieces are exactly
            // that mount point, and the second FindMount can't return null.
            if (iFloor == 0 && FindMount(JoinStrings("/", asKept) + "/"))
                iFloor = asKept.size();
        }
        else if (iFloor != 0 && asKept.size() <= iFloor)
            return FindMount(JoinStrings("/", asKept) + "/")->sMountPoint;
        // Above the top of the tree, NormalizePath decides.
        else if (!asKept.empty())
            asKept.pop_back();
    }
    return {};
}

// Every path reaches the drivers through here, in search order. A mount point itself reaches only the driver of
// the mount points, and a path that leaves the tree or its mount reaches none.
std::vector<CoreFileManager::DriverPath> CoreFileManager::GetDriverPaths(const CStdStr& sPath) const
{
    std::vector<DriverPath> aPaths;
    // A refused path turns into an empty one, which is longer than no mount point and so matches
    // nothing.
    const CStdStr sNormal = ResolvePath(sPath).value_or(CStdStr());
    for (const MountedDriver& mount : m_Mounts)
    {
        // The path has to be strictly longer, so that something is left for the driver: "@mem/a"
        // gives "a". The pointers stored here are good only while the caller holds m_pMutex.
        if (sNormal.size() > mount.sMountPoint.size() && Covers(mount, sNormal))
            aPaths.push_back({&mount, sNormal.substr(mount.sMountPoint.size())});
    }
    return aPaths;
}

FileType CoreFileManager::GetFileType(const CStdStr& sPath)
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::SHARED);
    for (const auto& [pMount, sDriverPath] : GetDriverPaths(sPath))
    {
        // The earliest mount that knows the path decides, even if a later one has something of
        // another kind there.
        if (const FileType type = pMount->pDriver->GetFileType(sDriverPath); type != FT_NONE)
            return type;
    }
    return FT_NONE;
}

int CoreFileManager::GetFileSizeInBytes(const CStdStr& sPath)
{
    return GetFirstAnswer(sPath, &CoreFileDriver::GetFileSizeInBytes);
}

int CoreFileManager::GetFileHash(const CStdStr& sPath)
{
    return GetFirstAnswer(sPath, &CoreFileDriver::GetFileHash);
}

int CoreFileManager::GetFirstAnswer(const CStdStr& sPath, int (CoreFileDriver::*Query)(const CStdStr&))
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::SHARED);
    for (const auto& [pMount, sDriverPath] : GetDriverPaths(sPath))
    {
        // An answer of -1 passes the question on to the next mount.
        if (const int iAnswer = (*pMount->pDriver.*Query)(sDriverPath); iAnswer != -1)
            return iAnswer;
    }
    return -1;
}

void CoreFileManager::GetDirListing(const CStdStr& sPath, std::vector<CStdStr>& asOut, bool bOnlyDirs, bool bWithPath)
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::SHARED);
    for (const auto& [pMount, sDriverPath] : GetDriverPaths(sPath))
    {
        // The drivers append, so this marks where the names of this mount begin; only those get
        // its mount point in front. "a" from "@mem/" becomes "@mem/a".
        const size_t iFirstNew = asOut.size();
        pMount->pDriver->GetDirListing(sDriverPath, asOut, bOnlyDirs, bWithPath);
        for (size_t i = iFirstNew; bWithPath && i < asOut.size(); ++i)
            asOut[i].insert(0, pMount->sMountPoint);
    }

    // The sort is stable, so the earliest mount's spelling is the one that stays.
    SortStrings(asOut, true);
    // Only neighbours are compared, hence the sort before it. Both work on all of asOut, including
    // what the caller had in it.
    asOut.erase(std::unique(asOut.begin(), asOut.end(), EqualsNoCase), asOut.end());
}

void CoreFileManager::GetCaseTwins(const CStdStr& sDir, std::vector<CStdStr>& asOut, bool bOnlyDirs)
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::SHARED);
    const size_t iFirstNew = asOut.size();
    for (const auto& [pMount, sDriverPath] : GetDriverPaths(sDir))
        pMount->pDriver->GetCaseTwins(sDriverPath, asOut, bOnlyDirs);
    // Only the names added here are sorted, and none is dropped, since names that differ in case
    // alone are the result wanted.
    std::stable_sort(asOut.begin() + static_cast<ptrdiff_t>(iFirstNew), asOut.end(), LessNoCase());
}

bool CoreFileManager::Remove(const CStdStr& sPath)
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::SHARED);
    bool bRemoved = false;
    // No stop at the first success: a file of the same path in a later mount would otherwise come
    // into view.
    for (const auto& [pMount, sDriverPath] : GetDriverPaths(sPath))
        bRemoved |= pMount->pDriver->Remove(sDriverPath);
    return bRemoved;
}

int CoreFileManager::RemoveStrayTempFiles(const CStdStr& sDir, int iDepth)
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::SHARED);
    int iRemoved = 0;
    for (const auto& [pMount, sDriverPath] : GetDriverPaths(sDir))
        iRemoved += pMount->pDriver->RemoveStrayTempFiles(sDriverPath, iDepth);
    return iRemoved;
}

void CoreFileManager::FlushDirCache(const CStdStr& sPath)
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::SHARED);
    const std::optional<CStdStr> sNormal = ResolvePath(sPath);
    for (const MountedDriver& mount : m_Mounts)
    {
        // The added slash lets a mount point count as covered by itself, which GetDriverPaths
        // doesn't do. The top of the tree flushes every mount, those with '@' included.
        if (sNormal && (sNormal->empty() || Covers(mount, WithTrailingSlash(*sNormal))))
            mount.pDriver->FlushDirCache();
    }
}

std::unique_ptr<CoreFileObj> CoreFileManager::Open(const CStdStr& sPath, int iMode, int& iError)
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::SHARED);
    // The answer when no mount has the file, and also for a path that leads out of the tree. Only
    // climbing out of a mount is told apart, as EXDEV.
    iError = ENOENT;
    if (!ResolvePath(sPath))
    {
        if (LeavesItsMount(sPath))
            iError = EXDEV;
        return nullptr;
    }
    if (iMode & CoreFile::WRITE)
        return OpenForWriting(sPath, IsDataPath(sPath) ? iMode | CoreFile::WRITE_SYNC : iMode, iError);

    for (const auto& [pMount, sDriverPath] : GetDriverPaths(sPath))
    {
        int iDriverError = 0;
        if (std::unique_ptr<CoreFileObj> pFile = OpenOn(pMount->pDriver, sDriverPath, iMode, iDriverError))
            return pFile;
        // A mount that has the file but can't open it says more than the others that lack it, so
        // its error outlasts their ENOENT. The search still goes on, and a later mount may serve
        // the file.
        if (iDriverError != ENOENT)
            iError = iDriverError;
    }
    return nullptr;
}

std::unique_ptr<CoreFileObj> CoreFileManager::OpenForWriting(const CStdStr& sPath, int iMode, int& iError)
{
    // Equal values stay in the order of mounting.
    std::multimap<int, DriverPath> candidates;
    // Sorted by value, so the lowest is tried first; -1 takes a driver out of the running.
    for (const DriverPath& path : GetDriverPaths(sPath))
    {
        if (const int iValue = path.pMount->pDriver->GetPathValue(path.sPath); iValue != -1)
            candidates.emplace(iValue, path);
    }

    int iFirstError = 0;
    for (const auto& [iValue, path] : candidates)
    {
        int iDriverError = 0;
        if (std::unique_ptr<CoreFileObj> pFile = OpenOn(path.pMount->pDriver, path.sPath, iMode, iDriverError))
            return pFile;
        // The error of the best candidate is the one reported, unlike in Open, where the last one
        // counts. A driver that doesn't write at all is no failure worth naming.
        if (iFirstError == 0 && iDriverError != CoreFileDriver::ERROR_DOES_NOT_WRITE)
            iFirstError = iDriverError;
    }
    if (iFirstError != 0)
        iError = iFirstError;
    else
    {
        // Where no mount can take the file, something of another kind stands in its path. A mount point is a folder
        // of the tree, though no mount sees it.
        const std::vector<DriverPath> paths = GetDriverPaths(sPath);
        const bool bFolderInTheWay =
            m_pMountpoints->GetFileType(ResolvePath(sPath).value_or(CStdStr())) == FT_DIRECTORY ||
            std::ranges::any_of(paths, [](const DriverPath& path)
                                { return path.pMount->pDriver->GetFileType(path.sPath) == FT_DIRECTORY; });
        // Three cases: a folder has the file's name, no mount covers the path, or a mount covers
        // it but has no place for it. For "@x/a" with nothing mounted under "@x/" the result is
        // EEXIST, which DescribeOpenError words as a folder that does not exist.
        iError = bFolderInTheWay ? EISDIR : paths.empty() ? EEXIST : ENOTDIR;
    }
    return nullptr;
}

CStdStr CoreFileManager::DescribeOpenError(const CStdStr& sPath, int iError, bool bWrite) const
{
    // The system's words for these name no file, and "File exists" would read as though the file were fine.
    if (bWrite && (iError == EEXIST || iError == ENOENT))
    {
        // Comes before the text for EEXIST further down, because OpenForWriting uses that value
        // for an uncovered path too.
        if (const CStdStr sMissing = FindMissingMountPoint(sPath); !sMissing.empty())
            return "the folder \"" + sMissing + "\" does not exist";
    }
    if (iError == EXDEV)
    {
        // EXDEV comes from Open for a ".." and can come from a driver for a link. Only in the
        // first case is there a mount point that the path climbs out of.
        if (const CStdStr sLeft = FindMountPointLeft(sPath); !sLeft.empty())
            return "\"..\" leads out of \"" + sLeft + "\"";
        return "a link leads off \"" + FindMountPointEntered(sPath) + "\"";
    }
    if (iError == ESTALE)
        return "the folder mounted at \"" + FindMountPointEntered(sPath) + "\" has been replaced since it was mounted";
    if (bWrite && iError == EISDIR)
        return "a folder stands where the file should be";
    if (bWrite && iError == ENOTDIR)
        return "a file stands where a folder of its path should be";
    if (bWrite && iError == EEXIST)
        return "the names for its temporary file are taken by files that the game did not write";
    return std::strerror(iError);
}

CStdStr CoreFileManager::FindMountPointEntered(const CStdStr& sPath) const
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::SHARED);
    for (const auto& [pMount, sDriverPath] : GetDriverPaths(sPath))
    {
        // The mounts at the top have no name to show, so they are passed over.
        if (!pMount->sMountPoint.empty())
            return pMount->sMountPoint;
    }
    return {};
}

CStdStr CoreFileManager::FindMissingMountPoint(const CStdStr& sPath) const
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::SHARED);
    for (const auto& [pMount, sDriverPath] : GetDriverPaths(sPath))
    {
        // The mount exists, but its folder can't be reached now.
        if (!pMount->sMountPoint.empty() && !pMount->pDriver->Ready())
            return pMount->sMountPoint;
    }

    const CStdStr sNormal = ResolvePath(sPath).value_or(CStdStr());
    const size_t iSlash = sNormal.find('/');
    // Other paths are covered by the mounts at the top, so only one starting with '@' can lack a
    // mount altogether.
    if (!sNormal.starts_with('@') || iSlash == CStdStr::npos)
        return {};
    const CStdStr sTop = sNormal.substr(0, iSlash + 1);
    // "@x/b/c" is cut to "@x/" and compared with the start of each mount point, so a mount at
    // "@x/deep/" also counts as having been seen.
    const bool bSeen = std::ranges::any_of(m_Mounts, [&](const MountedDriver& mount)
                                           { return EqualsNoCase(mount.sMountPoint.substr(0, sTop.size()), sTop); });
    return bSeen ? CStdStr() : sTop;
}

std::unique_ptr<CoreFileObj> CoreFileManager::OpenOn(const std::shared_ptr<CoreFileDriver>& pDriver,
                                                     const CStdStr& sDriverPath, int iMode, int& iError)
{
    std::unique_ptr<CoreFileObj> pFile = pDriver->Open(sDriverPath, iMode, iError);
    if (pFile)
    {
        const CoreMutexLock lock(*m_pReferencesMutex);
        // Keeps the driver alive while the file is open, and its path for OnFileWritten. The key
        // is the object's address, so the object has to go back through ReleaseFileObj, or the
        // entry would outlive it.
        m_References[pFile.get()] = {pDriver, sDriverPath};
    }
    return pFile;
}

CoreFileManager::Reference CoreFileManager::FindReference(const CoreFileObj& file, const char* szMissing) const
{
    const CoreMutexLock lock(*m_pReferencesMutex);
    const auto it = m_References.find(&file);
    ASSERT_M(it != m_References.end(), szMissing + file.GetDisplayPath() + ")");
    // Returned as a copy, because another thread may change the map once the lock is gone.
    return it->second;
}

std::unique_ptr<CoreFileObj> CoreFileManager::CopyFileObj(const CoreFileObj& file)
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::SHARED);
    const Reference reference = FindReference(file, "CopyFileObj: Missing reference (");
    // Copying a file of an archive copies the archive's file, which comes back here.
    std::unique_ptr<CoreFileObj> pCopy = file.Copy();
    // Taken only after Copy, which can come back into this method for the archive's file, so the
    // lock isn't held across that call. The copy gets a registration of its own and is released
    // separately.
    const CoreMutexLock referencesLock(*m_pReferencesMutex);
    m_References[pCopy.get()] = reference;
    return pCopy;
}

void CoreFileManager::ReleaseFileObj(std::unique_ptr<CoreFileObj> pFile, bool bWritten)
{
    const CoreSharedMutexLock lock(*m_pMutex, CoreSharedMutexLock::SHARED);
    // This copy holds the driver until the end of the method, even when it was the last one to do
    // so.
    const Reference reference = FindReference(*pFile, "RemoveReference: Missing reference (");
    {
        const CoreMutexLock referencesLock(*m_pReferencesMutex);
        // The entry goes before the object does: once the memory is free, another thread's new
        // file could get the same address, and its entry would be erased instead.
        m_References.erase(pFile.get());
    }

    // Before its driver, which goes with the reference when it has been unmounted. Closing a file of an archive
    // closes the archive's file, which comes back here.
    pFile.reset();
    // By now the file object has been destroyed, so the driver hears of the file only after it is
    // closed.
    if (bWritten)
        reference.pDriver->OnFileWritten(reference.sPath);
}

bool PathExists(const CStdStr& sPath)
{
    return FILEMAN->PathExists(sPath);
}

bool IsRegularFile(const CStdStr& sPath)
{
    return FILEMAN->IsRegularFile(sPath);
}

bool IsDirectory(const CStdStr& sPath)
{
    return FILEMAN->IsDirectory(sPath);
}

int GetFileSizeOfPath(const CStdStr& sPath)
{
    return FILEMAN->GetFileSizeInBytes(sPath);
}

void FlushAllDirCaches()
{
    FILEMAN->FlushDirCache("");
}

void ListDirectory(const CStdStr& sPath, std::vector<CStdStr>& asOut, bool bOnlyDirs, bool bWithPath)
{
    FILEMAN->GetDirListing(sPath, asOut, bOnlyDirs, bWithPath);
}

unsigned GetPathHash(const CStdStr& sPath)
{
    // Unsigned, so the sum may wrap. Without a file the -1 just makes the result one less than the
    // hash of the path.
    return static_cast<unsigned>(FILEMAN->GetFileHash(sPath)) + GetStringHash(sPath);
}

unsigned GetDirectoryHash(const CStdStr& sDir)
{
    std::vector<CStdStr> asNames;
    // The name is appended directly, so sDir has to end with a slash. Only the entries of the
    // folder itself are visited.
    ListDirectory(sDir + "*", asNames);

    unsigned iHash = GetStringHash(sDir);
    // A sum doesn't depend on the order in which the names are listed.
    for (const CStdStr& sName : asNames)
        iHash += GetPathHash(sDir + sName);
    return iHash;
}

void ProbeDirectoryWrite(const CStdStr& sDir)
{
    const CStdStr sProbe = sDir + "temp";
    // The folder is there then, and what has that name is the player's own.
    FILEMAN->FlushDirCache(sDir);
    if (PathExists(sProbe))
        return;

    // The temporary is closed at once, so that nothing holds the probe open when it is removed.
    CoreFile(sProbe, CoreFile::WRITE).Close();
    FILEMAN->Remove(sProbe);
}
