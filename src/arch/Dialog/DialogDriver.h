#pragma once

#include "arch/Dialog/Dialog.h"

#include <memory>

// Shows the boxes of Dialog. This base class is the null driver: it prints errors on standard error and answers the
// rest by itself. Every driver prints errors so.
class DialogDriver
{
public:
    virtual ~DialogDriver() = default;

    virtual void Error(const CStdStr& sMessage, const CStdStr& sID);
    virtual void OK(const CStdStr& /*sMessage*/, const CStdStr& /*sID*/) {}
    virtual Dialog::Result AbortRetryIgnore(const CStdStr& /*sMessage*/, const CStdStr& /*sID*/)
    {
        return Dialog::ignore;
    }
    virtual Dialog::Result AbortRetry(const CStdStr& /*sMessage*/, const CStdStr& /*sID*/) { return Dialog::cancel; }
};

// Has Dialog use this driver, until Dialog::Shutdown, in place of the one that it would choose.
void SetDialogDriver(std::unique_ptr<DialogDriver> pDriver);
