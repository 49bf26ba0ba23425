#include "arch/Host/OutputClock.h"

#include <algorithm>
#include <array>

namespace
{
// The median of this many ignores a stray reading and still follows the device's own crystal.
constexpr size_t NUM_READINGS = 15;
} // namespace

void OutputClock::AddReading(int64_t iTime, int64_t iWritten, int64_t iDelay)
{
    const std::lock_guard lock(m_Mutex);
    if (m_RecentOffsets.size() == NUM_READINGS)
        m_RecentOffsets.pop_front();
    m_RecentOffsets.push_back(iWritten - iDelay - ToFrames(iTime));

    std::array<int64_t, NUM_READINGS> sorted;
    std::partial_sort_copy(m_RecentOffsets.begin(), m_RecentOffsets.end(), sorted.begin(), sorted.end());
    m_iOffset = sorted[(m_RecentOffsets.size() - 1) / 2];
    m_iWritten = iWritten;
}

void OutputClock::Restart()
{
    const std::lock_guard lock(m_Mutex);
    m_RecentOffsets.clear();
}

int64_t OutputClock::GetFramesHeard(int64_t iTime) const
{
    const std::lock_guard lock(m_Mutex);
    m_iHeard = std::max(m_iHeard, std::min(ToFrames(iTime) + m_iOffset, m_iWritten));
    return m_iHeard;
}
