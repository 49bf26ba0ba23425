#include "arch/Host/AudioPriority.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
constexpr int ABOVE_NORMAL_NICENESS = -10;
}

void RaiseAudioThreadPriority()
{
    if (setpriority(PRIO_PROCESS, gettid(), ABOVE_NORMAL_NICENESS) == 0)
        return;

    // Most users lack the right, and sound plays well without it: that is nothing to warn about.
    const int iError = errno;
    const CStdStr sMessage = FormatSystemError(iError, "Failed to set sound thread priority");
    if (iError == EACCES || iError == EPERM)
        LOG->Trace("%s", sMessage.c_str());
    else
        LOG->Warn("%s", sMessage.c_str());
}
