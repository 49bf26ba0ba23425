#pragma once

#include "arch/MemoryCard/UsbStorageDevice.h"

#include <memory>
#include <vector>

// Finds the storage devices on which players bring their profiles, and mounts them in the virtual file system.
// Called from the main thread.
class MemoryCardDriver
{
public:
    enum MountThreadState
    {
        MOUNT_THREAD_UNLOCKED,
        MOUNT_THREAD_LOCKED, // a game is under way
        MOUNT_THREAD_PAUSED  // the driver leaves all devices alone
    };

    virtual ~MemoryCardDriver() = default;

    // True once after each change of the list.
    virtual bool StorageDevicesChanged() = 0;
    virtual void GetStorageDevices(std::vector<UsbStorageDevice>& vDevicesOut) = 0;
    // Mounts a device that is still connected and can be written, in place of whatever was at the mount point.
    virtual bool MountAndTestWrite(const UsbStorageDevice& device, const CStdStr& sMountPoint) = 0;
    virtual void Unmount(const UsbStorageDevice& device, const CStdStr& sMountPoint) = 0;
    // Whether the device is in its place at this moment, and no other in its stead: asked just before a write that
    // must reach it, since a card may be swapped between two looks at the list.
    virtual bool IsInPlace(const UsbStorageDevice& device) = 0;
    // Returns when the device may be pulled out without losing what was written.
    virtual void Flush(const UsbStorageDevice& device) = 0;
    // Has the list built anew, although no device came or went.
    virtual void ForceRescan() = 0;
    // Brings the list up to date before it returns, for a last look at the drives before the game ends.
    virtual void LookNow() {}
    virtual void SetMountThreadState(MountThreadState state) = 0;
};

// The null driver, unless the preferences turn memory cards on.
std::unique_ptr<MemoryCardDriver> MakeMemoryCardDriver();
