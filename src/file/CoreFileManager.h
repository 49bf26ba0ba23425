#pragma once

#include "core/CStdStr.h"
#include "file/FileType.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

class CoreFileDriver;
class CoreFileDriverMountpoints;
class CoreFileObj;
class CoreMutex;
class CoreSharedMutex;

struct MountInfo
{
    CStdStr sType;
    CStdStr sRoot;
    CStdStr sMountPoint; // empty for the top of the tree, else ending in '/'
};

// The virtual file system: one tree of '/'-separated, caseless paths assembled from mounted drivers. Any thread
// may use it, but for those that run in real time: its locks lend them no priority. They may read and write files
// that were opened for them. Threads that look up, list, open and close files do so side by side, and wait only
// while a mount is made or taken away.
//
// A read takes the earliest mount that has the file, a write the mount that holds most of its path, and a
// listing merges them all. Mount points that begin with '@' are hidden from the mounts at the top. A path that
// climbs out of the tree does not exist. What is written or removed through the tree shows at once; a change
// made behind its back shows within 30 seconds, or after FlushDirCache.
class CoreFileManager
{
public:
    // The game's root is the folder above the running program's. It becomes the working directory.
    CoreFileManager();
    // The same for a program that lies in the given absolute folder.
    explicit CoreFileManager(const CStdStr& sDirOfExecutable);
    ~CoreFileManager();

    // Mounts the package folder "TVL" and the game's root.
    void MountInitialFilesystems();

    // Real, absolute folders, without a trailing '/'.
    const CStdStr& GetDirOfExecutable() const { return m_sDirOfExecutable; }
    const CStdStr& GetStartingDirectory() const { return m_sStartingDirectory; }
    CStdStr GetGameRoot() const;

    // The types are "dir" and "tvl" over a real folder, "zip" over an archive in the tree, and "mem". Mounting
    // the same thing again moves it to the end of the search order. What can't be mounted, such as a damaged
    // archive, is left out with a warning that gives the reason; the answer says whether the mount was made.
    bool Mount(const CStdStr& sType, const CStdStr& sRoot, const CStdStr& sMountPoint);
    // All three must match. Files that are open on the mount stay usable.
    void Unmount(const CStdStr& sType, const CStdStr& sRoot, const CStdStr& sMountPoint);
    // These two take the mount point with its trailing '/'.
    bool IsMounted(const CStdStr& sMountPoint) const;
    bool MountpointIsReady(const CStdStr& sMountPoint) const;
    void GetLoadedDrivers(std::vector<MountInfo>& aOut) const;

    FileType GetFileType(const CStdStr& sPath);
    bool IsRegularFile(const CStdStr& sPath) { return GetFileType(sPath) == FT_FILE; }
    bool IsDirectory(const CStdStr& sPath) { return GetFileType(sPath) == FT_DIRECTORY; }
    bool PathExists(const CStdStr& sPath) { return GetFileType(sPath) != FT_NONE; }
    // Both are -1 for a missing file. The hash changes when the file does.
    int GetFileSizeInBytes(const CStdStr& sPath);
    int GetFileHash(const CStdStr& sPath);

    // Appends the entries that match the path's last component, a mask with up to two '*'. The whole list is
    // then sorted, and its duplicates removed, without regard to case.
    void GetDirListing(const CStdStr& sPath, std::vector<CStdStr>& asOut, bool bOnlyDirs, bool bWithPath);
    // Appends the names in the folder that no path can reach, since another name of one storage differs from each only
    // in case (the first in byte order is the one reached), in caseless order.
    void GetCaseTwins(const CStdStr& sDir, std::vector<CStdStr>& asOut, bool bOnlyDirs);

