/*
 * Readings become offsets between frames heard and time counted in frames; a query adds the median
 * offset to its own time.
 */
#include "arch/Host/OutputClock.h"

#include <algorithm>
#include <mutex>
#include <span>

void OutputClock::AddReading(int64_t iTime, int64_t iWritten, int64_t iDelay)
{
    const std::lock_guard lock(m_Mutex);
    if (m_iNumReadings == NUM_READINGS)
        std::shift_left(m_RecentOffsets.begin(), m_RecentOffsets.end(), 1);
    else
        ++m_iNumReadings;
    // At 48000 frames a second, time 1,000,000 with 50,000 written and 1,500 delayed stores 50,000
    // - 1,500 - 48,000 = 500.
    m_RecentOffsets[m_iNumReadings - 1] = iWritten - iDelay - ToFrames(iTime);

    std::array<int64_t, NUM_READINGS> sorted;
    const auto recent = std::span(m_RecentOffsets).first(m_iNumReadings);
    std::partial_sort_copy(recent.begin(), recent.end(), sorted.begin(), sorted.end());
    m_iOffset = sorted[(m_iNumReadings - 1) / 2];
    m_iWritten = iWritten;
}

void OutputClock::Restart()
{
    const std::lock_guard lock(m_Mutex);
    // The old median serves queries until the next reading, which then counts alone.
    m_iNumReadings = 0;
}

int64_t OutputClock::GetFramesHeard(int64_t iTime) const
{
    const std::lock_guard lock(m_Mutex);
    m_iHeard = std::max(m_iHeard, std::min(ToFrames(iTime) + m_iOffset, m_iWritten));
    return m_iHeard;
}
