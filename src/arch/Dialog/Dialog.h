#pragma once

#include "core/CStdStr.h"

// Message boxes, for the main thread. An error is always shown. Notices and questions are shown only over a window:
// in full screen and during start-up they pass unseen, and the questions answer `ignore` and `cancel`.
// A message with an id can be switched off for good by the user.
class Dialog
{
public:
    enum Result
    {
        abort,
        retry,
        ignore,
        cancel
    };

    // Chooses the driver. Every box does so itself when needed.
    static void Init();
    static void Shutdown();

    static void SetWindowed(bool bWindowed);

    // May be asked from any thread.
    static bool IsShowingDialog();

    static void Error(const CStdStr& sMessage, const CStdStr& sID = "");
    static void OK(const CStdStr& sMessage, const CStdStr& sID = "");
    static Result AbortRetryIgnore(const CStdStr& sMessage, const CStdStr& sID = "");
    static Result AbortRetry(const CStdStr& sMessage, const CStdStr& sID = "");

    static bool IsMessageIgnored(const CStdStr& sID);
    static void IgnoreMessage(const CStdStr& sID);
};
