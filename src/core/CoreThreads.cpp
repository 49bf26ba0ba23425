/*
 * Keeps a fixed table of thread slots and builds threads, mutexes and semaphores on the platform
 * layer. g_SetupMainThread claims the first two slots; after that CoreThread::Start claims one for
 * each thread, and Wait, which must follow, gives it back. A thread finds its slot through
 * t_pOwnSlot and writes its checkpoints there, and GetCheckpointLogs reads them without a lock.
 * The mutexes know their holder by thread ID, so a wait that fails can name both threads from the
 * slots and end in ForceDeadlock.
 */
#include "core/CoreThreads.h"

#include "arch/Dialog/Dialog.h"
#include "arch/Host/CrashHandler.h"
#include "arch/Threads/Threads.h"
#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/CoreTimer.h"
#include "core/StringUtil.h"

#include <algorithm>
#include <cstdio>

// A registered thread. The crash handler reads the slots as it finds them, without a lock and perhaps while
// statics are being destroyed, so they are plain data and their texts are always terminated.
struct ThreadSlot
{
    static constexpr unsigned CHECKPOINT_COUNT = 5;
    using Text = char[1024];

    Text szName;
    Text szHeading;
    std::atomic<bool> bUsed;
    std::atomic<uint64_t> iID;
    std::atomic<PlatformThread*> pImpl; // owned

    Text szCheckpoints[CHECKPOINT_COUNT];
    // Counts the checkpoints since the slot was claimed; modulo CHECKPOINT_COUNT it is the next
    // text to overwrite.
    std::atomic<uint64_t> iCheckpointsSet;
};

namespace
{
constexpr const char* NO_SLOT = "(?\?\?)";

// Zeroed at load time, so no later initialisation can wipe the slots that g_SetupMainThread claims
// early.
constinit ThreadSlot g_Slots[MAX_THREADS] = {};

// Shared by the threads that libraries start.
ThreadSlot* g_pUnknownThreadSlot = nullptr;
// Stays null in threads that CoreThread did not start, the main thread excepted.
thread_local ThreadSlot* t_pOwnSlot = nullptr;

std::atomic<bool> g_bLogCheckpoints = false;

// Never destroyed, so that a static object can still wait for its thread.
CoreMutex& GetSlotsMutex()
{
    static CoreMutex& mutex = *new CoreMutex("ThreadSlots");
    return mutex;
}

// The exchange tests and claims in one step: it returns false for a slot that was free. Start
// already holds this mutex when it gets here, which works because CoreMutex lets its holder lock
// again.
int FindEmptyThreadSlot()
{
    const CoreMutexLock lock(GetSlotsMutex());
    for (int i = 0; i < MAX_THREADS; ++i)
        if (!g_Slots[i].bUsed.exchange(true))
            return i;
    CoreException::Throw("Out of thread slots!");
}

// Texts over 1023 characters are cut but still terminated.
ThreadSlot& ClaimSlot(const char* szName, const CStdStr& sHeading)
{
    ThreadSlot& slot = g_Slots[FindEmptyThreadSlot()];
    std::snprintf(slot.szName, sizeof(slot.szName), "%s", szName);
    std::snprintf(slot.szHeading, sizeof(slot.szHeading), "%s", sHeading.c_str());
    return slot;
}

// Must run in the thread itself, since both the ID and t_pOwnSlot are the caller's.
void AttachCallingThread(ThreadSlot& slot)
{
    slot.iID = GetThisThreadId();
    t_pOwnSlot = &slot;
}

// Takes no lock, so a deadlock on the slots mutex itself can still be described.
const ThreadSlot* FindSlot(uint64_t iID)
{
    for (const ThreadSlot& slot : g_Slots)
        if (iID != INVALID_THREAD_ID && slot.bUsed && slot.iID == iID)
            return &slot;
    return nullptr;
}

CStdStr DescribeThread(const ThreadSlot* pSlot)
{
    return pSlot == nullptr ? NO_SLOT : FormatString("%s (%i)", pSlot->szName, static_cast<int>(pSlot->iID));
}

// Slots without a PlatformThread are passed over: free ones and the unknown thread's. Leaving out
// the caller keeps HaltAllThreads from stopping itself.
template <typename Action>
void ForEachOtherThread(Action action)
{
    for (const ThreadSlot& slot : g_Slots)
        if (PlatformThread* pImpl = slot.pImpl; pImpl != nullptr && pImpl->GetThreadId() != GetThisThreadId())
            action(*pImpl);
}

// Runs before the other static constructors, which may set checkpoints. The unknown thread's slot is claimed here
// too, so that a checkpoint never has to take a lock.
struct SetupMainThread
{
    SetupMainThread()
    {
        ThreadSlot& slot = ClaimSlot("Main thread", "Thread: Main thread");
        AttachCallingThread(slot);
        slot.pImpl = MakeThisThread().release();
        g_pUnknownThreadSlot = &ClaimSlot("Unknown thread", "Unknown thread");
    }
};

// 101 is the earliest priority open to programs; lower ones are reserved for the implementation.
[[gnu::init_priority(101)]] const SetupMainThread g_SetupMainThread;
} // namespace

