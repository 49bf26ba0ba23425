#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// What core/CoreThreads.h needs of the operating system. Nothing else uses these.

class PlatformThread
{
public:
    virtual ~PlatformThread() = default;

    // Stops the thread where it is, until Resume or, with bKill, for good. Both are safe in a signal handler.
    virtual void Halt(bool bKill) = 0;
    virtual void Resume() = 0;

    virtual uint64_t GetThreadId() const = 0;
    virtual int Wait() = 0;
};

// Not recursive.
class PlatformMutex
{
public:
    virtual ~PlatformMutex() = default;

    // False after a wait so long that it must be a deadlock.
    virtual bool Lock() = 0;
    virtual bool TryLock() = 0;
    virtual void Unlock() = 0;
};

class PlatformSemaphore
{
public:
    virtual ~PlatformSemaphore() = default;

    virtual int GetValue() const = 0;
    virtual void Post() = 0;

    // False after as long as PlatformMutex::Lock waits.
    virtual bool Wait() = 0;
    virtual bool TryWait() = 0;
};

// Returns once the new thread knows its id.
std::unique_ptr<PlatformThread> MakeThread(std::function<int()> function);

// The calling thread, which cannot be waited for.
std::unique_ptr<PlatformThread> MakeThisThread();
uint64_t GetThisThreadId();

// One that lends a real-time waiter's priority to its holder, or one that many ordinary threads share cheaply.
std::unique_ptr<PlatformMutex> MakeMutex(bool bLendsPriority);
std::unique_ptr<PlatformSemaphore> MakeSemaphore(int iInitialCount);

// Waits until the condition holds, as long as PlatformMutex::Lock waits; false when it never did.
bool WaitAsLongAsALock(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                       const std::function<bool()>& condition);
