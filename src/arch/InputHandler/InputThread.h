#pragma once

#include "core/CoreThreads.h"

// A thread that does one thing over and over: wait briefly for input and report it. It runs in real time where the
// system allows, so that input is stamped as it arrives on a busy machine; the stamp is taken before the report,
// which may wait for the main thread.
class InputThread
{
public:
    explicit InputThread(const CStdStr& sName) { m_Thread.SetName(sName); }
    ~InputThread() { Stop(); }

    // Does nothing while the preference ThreadedInput is off.
    void Start(std::function<void()> WaitAndReport);
    // Returns once the last pass has ended.
    void Stop();
    bool IsRunning() const { return m_Thread.IsCreated(); }

private:
    CoreThread m_Thread;
    std::atomic<bool> m_bShutdown = false;
};
