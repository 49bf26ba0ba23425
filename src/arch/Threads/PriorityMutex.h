#pragma once

#include <cerrno>
#include <chrono>
#include <ctime>
#include <pthread.h>

// A pthread mutex that meets the standard library's requirements of a timed lockable. It is not recursive.
class TimedPthreadMutex
{
public:
    TimedPthreadMutex(const TimedPthreadMutex&) = delete;
    TimedPthreadMutex& operator=(const TimedPthreadMutex&) = delete;
    ~TimedPthreadMutex() { pthread_mutex_destroy(&m_Mutex); }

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

        // Kernels before 5.14 time a lock that lends priority by the wall clock only.
        deadline = Now(CLOCK_REALTIME);
        AddNanoseconds(deadline, nanoseconds);
        return pthread_mutex_timedlock(&m_Mutex, &deadline) == 0;
    }

protected:
    TimedPthreadMutex(int iProtocol, int iType)
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setprotocol(&attributes, iProtocol);
        pthread_mutexattr_settype(&attributes, iType);
        pthread_mutex_init(&m_Mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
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

// A mutex that lends its waiter's priority to its holder. When a real-time thread waits for a lock that an ordinary
// thread holds, the holder runs at the waiter's priority until it lets go, so that programs of the normal priority
// that keep every core busy cannot hold up the waiter for longer than the holder needs the lock.
//
// The kernel hands such a lock straight to the waiter that it wakes, so while many threads want it at once, each
// waits for the others to be woken in turn.
class PriorityMutex : public TimedPthreadMutex
{
public:
    PriorityMutex() : TimedPthreadMutex(PTHREAD_PRIO_INHERIT, PTHREAD_MUTEX_NORMAL) {}
};

// A mutex for locks that no real-time thread takes. A thread that finds it held spins briefly before it sleeps, and
// whoever comes first takes it when it is let go, so many threads that hold it for moments share it cheaply.
class SpinningMutex : public TimedPthreadMutex
{
public:
    SpinningMutex() : TimedPthreadMutex(PTHREAD_PRIO_NONE, PTHREAD_MUTEX_ADAPTIVE_NP) {}
};
