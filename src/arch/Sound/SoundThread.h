#pragma once

#include "arch/Host/ThreadPriority.h"
#include "core/CoreThreads.h"

#include <condition_variable>
#include <mutex>

// A driver's worker, which repeats one pass until it is stopped. It runs as urgently as its role asks and the system
// allows.
class SoundThread
{
public:
    ~SoundThread() { Stop(); }

    // The name is one capitalised word and "thread". The pause is in microseconds.
    void Start(const CStdStr& sName, ThreadRole role, int iPause, std::function<void()> pass);
    bool IsCreated() const { return m_Thread.IsCreated(); }

    // Waits for the pass that is under way. Does nothing when the thread is not running.
    void Stop();

private:
    bool Pause(int iMicroseconds);

    CoreThread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_bShutdown = false;
};
