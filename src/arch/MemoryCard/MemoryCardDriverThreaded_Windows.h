#pragma once

#include "arch/Host/Drives.h"
#include "arch/MemoryCard/MemoryCardDriverThreaded.h"

#include <optional>

// Takes each removable drive that the system has mounted for a card. It knows nothing of USB buses and ports.
class MemoryCardDriverThreaded_Windows : public MemoryCardDriverThreaded
{
public:
    MemoryCardDriverThreaded_Windows();
    ~MemoryCardDriverThreaded_Windows() override;

    void Unmount(const UsbStorageDevice& device, const CStdStr& sMountPoint) override;
    bool IsInPlace(const UsbStorageDevice& device) override;
    void Flush(const UsbStorageDevice& device) override;
    void ForceRescan() override { m_bRescan = true; }

private:
    void MountThreadDoOneUpdate() override;
    void Mount(const UsbStorageDevice& device, const CStdStr& sMountPoint) override;
    // Nothing for a card that went away while it was looked at.
    std::optional<UsbStorageDevice> Examine(const Drive& drive);

    const CStdStr m_sProfileSubdir;   // a copy, since the preferences belong to the main thread; normalised
    std::vector<Drive> m_vLastDrives; // within a pass only
    std::atomic<bool> m_bRescan = false;
};
