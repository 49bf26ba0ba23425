/*
 * Runs a subclass's passes on a polling thread and hands their results to the main thread. A pass,
 * whether the thread's or LookNow's, runs under m_PauseMutex, so two never overlap. It delivers
 * its list through SetStorageDevices under m_StorageDevicesMutex, which the main thread takes just
 * long enough to read the list or mount from it.
 */
#include "arch/MemoryCard/MemoryCardDriverThreaded.h"

#include "core/Assert.h"
#include "core/CoreLog.h"

#include <algorithm>
#include <thread>

namespace
{
constexpr std::chrono::milliseconds POLL_INTERVAL(50);
}

MemoryCardDriverThreaded::~MemoryCardDriverThreaded()
{
    // By now the subclass is already destroyed, and a thread still running would call its pass.
    ASSERT(!m_threadMemoryCardMount.IsCreated());
}

void MemoryCardDriverThreaded::StartThread()
{
    m_threadMemoryCardMount.SetName("MemoryCardMount");
    m_threadMemoryCardMount.Create([this] { MountThreadMain(); });
}

void MemoryCardDriverThreaded::StopThread()
{
    // Must precede the wait, since the loop ends by this flag alone. A pass under way is still
    // finished first.
    m_bShutdown = true;
    LOG->Trace("Shutting down Mount thread...");
    m_threadMemoryCardMount.Wait();
    LOG->Trace("Mount thread shut down.");
}

void MemoryCardDriverThreaded::MountThreadMain()
{
    while (!m_bShutdown)
    {
        // Waiting for the lock would turn a long save to a slow card into a deadlock report.
        if (m_PauseMutex.TryLock())
        {
            CHECKPOINT_M("MemoryCardDriverThreaded::MountThreadMain");
            MountThreadDoOneUpdate();
            m_PauseMutex.Unlock();
        }
        // Outside the lock: mutexes are not fair, and the main thread must get its turn.
        std::this_thread::sleep_for(POLL_INTERVAL);
    }
}

void MemoryCardDriverThreaded::LookNow()
{
    const CoreMutexLock lock(m_PauseMutex, "MemoryCardDriverThreaded::LookNow");
    MountThreadDoOneUpdate();
}

void MemoryCardDriverThreaded::SetMountThreadState(MountThreadState state)
{
    // Only a step into or out of PAUSED touches the mutex: PAUSED twice locks it once, and LOCKED
    // to UNLOCKED does nothing.
    const bool bWasPaused = std::exchange(m_MountThreadState, state) == MOUNT_THREAD_PAUSED;
    if (state == MOUNT_THREAD_PAUSED && !bWasPaused)
        m_PauseMutex.Lock();
    else if (state != MOUNT_THREAD_PAUSED && bWasPaused)
        m_PauseMutex.Unlock();
}

void MemoryCardDriverThreaded::SetStorageDevices(std::vector<UsbStorageDevice> vDevices)
{
    const CoreMutexLock lock(m_StorageDevicesMutex, "MemoryCardDriverThreaded::SetStorageDevices");
    m_vStorageDevices = std::move(vDevices);
    m_bStorageDevicesChanged = true;
}

bool MemoryCardDriverThreaded::StorageDevicesChanged()
{
    const CoreMutexLock lock(m_StorageDevicesMutex, "MemoryCardDriverThreaded::StorageDevicesChanged");
    // Reading and clearing under one lock loses no change that comes in between; two changes
    // before a call are reported as one.
    return std::exchange(m_bStorageDevicesChanged, false);
}

void MemoryCardDriverThreaded::GetStorageDevices(std::vector<UsbStorageDevice>& vDevicesOut)
{
    const CoreMutexLock lock(m_StorageDevicesMutex, "MemoryCardDriverThreaded::GetStorageDevices");
    vDevicesOut = m_vStorageDevices;
}

bool MemoryCardDriverThreaded::MountAndTestWrite(const UsbStorageDevice& device, const CStdStr& sMountPoint)
{
    const CoreMutexLock lock(m_StorageDevicesMutex, "MemoryCardDriverThreaded::MountAndTestWrite");
    // Equality leaves out the write test, so its result is taken from the list's record and not
    // from the caller's copy, which may be older.
    const auto known = std::ranges::find(m_vStorageDevices, device);
    if (known == m_vStorageDevices.end())
    {
        LOG->Warn("Trying to mount a memory card that is no longer connected. bus %d port %d device %d path %s",
                  device.iBus, device.iPort, device.iLevel, device.sOsMountDir.c_str());
        return false;
    }
    // The lock is still held here, so the thread can't replace the list and leave the iterator
    // dangling.
    if (known->bWriteTestPassed)
        Mount(device, sMountPoint);
    return known->bWriteTestPassed;
}