// Overwrites the oldest of the slot's five texts: with six set already, the seventh goes to 6 % 5
// = 1, in place of the second. The counter is atomic, so library threads that share a slot get
// successive places.
void SetCheckpoint(const char* szFile, int iLine, const char* szMessage)
{
    ThreadSlot& slot = t_pOwnSlot != nullptr ? *t_pOwnSlot : *g_pUnknownThreadSlot;
    ThreadSlot::Text& szText = slot.szCheckpoints[slot.iCheckpointsSet++ % ThreadSlot::CHECKPOINT_COUNT];
    std::snprintf(szText, sizeof(szText), "        %s:%i %s", szFile, iLine, szMessage != nullptr ? szMessage : "");

    // LOG may still be null this early. Going through %s keeps percent signs in the message from
    // being read as formats.
    if (g_bLogCheckpoints && LOG != nullptr)
        LOG->Trace("%s", szText);
}

void SetCheckpoint(const char* szFile, int iLine, const std::string& sMessage)
{
    SetCheckpoint(szFile, iLine, sMessage.c_str());
}

void SetLogCheckpoints(bool bEnable)
{
    g_bLogCheckpoints = bEnable;
}

// Builds the report in a static buffer without allocating; the next call overwrites it.
const char* GetCheckpointLogs(const char* szDelimiter)
{
    static char szReport[32768];
    size_t iUsed = 0;
    const auto AddLine = [&](const char* szLine)
    {
        // copy cuts the text to the room left, so a full buffer drops the rest. One byte stays
        // free for the terminator.
        for (const std::string_view sText : {szLine, szDelimiter})
            iUsed += sText.copy(szReport + iUsed, sizeof(szReport) - 1 - iUsed);
    };

    for (const ThreadSlot& slot : g_Slots)
    {
        // Read once, so that the range below stays the same while the thread sets more
        // checkpoints.
        const uint64_t iSet = slot.iCheckpointsSet;
        if (!slot.bUsed || (&slot == g_pUnknownThreadSlot && iSet == 0))
            continue;

        AddLine(slot.szHeading);
        // Oldest first: with 7 set, i runs from 2 to 6 and reads texts 2, 3, 4, 0, 1. With 3 set,
        // the minimum makes the start 0 instead of letting it wrap.
        for (uint64_t i = iSet - std::min<uint64_t>(iSet, ThreadSlot::CHECKPOINT_COUNT); i < iSet; ++i)
            AddLine(slot.szCheckpoints[i % ThreadSlot::CHECKPOINT_COUNT]);
    }
    szReport[iUsed] = '\0';
    return szReport;
}

void CoreThread::Create(int (*pFunction)(void*), void* pArgument)
{
    Start([pFunction, pArgument] { return pFunction(pArgument); });
}

// Gives the function an exit code of 0, which Wait then returns.
void CoreThread::Create(std::function<void()> function)
{
    Start(
        [function = std::move(function)]
        {
            function();
            return 0;
        });
}

