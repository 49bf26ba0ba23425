#pragma once

#include "core/CoreThreads.h"

// A thread of raised priority that does one thing over and over: wait briefly for input and report it.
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
    void RaisePriority() const;

    CoreThread m_Thread;
    std::atomic<bool> m_bShutdown = false;
};
