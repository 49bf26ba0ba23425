/*
 * Runs a pass over and over on its own thread, with a pause after each that Stop can cut short.
 * Stop sets the flag that Pause watches, wakes it and joins the thread.
 */
#include "arch/Sound/SoundThread.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"

void SoundThread::Start(const CStdStr& sName, ThreadRole role, int iPause, std::function<void()> pass)
{
    m_Thread.SetName(sName);
    m_Thread.Create(
        [this, role, iPause, pass = std::move(pass)]
        {
            RaiseThreadPriority(role);
            do
                pass();
            while (Pause(iPause));
        });
}

bool SoundThread::Pause(int iMicroseconds)
{
    std::unique_lock lock(m_Mutex);
    // wait_for tests the flag before it sleeps, so a Stop during a pass isn't missed. It gives
    // false when the pause merely ran out, and the loop goes on.
    return !m_Wake.wait_for(lock, std::chrono::microseconds(iMicroseconds), [this] { return m_bShutdown; });
}

void SoundThread::Stop()
{
    if (!IsCreated())
        return;
    {
        const std::lock_guard lock(m_Mutex);
        m_bShutdown = true;
    }
    m_Wake.notify_one();

    const CStdStr sName = m_Thread.GetName();
    LOG->Trace("Shutting down %s ...", ToLowerCopy(sName).c_str());
    LOG->Flush();
    m_Thread.Wait();
    LOG->Trace("%s shut down.", sName.c_str());
    LOG->Flush();
}
