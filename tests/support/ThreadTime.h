#pragma once

#include <ctime>

// The processor time that the calling thread has used so far, in seconds. Unlike the wall clock, a busy machine
// doesn't stretch it, so a test can bound the work that a call does.
inline double GetThreadSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}
