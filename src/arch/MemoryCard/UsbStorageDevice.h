#pragma once

#include "core/CStdStr.h"

// One connected storage device. The numbers are -1 where the driver does not report them.
struct UsbStorageDevice
{
    int iBus = -1;
    int iPort = -1;
    int iLevel = -1;
    int iScsiIndex = -1;
    CStdStr sOsMountDir; // its folder in the operating system
    bool bWriteTestPending = true;
    bool bWriteTestPassed = false;
    CStdStr sName;     // of the profile on it
    CStdStr sIdentity; // tells it from another device mounted at the same folder; empty when unknown

    void MakeBlank() { *this = UsbStorageDevice(); }
    bool IsBlank() const { return sOsMountDir.empty(); }
    bool FailedWriteTest() const { return !bWriteTestPending && !bWriteTestPassed; }

    // Whether both records are of the same card in the same drive, whatever is known about it: a card moved to another
    // drive is another device to whoever watches the drives.
    bool operator==(const UsbStorageDevice& other) const
    {
        return iBus == other.iBus && iPort == other.iPort && iLevel == other.iLevel &&
               sOsMountDir == other.sOsMountDir && sIdentity == other.sIdentity;
    }

    // Whether both records are of the same card, in whichever drive. A card whose identity the system doesn't tell is
    // known only by its place.
    bool IsSameCard(const UsbStorageDevice& other) const
    {
        return sIdentity.empty() || other.sIdentity.empty() ? *this == other : sIdentity == other.sIdentity;
    }
};
