/*
 * Repeats a given function on a thread of its own until Stop raises a flag, which is looked at
 * between passes.
 */
#include "arch/InputHandler/InputThread.h"

#include "arch/Host/ThreadPriority.h"
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"

void InputThread::Start(std::function<void()> WaitAndReport)
{
    ASSERT(!IsRunning());
    if (!PREFSMAN->m_bThreadedInput)
        return;

    // Cleared before the thread exists: left set by an earlier Stop, it would end the new loop at
    // once.
    m_bShutdown = false;
    m_Thread.Create(
        [this, WaitAndReport]
        {
            RaiseThreadPriority(ThreadRole::INPUT);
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
