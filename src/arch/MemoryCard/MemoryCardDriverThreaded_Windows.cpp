#include "arch/MemoryCard/MemoryCardDriverThreaded_Windows.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "file/CoreFileManager.h"
#include "file/DirectFilenameDB.h"
#include "file/TreePath.h"
#include "profile/MemoryCardManager.h"
#include "profile/Profile.h"

#include <algorithm>
#include <filesystem>

namespace
{
constexpr const char* TEMP_MOUNT_POINT = "@mctemp/";
constexpr const char* FOLDER_DRIVER = "card";
// Of a profile folder, which holds a few files, some edits and some screenshots.
constexpr int MOST_ENTRIES_LOOKED_AT = 10000;

void UnmountFolders(const CStdStr& sMountPoint)
{
    std::vector<MountInfo> mounts;
    FILEMAN->GetLoadedDrivers(mounts);
    for (const MountInfo& mount : mounts)
        if (mount.sType.EqualsNoCase(FOLDER_DRIVER) && mount.sMountPoint.EqualsNoCase(sMountPoint))
            FILEMAN->Unmount(mount.sType, mount.sRoot, mount.sMountPoint);
}

// A card made on another system may hold links. The driver follows none that leads off the card, but a profile that
// lay partly elsewhere would be a different one to every program that reads it.
bool LeadsOffDrive(const CStdStr& sDrive, const CStdStr& sDir)
{
    if (!StaysWithinFolder(sDrive, sDir))
        return true;
    std::error_code error;
    int iEntries = 0;
    for (std::filesystem::recursive_directory_iterator it(sDir.c_str(), error), end;
         it != end && ++iEntries <= MOST_ENTRIES_LOOKED_AT; it.increment(error))
    {
        if (it->is_symlink(error) && !StaysWithinFolder(sDrive, it->path().string()))
            return true;
    }
    return false;
}
} // namespace

MemoryCardDriverThreaded_Windows::MemoryCardDriverThreaded_Windows()
    : m_sProfileSubdir(NormalizePath(MemoryCardManager::GetProfileSubdir()).value_or(CStdStr()))
{
    StartThread();
}

MemoryCardDriverThreaded_Windows::~MemoryCardDriverThreaded_Windows()
{
    StopThread();
}

void MemoryCardDriverThreaded_Windows::MountThreadDoOneUpdate()
{
    const bool bRescan = m_bRescan.exchange(false);
    std::vector<Drive> vDrives = ListDrives();
    if (!bRescan && vDrives == m_vLastDrives)
        return;

    CHECKPOINT_M("MemoryCardDriverThreaded_Windows::MountThreadDoOneUpdate");
    std::vector<UsbStorageDevice> vDevices;
    for (const Drive& drive : vDrives)
    {
        LOG->Trace("Found drive %s", drive.sDir.c_str());
        if (!drive.bRemovable)
            continue;
        if (std::optional<UsbStorageDevice> device = Examine(drive))
            vDevices.push_back(std::move(*device));
        else
        {
            // It may be back before the next pass, which would then see no change in the drives.
            LOG->Trace("The memory card %s went away while it was looked at.", drive.sDir.c_str());
            m_bRescan = true;
        }
    }
    SetStorageDevices(std::move(vDevices));
    m_vLastDrives = std::move(vDrives);
}

std::optional<UsbStorageDevice> MemoryCardDriverThreaded_Windows::Examine(const Drive& drive)
{
    // A card pulled out while it is looked at fails every test, and is no faulty card.
    const auto IsGone = [&]
    {
        const std::vector<Drive> vDrives = ListDrives();
        return std::ranges::find(vDrives, drive) == vDrives.end();
    };
    UsbStorageDevice device;
    device.sOsMountDir = drive.sDir;
    device.sIdentity = drive.sIdentity;
    device.bWriteTestPassed = CanWriteToDrive(drive.sDir);
    device.bWriteTestPending = false;
    if (!device.bWriteTestPassed && IsGone())
        return std::nullopt;
    // Such a card is of no more use than a damaged one.
    if (const CStdStr sProfileDir = drive.sDir + m_sProfileSubdir; LeadsOffDrive(drive.sDir, sProfileDir))
    {
        if (IsGone())
            return std::nullopt;
        LOG->Warn("The profile folder \"%s\" of the memory card %s leads off the card; the card is not used.",
                  m_sProfileSubdir.c_str(), drive.sDir.c_str());
        device.bWriteTestPassed = false;
    }

    Mount(device, TEMP_MOUNT_POINT);
    FILEMAN->FlushDirCache(TEMP_MOUNT_POINT);
    // A card pulled in the middle of a save comes back with the save's temporary file, here or on another machine.
    // Its screenshots lie a folder down.
    if (device.bWriteTestPassed)
        FILEMAN->RemoveStrayTempFiles(TEMP_MOUNT_POINT + m_sProfileSubdir, 1);
    device.sName = Profile::GetProfileDisplayNameFromDir(TEMP_MOUNT_POINT + m_sProfileSubdir + "/");
    UnmountFolders(TEMP_MOUNT_POINT);
    if (IsGone())
        return std::nullopt;
    return device;
}

void MemoryCardDriverThreaded_Windows::Mount(const UsbStorageDevice& device, const CStdStr& sMountPoint)
{
    ASSERT(!device.sOsMountDir.empty());
    UnmountFolders(sMountPoint);
    FILEMAN->Mount(FOLDER_DRIVER, device.sOsMountDir, sMountPoint);
    LOG->Trace("FILEMAN->Mount %s %s", device.sOsMountDir.c_str(), sMountPoint.c_str());
}

// Once the card has gone its folder is part of the machine's own disk, where nothing of a player's belongs.
void MemoryCardDriverThreaded_Windows::Unmount(const UsbStorageDevice&, const CStdStr& sMountPoint)
{
    UnmountFolders(sMountPoint);
}

bool MemoryCardDriverThreaded_Windows::IsInPlace(const UsbStorageDevice& device)
{
    const auto IsDevice = [&](const Drive& drive)
    { return drive.bRemovable && drive.sDir == device.sOsMountDir && drive.sIdentity == device.sIdentity; };
    return std::ranges::any_of(ListDrives(), IsDevice);
}

void MemoryCardDriverThreaded_Windows::Flush(const UsbStorageDevice& device)
{
    const std::error_code error = SyncDrive(device.sOsMountDir);
    // Its drive's folder goes with it.
    if (error == std::errc::no_such_file_or_directory)
        LOG->Warn("The memory card %s was taken out before what was written to it was known to have reached it.",
                  device.sOsMountDir.c_str());
    else if (error)
        LOG->Warn("Error synchronizing %s: %s", device.sOsMountDir.c_str(), error.message().c_str());
}
