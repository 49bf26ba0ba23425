#include "arch/Host/OutputClock.h"

#include <algorithm>
#include <vector>

namespace
{
// The median of this many ignores a stray reading.
constexpr size_t NUM_READINGS = 15;

// On a busy machine a sound server's estimate wanders by a few milliseconds for seconds on end. The median of
// 16 seconds rides that out, and lags the device's own crystal by less than a millisecond.
constexpr size_t HISTORY_SIZE = 160;
constexpr int HISTORY_INTERVAL = 100'000;

// More than this is no wander: the path to the speakers has changed.
constexpr int MAX_WANDER = 8'000;

void Append(std::deque<int64_t>& values, int64_t iValue, size_t iMaxSize)
{
    if (values.size() == iMaxSize)
        values.pop_front();
    values.push_back(iValue);
}

int64_t GetMedian(const std::deque<int64_t>& values)
{
    std::vector<int64_t> copy(values.begin(), values.end());
    const auto middle = copy.begin() + (copy.size() - 1) / 2;
    std::ranges::nth_element(copy, middle);
    return *middle;
}
} // namespace

void OutputClock::AddReading(int64_t iTime, int64_t iWritten, int64_t iDelay)
{
    const std::lock_guard lock(m_Mutex);
    Append(m_RecentOffsets, iWritten - iDelay - ToFrames(iTime), NUM_READINGS);
    UpdateOffset(iTime);
    m_iWritten = iWritten;
}

void OutputClock::UpdateOffset(int64_t iTime)
{
    const int64_t iRecent = GetMedian(m_RecentOffsets);
    if (m_RecentOffsets.size() < NUM_READINGS || std::abs(iRecent - m_iOffset) > ToFrames(MAX_WANDER))
        m_History.clear();

    if (m_History.empty() || iTime >= m_iNextHistoryTime)
    {
        Append(m_History, iRecent, HISTORY_SIZE);
        m_iNextHistoryTime = iTime + HISTORY_INTERVAL;
        m_iOffset = GetMedian(m_History);
    }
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
