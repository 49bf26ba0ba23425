#pragma once

#include "core/CStdStr.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class PlatformMutex;
class PlatformSemaphore;
struct ThreadSlot;

constexpr int MAX_THREADS = 128;

// A thread's id is the kernel's (gettid).
constexpr uint64_t INVALID_THREAD_ID = 0;

// A named thread, registered so that a crash report can list it. One that was created must be waited for.
class CoreThread
{
public:
    CoreThread() = default;
    CoreThread(const CoreThread&) = delete;
    CoreThread& operator=(const CoreThread&) = delete;

    // Call before Create.
    void SetName(const CStdStr& sName) { m_sName = sName; }
    const CStdStr& GetName() const { return m_sName; }

    void Create(int (*pFunction)(void*), void* pArgument);
    void Create(std::function<void()> function);
    bool IsCreated() const { return m_pSlot != nullptr; }

    // Waits for the thread to end and returns its function's result.
    int Wait();

    // None of the following takes a lock or allocates, so the crash handler may call them.
    static uint64_t GetCurrentThreadID();
    static const char* GetCurThreadName();
    static const char* GetThreadNameByID(uint64_t iID);

    // False past the end of the table; an unused slot gives INVALID_THREAD_ID.
    static bool EnumThreadIDs(int n, uint64_t& iID);

    // Parks every other registered thread in a signal handler, where it still takes other signals.
    // With bKill they stay there for good.
    static void HaltAllThreads(bool bKill = false);
    static void ResumeAllThreads();

private:
    void Start(std::function<int()> function);

    ThreadSlot* m_pSlot = nullptr;
    CStdStr m_sName;
};

// Which threads may wait for a mutex.
enum class MutexWaiters
{
    // Real-time ones too, as the sound and input threads do: a waiter's priority is lent to the holder.
    ANY,
    // Only threads of the normal priority. Many of them that want the lock at once share it far more cheaply.
    ORDINARY,
};

// A named recursive mutex. A wait of 19 seconds is taken for a deadlock and ends in a crash report.
class CoreMutex
{
public:
    explicit CoreMutex(CStdStr sName, MutexWaiters waiters = MutexWaiters::ANY);
    ~CoreMutex();

    void Lock();
    bool TryLock();
    void Unlock();
    bool IsLockedByThisThread() const;

    CStdStr GetName() const { return m_sName; }
    void SetName(const CStdStr& sName) { m_sName = sName; }

private:
    [[noreturn]] void ReportDeadlock() const;

    std::unique_ptr<PlatformMutex> m_pMutex;
    CStdStr m_sName;
    std::atomic<uint64_t> m_iOwner = INVALID_THREAD_ID;
    int m_iExtraLocks = 0;
};

// Holds a mutex until the end of its scope. The location is needed only by UnlockAndReport.
class CoreMutexLock
{
public:
    [[nodiscard]] explicit CoreMutexLock(CoreMutex& mutex, const char* szLocation = nullptr, int iLine = 0);
    ~CoreMutexLock();
    CoreMutexLock(const CoreMutexLock&) = delete;
    CoreMutexLock& operator=(const CoreMutexLock&) = delete;

    void Unlock();

    // Also logs the location if the lock was held for long enough to cost a frame.
    void UnlockAndReport();

private:
    CoreMutex& m_Mutex;
    const char* m_szLocation;
    int m_iLine;
    uint64_t m_iLockedAt;
    bool m_bLocked = true;
};

// A named lock that many threads may share to read what it guards, or one thread may hold alone to change it. A thread
// that holds it may take it again either way, but for taking it alone while it only shares it: that would wait for
// itself, and fails an assertion instead. A thread that waits to hold it alone keeps newcomers out, so that a stream
// of sharers cannot starve it. A wait of 19 seconds is taken for a deadlock and ends in a crash report that names
// a holder.
class CoreSharedMutex
{
public:
    explicit CoreSharedMutex(CStdStr sName);

    void Lock();
    void Unlock();
    void LockShared();
    void UnlockShared();
    // Either way.
    bool IsLockedByThisThread() const;

    CStdStr GetName() const { return m_sName; }

private:
    struct Sharer
    {
        uint64_t iID;
        int iLocks;
    };

    std::vector<Sharer>::iterator FindSharer(uint64_t iID);
    [[noreturn]] void ReportDeadlock(std::unique_lock<std::mutex>& lock);

    CStdStr m_sName;
    mutable std::mutex m_StateMutex; // held only for moments, never while the lock is waited for
    std::condition_variable m_Changed;
    uint64_t m_iOwner = INVALID_THREAD_ID; // the one that holds it alone
    int m_iOwnerLocks = 0;
    int m_iOwnersWaiting = 0;
    std::vector<Sharer> m_Sharers;
};

// Holds a CoreSharedMutex until the end of its scope, shared or alone.
class CoreSharedMutexLock
{
public:
    enum Use
    {
        SHARED,
        ALONE
    };

    [[nodiscard]] CoreSharedMutexLock(CoreSharedMutex& mutex, Use use);
    ~CoreSharedMutexLock();
    CoreSharedMutexLock(const CoreSharedMutexLock&) = delete;
    CoreSharedMutexLock& operator=(const CoreSharedMutexLock&) = delete;

private:
    CoreSharedMutex& m_Mutex;
    Use m_Use;
};

// A named counting semaphore.
class CoreSemaphore
{
public:
    explicit CoreSemaphore(CStdStr sName, int iInitialCount = 0);
    ~CoreSemaphore();

    int GetValue() const;
    void Post();
    bool TryWait();

    // With bFailOnTimeout a wait of 19 seconds ends in a crash report, unless a dialog is showing.
    void Wait(bool bFailOnTimeout = true);

private:
    std::unique_ptr<PlatformSemaphore> m_pSemaphore;
    CStdStr m_sName;
};

// Whether SetCheckpoint (Assert.h) also writes to the log.
void SetLogCheckpoints(bool bEnable);

// Every thread's heading and checkpoints, each followed by the delimiter, in a static buffer. Takes no lock.
const char* GetCheckpointLogs(const char* szDelimiter);
