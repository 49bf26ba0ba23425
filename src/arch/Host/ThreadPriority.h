#pragma once

#include "core/CStdStr.h"

#include <sys/types.h>
#include <vector>

// What a thread is for, which decides how urgently it runs when it wakes.
enum class ThreadRole
{
    SOUND_DEVICE, // feeds the sound device's short buffer
    INPUT,        // stamps input as it arrives
    SOUND_MIXER,  // keeps the sound driver's buffers ahead of the device
    DECODING,     // keeps seconds of sound decoded, and may wait for the disk
};

// What a thread got.
enum class ThreadPriority
{
    REAL_TIME,
    RAISED,
    NORMAL,
};

// Raises the calling thread as far as the system allows for its role, and traces what it got under the thread's name.
// All but decoding threads ask for real-time scheduling, from the kernel within the user's limit (RLIMIT_RTPRIO) or
// else from the desktop's broker of priorities; short of that, and for decoding, for a lower niceness. A thread that
// runs in real time must do little in each pass and never wait long for an ordinary thread, since the locks that it
// shares lend it their holders' priority only for as long as they are held.
ThreadPriority RaiseThreadPriority(ThreadRole role);

// The same for another thread of this process, such as one that a library started for us.
ThreadPriority RaiseThreadPriority(ThreadRole role, pid_t iThread, const CStdStr& sName);

// The threads of this process.
std::vector<pid_t> ListThreads();