// The same object can start another thread only after Wait has cleared m_pSlot.
void CoreThread::Start(std::function<int()> function)
{
    ASSERT(m_pSlot == NULL);
    if (LOG != nullptr)
    {
        if (m_sName.empty())
            LOG->Warn("Created a thread without naming it first.");
        LOG->Trace("Starting thread: %s", m_sName.c_str());
    }

    const CoreMutexLock lock(GetSlotsMutex(), "CoreThread::Create", __LINE__);
    m_pSlot = &ClaimSlot(m_sName.empty() ? "n/a" : m_sName.c_str(), "Thread: " + m_sName);
    // Captures the slot, not this, and attaches before the function runs, so that even its first
    // checkpoint lands in its own slot.
    auto Run = [pSlot = m_pSlot, function = std::move(function)]
    {
        AttachCallingThread(*pSlot);
        return function();
    };
    std::unique_ptr<PlatformThread> pImpl = MakeThread(std::move(Run));
    // The new thread stores the same ID but may not have run yet; this way it is known when Start
    // returns.
    m_pSlot->iID = pImpl->GetThreadId();
    m_pSlot->pImpl = pImpl.release();
}

int CoreThread::Wait()
{
    ASSERT(m_pSlot != NULL);
    ASSERT(m_pSlot->pImpl != NULL);
    // Waits before taking the slots mutex, so that other threads can start and end meanwhile.
    const int iResult = m_pSlot->pImpl.load()->Wait();

    const CoreMutexLock lock(GetSlotsMutex(), "CoreThread::Wait", __LINE__);
    // The pointer becomes null before the object is deleted, so a reader without a lock that comes
    // later does not find it.
    delete m_pSlot->pImpl.exchange(nullptr);
    m_pSlot->iID = INVALID_THREAD_ID;
    // Hides the old texts from the report of the slot's next thread.
    m_pSlot->iCheckpointsSet = 0;
    m_pSlot->bUsed = false;
    m_pSlot = nullptr;
    return iResult;
}

uint64_t CoreThread::GetCurrentThreadID()
{
    return GetThisThreadId();
}

const char* CoreThread::GetCurThreadName()
{
    return GetThreadNameByID(GetThisThreadId());
}

// The text lies in the slot, so it changes once the slot goes to another thread.
const char* CoreThread::GetThreadNameByID(uint64_t iID)
{
    const ThreadSlot* pSlot = FindSlot(iID);
    return pSlot != nullptr ? pSlot->szName : "???";
}

// Meant for counting n up from 0 until it returns false. Free slots give true as well, with
// INVALID_THREAD_ID after a Wait.
bool CoreThread::EnumThreadIDs(int n, uint64_t& iID)
{
    if (n < 0 || n >= MAX_THREADS)
        return false;
    iID = g_Slots[n].iID;
    return true;
}

void CoreThread::HaltAllThreads(bool bKill)
{
    ForEachOtherThread([bKill](PlatformThread& thread) { thread.Halt(bKill); });
}

void CoreThread::ResumeAllThreads()
{
    ForEachOtherThread([](PlatformThread& thread) { thread.Resume(); });
}

CoreMutex::CoreMutex(CStdStr sName, MutexWaiters waiters)
    : m_pMutex(MakeMutex(waiters == MutexWaiters::ANY)), m_sName(std::move(sName))
{
}

CoreMutex::~CoreMutex() = default;

// TryLock settles the repeated and the uncontended case. The platform's Lock returns false when it
// gives up, which is treated as a deadlock.
void CoreMutex::Lock()
{
    if (TryLock())
        return;
    if (!m_pMutex->Lock())
        ReportDeadlock();
    m_iOwner = GetThisThreadId();
}

// A repeated lock by the holder is only counted, so each successful lock needs its own Unlock.
bool CoreMutex::TryLock()
{
    if (IsLockedByThisThread())
        ++m_iExtraLocks;
    else if (m_pMutex->TryLock())
        m_iOwner = GetThisThreadId();
    else
        return false;
    return true;
}

void CoreMutex::Unlock()
{
    ASSERT_M(IsLockedByThisThread(), "ReleaseMutex failed: this thread does not hold " + m_sName);
    if (m_iExtraLocks > 0)
    {
        --m_iExtraLocks;
        return;
    }
    // Cleared while the mutex is still held; done afterwards, it could wipe the ID that the next
    // holder has just written.
    m_iOwner = INVALID_THREAD_ID;
    m_pMutex->Unlock();
}

// Needs no lock: a thread's ID is written here only by that thread, so a match means the caller
// holds the mutex.
bool CoreMutex::IsLockedByThisThread() const
{
    return m_iOwner == GetThisThreadId();
}

