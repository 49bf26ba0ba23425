#pragma once

#include <cerrno>
#include <chrono>
#include <ctime>
#include <pthread.h>

// A mutex that lends its waiter's priority to its holder. When a real-time thread waits for a lock that an ordinary
// thread holds, the holder runs at the waiter's priority until it lets go, so that programs of the normal priority
// that keep every core busy cannot hold up the waiter for longer than the holder needs the lock. It meets the
// standard library's requirements of a timed lockable, and is not recursive.
class PriorityMutex
{
public:
    PriorityMutex()
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
        pthread_mutex_init(&m_Mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    PriorityMutex(const PriorityMutex&) = delete;
    PriorityMutex& operator=(const PriorityMutex&) = delete;
    ~PriorityMutex() { pthread_mutex_destroy(&m_Mutex); }

    void lock() { pthread_mutex_lock(&m_Mutex); }
    bool try_lock() { return pthread_mutex_trylock(&m_Mutex) == 0; }
    void unlock() { pthread_mutex_unlock(&m_Mutex); }

    template <class Rep, class Period>
    bool try_lock_for(std::chrono::duration<Rep, Period> wait)
    {
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
        timespec deadline = Now(CLOCK_MONOTONIC);
        AddNanoseconds(deadline, nanoseconds);
        const int iResult = pthread_mutex_clocklock(&m_Mutex, CLOCK_MONOTONIC, &deadline);
        if (iResult != EINVAL)
            return iResult == 0;

        // Kernels before 5.14 time such a lock by the wall clock only.
        deadline = Now(CLOCK_REALTIME);
        AddNanoseconds(deadline, nanoseconds);
        return pthread_mutex_timedlock(&m_Mutex, &deadline) == 0;
    }

private:
    static timespec Now(clockid_t clock)
    {
        timespec now;
        clock_gettime(clock, &now);
        return now;
    }

    static void AddNanoseconds(timespec& time, long long iNanoseconds)
    {
        constexpr long long NANOSECONDS_PER_SECOND = 1'000'000'000;
        const long long iTotal = time.tv_nsec + iNanoseconds;
        time.tv_sec += iTotal / NANOSECONDS_PER_SECOND;
        time.tv_nsec = iTotal % NANOSECONDS_PER_SECOND;
    }

    pthread_mutex_t m_Mutex;
};
