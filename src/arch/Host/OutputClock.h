#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

// Turns a sound device's occasional, jittery reports into a count of frames heard that advances smoothly, never goes
// back and never passes what was written. Times are in microseconds. Any thread may call it.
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

    const int m_iRate;
    mutable std::mutex m_Mutex;
    std::deque<int64_t> m_RecentOffsets; // frames heard, less the time in frames
    int64_t m_iOffset = 0;
    int64_t m_iWritten = 0;
    mutable int64_t m_iHeard = 0;
};