// The owner may have let go by now; FindSlot can then give null, and the placeholder is printed.
void CoreMutex::ReportDeadlock() const
{
    const ThreadSlot* pOwner = FindSlot(m_iOwner);
    const CStdStr sReason = FormatString("Thread deadlock on mutex %s between %s and %s", m_sName.c_str(),
                                         DescribeThread(t_pOwnSlot).c_str(), DescribeThread(pOwner).c_str());
    ForceDeadlock(sReason.c_str(), pOwner != nullptr ? pOwner->iID.load() : INVALID_THREAD_ID);
}

// The clock is read before Lock, so the reported time includes the wait. Without a location it is
// not read.
CoreMutexLock::CoreMutexLock(CoreMutex& mutex, const char* szLocation, int iLine)
    : m_Mutex(mutex), m_szLocation(szLocation), m_iLine(iLine),
      m_iLockedAt(szLocation != nullptr ? GetMicrosecondsSinceStart() : 0)
{
    m_Mutex.Lock();
}

CoreMutexLock::~CoreMutexLock()
{
    if (m_bLocked)
        m_Mutex.Unlock();
}

void CoreMutexLock::Unlock()
{
    ASSERT_M(m_bLocked, "Assertion 'locked' failed");
    m_bLocked = false;
    m_Mutex.Unlock();
}

void CoreMutexLock::UnlockAndReport()
{
    Unlock();
    if (m_szLocation == nullptr || LOG == nullptr)
        return;

    constexpr double REPORT_AFTER_SECONDS = 0.015;
    const double fSeconds = static_cast<double>(GetMicrosecondsSinceStart() - m_iLockedAt) / 1e6;
    if (fSeconds > REPORT_AFTER_SECONDS)
        LOG->Trace("Lock at %s:%i took %f", m_szLocation, m_iLine, fSeconds);
}

CoreSharedMutex::CoreSharedMutex(CStdStr sName) : m_sName(std::move(sName)) {}

// The caller must hold m_StateMutex.
std::vector<CoreSharedMutex::Sharer>::iterator CoreSharedMutex::FindSharer(uint64_t iID)
{
    return std::ranges::find(m_Sharers, iID, &Sharer::iID);
}

// m_StateMutex guards only the bookkeeping and is not kept during the wait. To hold the lock
// itself is to be m_iOwner or to stand in m_Sharers.
void CoreSharedMutex::Lock()
{
    const uint64_t iID = GetThisThreadId();
    std::unique_lock lock(m_StateMutex);
    if (m_iOwner == iID)
    {
        ++m_iOwnerLocks;
        return;
    }
    // The wait below needs m_Sharers to be empty, which it cannot become while this thread is in
    // it.
    if (FindSharer(iID) != m_Sharers.end())
    {
        lock.unlock();
        FAIL_M("Thread would wait for itself: it shares " + m_sName + " and asks to hold it alone");
    }

    // Makes LockShared hold back new sharers, so a steady stream of them cannot keep an owner out.
    ++m_iOwnersWaiting;
    const bool bFree =
        WaitAsLongAsALock(m_Changed, lock, [this] { return m_iOwner == INVALID_THREAD_ID && m_Sharers.empty(); });
    --m_iOwnersWaiting;
    if (!bFree)
        ReportDeadlock(lock);
    m_iOwner = iID;
    m_iOwnerLocks = 1;
}

void CoreSharedMutex::Unlock()
{
    std::unique_lock lock(m_StateMutex);
    if (m_iOwner != GetThisThreadId())
    {
        lock.unlock();
        FAIL_M("ReleaseMutex failed: this thread does not hold " + m_sName);
    }
    if (--m_iOwnerLocks > 0)
        return;
    m_iOwner = INVALID_THREAD_ID;
    // Wakes all, since several sharers may enter together.
    m_Changed.notify_all();
}

