#pragma once

#include "arch/Threads/PriorityMutex.h"

#include <array>
#include <cstdint>

// Turns a sound device's occasional, jittery reports into a count of frames heard that advances smoothly, never goes
// back and never passes what was written. Times are in microseconds. Any thread may call it; a reading takes no memory
// and waits for no other thread for longer than a query takes.
class OutputClock
{
public:
    explicit OutputClock(int iRate) : m_iRate(iRate) {}

    // At that time iWritten frames had been written, of which iDelay were still to be heard.
    void AddReading(int64_t iTime, int64_t iWritten, int64_t iDelay);

    // The device ran dry, so earlier readings say nothing about the coming ones.
    void Restart();

    int64_t GetFramesHeard(int64_t iTime) const;

private:
    int64_t ToFrames(int64_t iTime) const { return iTime * m_iRate / 1'000'000; }

    // The median of this many ignores a stray reading and still follows the device's own crystal.
    static constexpr size_t NUM_READINGS = 15;

    const int m_iRate;
    mutable PriorityMutex m_Mutex;
    std::array<int64_t, NUM_READINGS> m_RecentOffsets{}; // frames heard, less the time in frames; the latest last
    size_t m_iNumReadings = 0;
    int64_t m_iOffset = 0;
    int64_t m_iWritten = 0;
    mutable int64_t m_iHeard = 0;
};
