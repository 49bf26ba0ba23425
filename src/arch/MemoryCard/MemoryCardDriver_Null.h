/*
 * Lets callers use a driver without asking whether memory cards are on: questions are answered
 * with false, and requests do nothing.
 */
#pragma once

#include "arch/MemoryCard/MemoryCardDriver.h"

// Never finds a card.
class MemoryCardDriver_Null : public MemoryCardDriver
{
public:
    bool StorageDevicesChanged() override { return false; }
    // Cleared because the caller's vector may still hold devices from before.
    void GetStorageDevices(std::vector<UsbStorageDevice>& vDevicesOut) override { vDevicesOut.clear(); }
    bool MountAndTestWrite(const UsbStorageDevice&, const CStdStr&) override { return false; }
    void Unmount(const UsbStorageDevice&, const CStdStr&) override {}
    bool IsInPlace(const UsbStorageDevice&) override { return false; }
    void Flush(const UsbStorageDevice&) override {}
    void ForceRescan() override {}
    void SetMountThreadState(MountThreadState) override {}
};
