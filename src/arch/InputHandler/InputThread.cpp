#include "arch/InputHandler/InputThread.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"

#include <cerrno>

#include <sys/resource.h>

namespace
{
constexpr int INPUT_NICENESS = -15;
} // namespace

void InputThread::Start(std::function<void()> WaitAndReport)
{
    ASSERT(!IsRunning());
    if (!PREFSMAN->m_bThreadedInput)
        return;

    m_bShutdown = false;
    m_Thread.Create(
        [this, WaitAndReport]
        {
            RaisePriority();
            while (!m_bShutdown)
                WaitAndReport();
        });
}

void InputThread::Stop()
{
    if (!IsRunning())
        return;

    m_bShutdown = true;
    LOG->Trace("Shutting down %s ...", m_Thread.GetName().c_str());
    m_Thread.Wait();
    LOG->Trace("%s shut down.", m_Thread.GetName().c_str());
}

void InputThread::RaisePriority() const
{
    if (setpriority(PRIO_PROCESS, CoreThread::GetCurrentThreadID(), INPUT_NICENESS) == 0)
        return;

    // Most users lack the right, and a thread that mostly sleeps is woken promptly without it.
    const int iError = errno;
    const CStdStr sMessage = FormatSystemError(iError, "Failed to set %s priority", m_Thread.GetName().c_str());
    if (iError == EACCES || iError == EPERM)
        LOG->Trace("%s", sMessage.c_str());
    else
        LOG->Warn("%s", sMessage.c_str());
}
