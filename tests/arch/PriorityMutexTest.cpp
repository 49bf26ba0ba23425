/*
 * Checks two timed mutexes against real threads: that a timed wait ends no earlier than asked,
 * that increments made under the lock are never lost, and that PriorityMutex lends a waiter's
 * real-time priority to the thread that holds it. The first two checks are typed tests, run once
 * for each mutex. The last one lets two semaphores order a holder and a waiter, and reads the
 * holder's priority from the kernel while it is waited for and again after it unlocks.
 */
#include "arch/Threads/PriorityMutex.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <sched.h>
#include <semaphore>
#include <sstream>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;

// The kernel's priority of the calling thread, lent ones included: 20 at the normal priority, below 0 in real time.
int GetEffectivePriority()
{
    std::ifstream file("/proc/thread-self/stat");
    const std::string sStat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The second field, the program's name in parentheses, may hold spaces and parentheses itself.
    // Splitting therefore starts two characters after the last ')', at the third field.
    std::istringstream fields(sStat.substr(sStat.rfind(')') + 2));
    std::string sField;
    // Sixteen reads, for fields 3 to 18, leave the last of them, the priority, in sField.
    for (int i = 3; i <= 18; ++i)
        fields >> sField;
    return std::stoi(sField);
}

template <class Mutex>
class TimedPthreadMutexTest : public testing::Test
{
};
using Mutexes = testing::Types<PriorityMutex, SpinningMutex>;
TYPED_TEST_SUITE(TimedPthreadMutexTest, Mutexes);

TYPED_TEST(TimedPthreadMutexTest, WaitsForAHeldLockOnlyAsLongAsAsked)
{
    TypeParam mutex;
    EXPECT_TRUE(mutex.try_lock_for(10ms));
    // Another thread has to ask, as this one holds the lock. Joining it before unlock() keeps the
    // lock held throughout its wait.
    std::thread(
        [&]
        {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_FALSE(mutex.try_lock_for(30ms));
            EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
            EXPECT_FALSE(mutex.try_lock());
        })
        .join();
    mutex.unlock();
    std::thread(
        [&]
        {
            EXPECT_TRUE(mutex.try_lock_for(1s));
            mutex.unlock();
        })
        .join();
}

TYPED_TEST(TimedPthreadMutexTest, LetsOneThreadInAtATime)
{
    TypeParam mutex;
    constexpr int THREADS = 4;
    constexpr int TURNS = 20000;
    long iCount = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i)
    {
        threads.emplace_back(
            [&]
            {
                for (int iTurn = 0; iTurn < TURNS; ++iTurn)
                {
                    const std::lock_guard lock(mutex);
                    // Torn by a second thread inside, this read and write would lose a turn.
                    const long iSeen = iCount;
                    // Keeps the compiler from joining the read and the write into one addition,
                    // which would hide a missing lock. It costs no processor instruction.
                    std::atomic_signal_fence(std::memory_order_seq_cst);
                    iCount = iSeen + 1;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    // 4 threads of 20000 turns must give exactly 80000; a smaller count means that two threads
    // were inside at once.
    EXPECT_EQ(iCount, THREADS * TURNS);
}

TEST(PriorityMutex, LendsARealTimeWaitersPriorityToTheHolder)
{
    PriorityMutex mutex;
    std::binary_semaphore held(0);
    std::binary_semaphore waiting(0);
    int iWhileWaitedFor = 0;
    int iAfter = 0;
    bool bRealTime = false;

    std::thread holder(
        [&]
        {
            const int iNormal = GetEffectivePriority();
            mutex.lock();
            held.release();
            waiting.acquire();
            // The waiter is blocked in the kernel by now, or soon.
            for (int i = 0; i < 100 && GetEffectivePriority() == iNormal; ++i)
                std::this_thread::sleep_for(1ms);
            iWhileWaitedFor = GetEffectivePriority();
            mutex.unlock();
            iAfter = GetEffectivePriority();
        });
    std::thread waiter(
        [&]
        {
            const sched_param realTime = {.sched_priority = 10};
            // 0 stands for the calling thread. Its priority has to be raised before
            // waiting.release(), after which the holder begins to look for a lent one.
            bRealTime = sched_setscheduler(0, SCHED_RR, &realTime) == 0;
            held.acquire();
            waiting.release();
            if (bRealTime)
                mutex.lock();
            else
                EXPECT_TRUE(mutex.try_lock_for(10s));
            mutex.unlock();
        });
    holder.join();
    waiter.join();
    // Skipping returns from the test, so it has to come after both joins: destroying a std::thread
    // that is still joinable ends the program.
    if (!bRealTime)
        GTEST_SKIP() << "this user may not run a thread in real time";
    // The kernel shows a real-time priority p as -1 - p, so the waiter's 10 reads as -11 in the
    // holder.
    EXPECT_EQ(iWhileWaitedFor, -11);
    EXPECT_EQ(iAfter, 20);
}
} // namespace
