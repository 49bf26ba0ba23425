/*
 * Checks the threads, checkpoints and locks of the core with real threads. A CoreThread takes a
 * slot in a table of limited size when it is created and keeps it until it is waited for, so the
 * tests wait for each one they start, which leaves the table free for the next test. Semaphores or
 * atomic counters tell a test when another thread has come far enough for its state to be
 * examined.
 */
#include "core/CoreThreads.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreTimer.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

using namespace testing;

namespace
{
// The question needs another thread, because TryLock() succeeds again for the one that already
// holds the mutex. A lock won here is given back at once, so asking changes nothing.
bool IsFreeForOthers(CoreMutex& mutex)
{
    bool bFree = false;
    std::thread(
        [&]
        {
            bFree = mutex.TryLock();
            if (bFree)
                mutex.Unlock();
        })
        .join();
    return bFree;
}
} // namespace

TEST(CoreThread, IsListedWithItsLastCheckpointsUntilWaitedFor)
{
    CoreSemaphore done("done");
    CoreThread thread;
    thread.SetName("Worker");
    thread.Create(
        [](void* pDone)
        {
            for (int i = 1; i <= 7; ++i)
                SetCheckpoint("f", i, CoreThread::GetCurThreadName());
            static_cast<CoreSemaphore*>(pDone)->Post();
            return 42;
        },
        &done);
    // Waits until all seven checkpoints are set. The thread's function may then have ended, but
    // the thread stays listed until thread.Wait() below.
    done.Wait();

    // Of the checkpoints 1 to 7 the last five remain, oldest first: 3 to 7.
    EXPECT_THAT(GetCheckpointLogs("|"), MatchesRegex("Thread: Main thread\\|.*Thread: Worker\\| {8}f:3 Worker\\|"
                                                     " +f:4 Worker\\| +f:5 Worker\\| +f:6 Worker\\| +f:7 Worker\\|"));
    EXPECT_EQ(thread.Wait(), 42);
    EXPECT_FALSE(thread.IsCreated());
    EXPECT_THAT(GetCheckpointLogs("|"), Not(HasSubstr("Worker")));
}

TEST(CoreThread, ForeignThreadsShareASlot)
{
    std::thread([] { SetCheckpoint("foreign", 1, CoreThread::GetCurThreadName()); }).join();
    EXPECT_THAT(GetCheckpointLogs("|"), ContainsRegex("\\|Unknown thread\\|.*foreign:1 [?]{3}\\|"));
}

TEST(CoreThread, AFullTableIsAnErrorAndStillFitsTheReport)
{
    CoreSemaphore done("done");
    // Two slots are already taken, by the main thread and by the one that foreign threads share.
    std::vector<CoreThread> threads(MAX_THREADS - 2);
    for (CoreThread& thread : threads)
    {
        thread.SetName("Filler");
        thread.Create(
            [&done]
            {
                CHECKPOINT_M(std::string(2000, 'x'));
                done.Post();
            });
        done.Wait();
    }

    CoreThread oneTooMany;
    EXPECT_THAT([&] { oneTooMany.Create([] {}); }, ThrowsMessage<CoreException>(StrEq("Out of thread slots!")));
    // Together the long checkpoints exceed the report's buffer, so it is cut at 32767 characters.
    EXPECT_EQ(std::strlen(GetCheckpointLogs("\n")), 32767u);
    // The threads ended long ago, but their slots are freed only here.
    for (CoreThread& thread : threads)
        thread.Wait();
}

TEST(CoreThread, StandsStillWhileHalted)
{
    std::atomic<bool> bStop = false;
    std::atomic<uint64_t> iTurns = 0, iBesideTurns = 0;
    const auto Spin = [&bStop](std::atomic<uint64_t>& iCount)
    {
        while (!bStop)
            ++iCount;
    };
    // Halting leaves a thread that is no CoreThread alone. While it turns, the halted one has had processor time to
    // turn in as well, however busy the machine is.
    std::jthread beside([&] { Spin(iBesideTurns); });
    CoreThread thread;
    thread.SetName("Spinner");
    // Once it turns, the thread touches nothing but atomics, so it can't be halted while it holds
    // a lock that the test needs.
    thread.Create([&] { Spin(iTurns); });
    // Before its first turn the thread would look halted without being so.
    while (iTurns == 0)
        SleepMicroseconds(1000);

    const auto StandsStill = [&]
    {
        // The free thread serves as the clock: after 5 million of its turns, the halted one must
        // not have made a single turn.
        constexpr uint64_t BESIDE_TURNS = 5'000'000;
        const uint64_t iTurnsBefore = iTurns, iBesideBefore = iBesideTurns;
        while (iBesideTurns - iBesideBefore < BESIDE_TURNS)
            std::this_thread::yield();
        return iTurns == iTurnsBefore;
    };
    CoreThread::HaltAllThreads();
    // A thread that the system gives no time has its halt come late, and stops then.
    bool bStopped = false;
    // Tries again for up to a minute, until one whole stretch passes without a turn.
    for (const CoreTimer start; !bStopped && start.SecondsSince() < 60;)
        bStopped = StandsStill();
    EXPECT_TRUE(bStopped);
    EXPECT_TRUE(StandsStill()) << "and stays stopped";

    // Set before the threads resume, so that the spinner leaves its loop when it wakes. Waiting
    // for it without resuming would never end.
    bStop = true;
    CoreThread::ResumeAllThreads();
    thread.Wait();
}

