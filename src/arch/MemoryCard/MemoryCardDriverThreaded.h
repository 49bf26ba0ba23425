#pragma once

#include "arch/MemoryCard/MemoryCardDriver.h"
#include "core/CoreThreads.h"

// A driver that looks for devices on a thread of its own, because testing one can take longer than a frame.
// A subclass starts the thread at the end of its constructor and stops it at the start of its destructor.
class MemoryCardDriverThreaded : public MemoryCardDriver
{
public:
    ~MemoryCardDriverThreaded() override;

    bool StorageDevicesChanged() override;
    void GetStorageDevices(std::vector<UsbStorageDevice>& vDevicesOut) override;
    bool MountAndTestWrite(const UsbStorageDevice& device, const CStdStr& sMountPoint) override;
    // Pausing waits for the thread to finish its pass.
    void SetMountThreadState(MountThreadState state) override;
    // Waits for the thread's pass, then makes one of its own.
    void LookNow() override;

protected:
    void StartThread();
    void StopThread();
    void SetStorageDevices(std::vector<UsbStorageDevice> vDevices);

    // One pass of the thread.
    virtual void MountThreadDoOneUpdate() = 0;
    // Called on both threads.
    virtual void Mount(const UsbStorageDevice& device, const CStdStr& sMountPoint) = 0;

private:
    void MountThreadMain();

    CoreThread m_threadMemoryCardMount;
    std::atomic<bool> m_bShutdown = false;

    CoreMutex m_PauseMutex{"Pause"}; // held during a pass, and by the main thread while paused
    MountThreadState m_MountThreadState = MOUNT_THREAD_UNLOCKED;

    CoreMutex m_StorageDevicesMutex{"StorageDevices"}; // guards the two below
    std::vector<UsbStorageDevice> m_vStorageDevices;
    bool m_bStorageDevicesChanged = false;
};