    // Removes a file or an empty folder.
    bool Remove(const CStdStr& sPath);
    // Removes the temporary files that saves cut short left in a folder, and in the folders under it down to the
    // given depth: those of the game's own, and nothing that merely looks like one. A link is never followed, so
    // nothing beyond the folders themselves is touched. Returns how many went.
    int RemoveStrayTempFiles(const CStdStr& sDir, int iDepth = 0);
    // Makes the mounts that cover the path, or all of them for an empty one, look at their storage again.
    void FlushDirCache(const CStdStr& sPath);

private:
    friend class CoreFile;

    struct MountedDriver : MountInfo
    {
        std::shared_ptr<CoreFileDriver> pDriver;
    };

    // A path as one mount sees it.
    struct DriverPath
    {
        const MountedDriver* pMount;
        CStdStr sPath;
    };

    // Keeps the driver of an open file alive.
    struct Reference
    {
        std::shared_ptr<CoreFileDriver> pDriver;
        CStdStr sPath;
    };

    std::unique_ptr<CoreFileObj> Open(const CStdStr& sPath, int iMode, int& iError);
    std::unique_ptr<CoreFileObj> OpenForWriting(const CStdStr& sPath, int iMode, int& iError);
    std::unique_ptr<CoreFileObj> OpenOn(const std::shared_ptr<CoreFileDriver>& pDriver, const CStdStr& sDriverPath,
                                        int iMode, int& iError);
    // Why a file could not be opened, in words that name no file.
    CStdStr DescribeOpenError(const CStdStr& sPath, int iError, bool bWrite) const;
    // The mount point, such as "@mc1/", that the path lies under and that nothing is mounted at, or whose storage is
    // gone; empty when there is none.
    CStdStr FindMissingMountPoint(const CStdStr& sPath) const;
    // The first mount point, other than the top of the tree, that the path enters.
    CStdStr FindMountPointEntered(const CStdStr& sPath) const;
    std::unique_ptr<CoreFileObj> CopyFileObj(const CoreFileObj& file);
    void ReleaseFileObj(std::unique_ptr<CoreFileObj> pFile, bool bWritten);
    Reference FindReference(const CoreFileObj& file, const char* szMissing) const;

    void ChangeToExecutableParent();
    void RebuildMountpoints();
    const MountedDriver* FindMount(const CStdStr& sMountPoint) const;
    std::optional<CStdStr> ResolvePath(const CStdStr& sPath) const;
    bool LeavesItsMount(const CStdStr& sPath) const;
    CStdStr FindMountPointLeft(const CStdStr& sPath) const;
    std::vector<DriverPath> GetDriverPaths(const CStdStr& sPath) const;
    int GetFirstAnswer(const CStdStr& sPath, int (CoreFileDriver::*Query)(const CStdStr&));

    CStdStr m_sDirOfExecutable;
    CStdStr m_sStartingDirectory;
    // Held alone only to change the mounts: the drivers and their caches keep their own order.
    std::unique_ptr<CoreSharedMutex> m_pMutex;
    std::shared_ptr<CoreFileDriverMountpoints> m_pMountpoints;
    std::unique_ptr<CoreMutex> m_pReferencesMutex;
    std::map<const CoreFileObj*, Reference> m_References;
    std::vector<MountedDriver> m_Mounts;
};

extern CoreFileManager* FILEMAN;

bool PathExists(const CStdStr& sPath);
bool IsRegularFile(const CStdStr& sPath);
bool IsDirectory(const CStdStr& sPath);
int GetFileSizeOfPath(const CStdStr& sPath);
void FlushAllDirCaches();
void ListDirectory(const CStdStr& sPath, std::vector<CStdStr>& asOut, bool bOnlyDirs = false, bool bWithPath = false);

// Changes when the file's path, size or time does.
unsigned GetPathHash(const CStdStr& sPath);
// Changes when any entry of the folder does. sDir ends in '/'.
unsigned GetDirectoryHash(const CStdStr& sDir);
// Creates the folder, which ends in '/', by writing a file into it and removing that again.
void ProbeDirectoryWrite(const CStdStr& sDir);
