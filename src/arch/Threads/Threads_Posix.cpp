/*
 * Builds threads, mutexes and semaphores from std::thread, pthread mutexes and a condition
 * variable. A thread announces itself in AdoptCallingThread, which sets up what Halt's signal
 * needs, and Start returns only after that. Halt and its target then work through atomic flags:
 * the target sits in its signal handler until Resume clears m_bHalted. Blocking locks and
 * semaphore waits give up after the periods in WAITS, 19 seconds in all.
 */
#include "arch/Threads/Threads.h"

#include "arch/Host/CrashHandler.h"
#include "arch/Threads/PriorityMutex.h"
#include "core/Assert.h"
#include "core/StringUtil.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace
{
using namespace std::chrono_literals;

// Several waits and not one, so that a process that was stopped for a while is not taken for deadlocked.
constexpr std::chrono::seconds WAITS[] = {15s, 1s, 1s, 1s, 1s};

// How long Halt waits for a thread that may have blocked its signals.
constexpr int HALT_PATIENCE_MS = 200;

int GetHaltSignal()
{
    // SIGRTMAX is not a compile-time constant in glibc, hence a function.
    return SIGRTMAX - 1;
}

class PosixThread : public PlatformThread
{
public:
    void AdoptCallingThread()
    {
        // The id comes last because it releases Start. From then on Halt may send its signal,
        // which would end the process if the handler weren't installed, and which Park would
        // ignore if s_pCurrent weren't set.
        InstallHaltHandler();
        s_pCurrent = this;
        m_iID = GetThisThreadId();
        m_iID.notify_all();
    }

    void Start(std::function<int()> function)
    {
        try
        {
            m_Thread = std::thread(&PosixThread::Run, this, std::move(function));
        }
        catch (const std::system_error& error)
        {
            FAIL_M(FormatSystemError(error.code().value(), "CreateThread"));
        }
        // Sleeps until the id is no longer 0, so GetThreadId is valid for whoever receives the
        // thread.
        m_iID.wait(0);
    }

    void Halt(bool bKill) override
    {
        // Set before the early return, so that killing a thread that is already halted still makes
        // the halt permanent.
        if (bKill)
            m_bKilled = true;
        // The exchange lets one of several Halts send the signal; the others return at once,
        // perhaps before the thread has parked.
        if (m_bEnded || m_bHalted.exchange(true) || tgkill(getpid(), static_cast<pid_t>(m_iID), GetHaltSignal()) != 0)
            return;
        for (int i = 0; i < HALT_PATIENCE_MS && !m_bParked && !m_bEnded; ++i)
            std::this_thread::sleep_for(1ms);
    }

    void Resume() override
    {
        if (!m_bKilled)
            m_bHalted = false;
    }

    uint64_t GetThreadId() const override { return m_iID; }

    int Wait() override
    {
        m_Thread.join();
        // The join orders this read after Run's write, so m_iResult needs no atomic.
        return m_iResult;
    }

private:
    void Run(const std::function<int()>& function)
    {
        AdoptCallingThread();
        PrepareThreadForCrashHandler();
        m_iResult = function();
        m_bEnded = true;
    }

    static void InstallHaltHandler()
    {
        struct sigaction action = {};
        action.sa_handler = Park;
        // System calls that can be restarted go on after the halt instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        sigaction(GetHaltSignal(), &action, nullptr);
    }

    static void Park(int /*iSignal*/)
    {
        if (s_pCurrent == nullptr)
            return;
        // The signal may land between a failed call and the reading of its errno, which the sleeps
        // below could overwrite.
        const int iSavedError = errno;
        s_pCurrent->m_bParked = true;
        while (s_pCurrent->m_bHalted)
            std::this_thread::sleep_for(10ms);
        s_pCurrent->m_bParked = false;
        errno = iSavedError;
    }

    // A signal handler is passed no object, so Park finds its own through this.
    static inline thread_local PosixThread* s_pCurrent = nullptr;

    std::thread m_Thread;
    std::atomic<uint64_t> m_iID = 0;
    int m_iResult = 0;
    std::atomic<bool> m_bEnded = false;
    std::atomic<bool> m_bHalted = false;
    std::atomic<bool> m_bKilled = false;
    std::atomic<bool> m_bParked = false;
};

template <class Mutex>
class PosixMutex : public PlatformMutex
{
public:
    bool Lock() override
    {
        return TryLock() || std::ranges::any_of(WAITS, [this](auto wait) { return m_Mutex.try_lock_for(wait); });
    }

    bool TryLock() override { return m_Mutex.try_lock(); }
    void Unlock() override { m_Mutex.unlock(); }

private:
    Mutex m_Mutex;
};

class PosixSemaphore : public PlatformSemaphore
{
public:
    explicit PosixSemaphore(int iInitialCount) : m_iCount(iInitialCount) {}

    int GetValue() const override
    {
        const std::lock_guard lock(m_Mutex);
        return m_iCount;
    }

    void Post() override
    {
        const std::lock_guard lock(m_Mutex);
        ++m_iCount;
        // Still under the lock, so a waiter can't return from Wait with this count before the
        // notification is done.
        m_Posted.notify_one();
    }

    bool Wait() override
    {
        std::unique_lock lock(m_Mutex);
        return WaitAsLongAsALock(m_Posted, lock, [this] { return Take(); });
    }

    bool TryWait() override
    {
        const std::lock_guard lock(m_Mutex);
        return Take();
    }

private:
    // Needs m_Mutex held. It tests and takes in one step, so two waiters can't both get the last
    // count.
    bool Take()
    {
        if (m_iCount <= 0)
            return false;
        --m_iCount;
        return true;
    }

    mutable std::mutex m_Mutex;
    std::condition_variable m_Posted;
    int m_iCount;
};
} // namespace

std::unique_ptr<PlatformThread> MakeThread(std::function<int()> function)
{
    auto pThread = std::make_unique<PosixThread>();
    pThread->Start(std::move(function));
    return pThread;
}

std::unique_ptr<PlatformThread> MakeThisThread()
{
    auto pThread = std::make_unique<PosixThread>();
    pThread->AdoptCallingThread();
    return pThread;
}

uint64_t GetThisThreadId()
{
    // Every lock asks, so the system call is made once.
    static thread_local const uint64_t iID = gettid();
    return iID;
}

bool WaitAsLongAsALock(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                       const std::function<bool()>& condition)
{
    // Stops at the first wait that ends with the condition true, so a condition with an effect,
    // such as Take, succeeds once per call.
    return std::ranges::any_of(WAITS, [&](auto wait) { return changed.wait_for(lock, wait, condition); });
}

std::unique_ptr<PlatformMutex> MakeMutex(bool bLendsPriority)
{
    if (bLendsPriority)
        return std::make_unique<PosixMutex<PriorityMutex>>();
    return std::make_unique<PosixMutex<SpinningMutex>>();
}

std::unique_ptr<PlatformSemaphore> MakeSemaphore(int iInitialCount)
{
    return std::make_unique<PosixSemaphore>(iInitialCount);
}