void CoreSharedMutex::LockShared()
{
    const uint64_t iID = GetThisThreadId();
    std::unique_lock lock(m_StateMutex);
    // An owner that also shares just adds one of its own locks, which UnlockShared takes off
    // again.
    if (m_iOwner == iID)
    {
        ++m_iOwnerLocks;
        return;
    }
    // Passes even while an owner waits: that owner waits for this thread, so queueing here would
    // block both.
    if (const auto it = FindSharer(iID); it != m_Sharers.end())
    {
        ++it->iLocks;
        return;
    }
    if (!WaitAsLongAsALock(m_Changed, lock, [this] { return m_iOwner == INVALID_THREAD_ID && m_iOwnersWaiting == 0; }))
        ReportDeadlock(lock);
    m_Sharers.push_back({iID, 1});
}

void CoreSharedMutex::UnlockShared()
{
    const uint64_t iID = GetThisThreadId();
    std::unique_lock lock(m_StateMutex);
    if (m_iOwner == iID)
    {
        // Unlock takes m_StateMutex itself, and a std::mutex must not be locked twice by one
        // thread.
        lock.unlock();
        Unlock();
        return;
    }
    const auto it = FindSharer(iID);
    if (it == m_Sharers.end())
    {
        lock.unlock();
        FAIL_M("ReleaseMutex failed: this thread does not share " + m_sName);
    }
    if (--it->iLocks > 0)
        return;
    m_Sharers.erase(it);
    // Sharers wait only for owners, so the last one leaving matters just to a waiting owner.
    if (m_Sharers.empty() && m_iOwnersWaiting > 0)
        m_Changed.notify_all();
}

bool CoreSharedMutex::IsLockedByThisThread() const
{
    const uint64_t iID = GetThisThreadId();
    const std::lock_guard lock(m_StateMutex);
    return m_iOwner == iID || std::ranges::find(m_Sharers, iID, &Sharer::iID) != m_Sharers.end();
}

// Picks the holder under the lock and releases it before reporting. Of several sharers only the
// first is named.
void CoreSharedMutex::ReportDeadlock(std::unique_lock<std::mutex>& lock)
{
    const uint64_t iHolder = m_iOwner != INVALID_THREAD_ID ? m_iOwner
                             : m_Sharers.empty()           ? INVALID_THREAD_ID
                                                           : m_Sharers.front().iID;
    lock.unlock();
    const ThreadSlot* pHolder = FindSlot(iHolder);
    const CStdStr sReason = FormatString("Thread deadlock on mutex %s between %s and %s", m_sName.c_str(),
                                         DescribeThread(t_pOwnSlot).c_str(), DescribeThread(pHolder).c_str());
    ForceDeadlock(sReason.c_str(), pHolder != nullptr ? pHolder->iID.load() : INVALID_THREAD_ID);
}

CoreSharedMutexLock::CoreSharedMutexLock(CoreSharedMutex& mutex, Use use) : m_Mutex(mutex), m_Use(use)
{
    if (m_Use == SHARED)
        m_Mutex.LockShared();
    else
        m_Mutex.Lock();
}

CoreSharedMutexLock::~CoreSharedMutexLock()
{
    if (m_Use == SHARED)
        m_Mutex.UnlockShared();
    else
        m_Mutex.Unlock();
}

CoreSemaphore::CoreSemaphore(CStdStr sName, int iInitialCount)
    : m_pSemaphore(MakeSemaphore(iInitialCount)), m_sName(std::move(sName))
{
}

CoreSemaphore::~CoreSemaphore() = default;

int CoreSemaphore::GetValue() const
{
    return m_pSemaphore->GetValue();
}

void CoreSemaphore::Post()
{
    m_pSemaphore->Post();
}

bool CoreSemaphore::TryWait()
{
    return m_pSemaphore->TryWait();
}

// Without bFailOnTimeout, a timeout just starts the next wait, until a Post arrives.
void CoreSemaphore::Wait(bool bFailOnTimeout)
{
    while (!m_pSemaphore->Wait())
    {
        // The thread that should post may be the one that is waiting for the user.
        if (!bFailOnTimeout || Dialog::IsShowingDialog())
            continue;

        const CStdStr sReason = FormatString("Semaphore timeout on mutex %s on thread %s", m_sName.c_str(),
                                             t_pOwnSlot != nullptr ? t_pOwnSlot->szName : NO_SLOT);
        // A semaphore has no holder, so no second thread can be named.
        ForceDeadlock(sReason.c_str(), INVALID_THREAD_ID);
    }
}
