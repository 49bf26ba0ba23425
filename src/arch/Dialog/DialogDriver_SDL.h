#pragma once

#include "arch/Dialog/DialogDriver.h"

// The desktop's message boxes.
class DialogDriver_SDL : public DialogDriver
{
public:
    // Throws CoreException when there is no desktop.
    DialogDriver_SDL();

    void Error(const CStdStr& sMessage, const CStdStr& sID) override;
    void OK(const CStdStr& sMessage, const CStdStr& sID) override;
    Dialog::Result AbortRetryIgnore(const CStdStr& sMessage, const CStdStr& sID) override;
    Dialog::Result AbortRetry(const CStdStr& sMessage, const CStdStr& sID) override;
};