TEST(CoreMutex, IsFreeOnlyAfterAsManyUnlocksAsLocks)
{
    for (const MutexWaiters waiters : {MutexWaiters::ANY, MutexWaiters::ORDINARY})
    {
        CoreMutex mutex("test", waiters);
        {
            const CoreMutexLock outer(mutex);
            CoreMutexLock inner(mutex);
            // The third lock of the same thread. Two unlocks follow, which leave the one of outer,
            // so the mutex is still taken for others.
            ASSERT_TRUE(mutex.TryLock());
            mutex.Unlock();
            inner.Unlock();
            EXPECT_FALSE(IsFreeForOthers(mutex));
        }
        EXPECT_FALSE(mutex.IsLockedByThisThread());
        EXPECT_TRUE(IsFreeForOthers(mutex));
    }
}

TEST(CoreMutex, ReportsALongHoldOnlyWhenAsked)
{
    const GameRoot root;
    CoreMutex mutex("test");
    {
        // Held at least as long as the reported lock inside it, but released in silence, since a
        // report is made only by UnlockAndReport().
        const CoreMutexLock quiet(mutex, "Quiet", 1);
        CoreMutexLock reported(mutex, "Reported", 2);
        SleepMicroseconds(20'000);
        reported.UnlockAndReport();
    }
    EXPECT_THAT(root.GetLog(), AllOf(HasSubstr("Lock at Reported:2 took "), Not(HasSubstr("Quiet"))));
}

TEST(CoreSharedMutex, IsSharedByManyAndTakenAgainByItsHolders)
{
    CoreSharedMutex mutex("test");
    std::atomic<int> iSharing = 0;
    // Run by two threads at once. Neither leaves before both have been inside, and iSharing never
    // falls, so the slower one sees 2 as well. If sharing shut others out, the first would give up
    // after a minute with a count of 1 and fail.
    const auto ShareUntilAnotherDoes = [&]
    {
        const CoreSharedMutexLock lock(mutex, CoreSharedMutexLock::SHARED);
        const CoreSharedMutexLock again(mutex, CoreSharedMutexLock::SHARED);
        ++iSharing;
        for (const CoreTimer start; iSharing < 2 && start.SecondsSince() < 60;)
            SleepMicroseconds(1000);
        EXPECT_EQ(iSharing, 2);
    };
    std::jthread sharer(ShareUntilAnotherDoes);
    ShareUntilAnotherDoes();
    sharer.join();
    {
        // Whoever holds the mutex alone may take it again in either way without blocking itself.
        const CoreSharedMutexLock alone(mutex, CoreSharedMutexLock::ALONE);
        const CoreSharedMutexLock shared(mutex, CoreSharedMutexLock::SHARED);
        const CoreSharedMutexLock again(mutex, CoreSharedMutexLock::ALONE);
        EXPECT_TRUE(mutex.IsLockedByThisThread());
    }
    EXPECT_FALSE(mutex.IsLockedByThisThread());
    // Another thread can take it alone only if each of the locks above was given back; otherwise
    // the join would hang.
    std::thread([&] { const CoreSharedMutexLock alone(mutex, CoreSharedMutexLock::ALONE); }).join();
}

TEST(CoreSemaphore, Counts)
{
    // The count goes from 1 to 2 with Post(), then to 1 and 0 with the two waits that succeed; the
    // last TryWait() finds 0 and returns at once.
    CoreSemaphore semaphore("test", 1);
    semaphore.Post();
    EXPECT_EQ(semaphore.GetValue(), 2);
    semaphore.Wait();
    EXPECT_TRUE(semaphore.TryWait());
    EXPECT_FALSE(semaphore.TryWait());
}
