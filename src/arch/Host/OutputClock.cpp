#include "arch/Host/OutputClock.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The median of this many ignores a stray reading.
constexpr size_t NUM_READINGS = 15;

// A sample of the recent median every tenth of a second. For the first second the clock follows the recent median,
// then the median of the last second. A server's estimate wanders most while a stream starts, so only once the
// samples span sixteen seconds is the rate fitted, to two minutes of the samples that lie near the line, and the
// offset taken from all sixteen seconds.
constexpr int64_t HISTORY_INTERVAL = 100'000;
constexpr size_t HISTORY_SIZE = 1280;
constexpr int64_t SETTLING_SPAN = 1'000'000;
constexpr size_t SETTLING_SAMPLES = 10;
constexpr int64_t FITTING_SPAN = 16'000'000;
constexpr size_t OFFSET_SAMPLES = 160;
constexpr int64_t MIN_FITTED_SPAN = 4'000'000;
constexpr int NEAR_LINE_MICROSECONDS = 500;
constexpr int FITTING_ROUNDS = 3;

// More than this is no wander: the path to the speakers has changed.
constexpr int MAX_WANDER_MICROSECONDS = 8'000;

double ToSeconds(int64_t iMicroseconds)
{
    return static_cast<double>(iMicroseconds) / 1e6;
}

double GetMedian(std::vector<double> values)
{
    const auto middle = values.begin() + (values.size() - 1) / 2;
    std::ranges::nth_element(values, middle);
    return *middle;
}
} // namespace

void OutputClock::AddReading(int64_t iTime, int64_t iWritten, int64_t iDelay)
{
    const std::lock_guard lock(m_Mutex);
    if (m_RecentOffsets.size() == NUM_READINGS)
        m_RecentOffsets.pop_front();
    m_RecentOffsets.push_back(static_cast<double>(iWritten - iDelay) - ToFrames(iTime));
    UpdateEstimate(iTime, GetMedian({m_RecentOffsets.begin(), m_RecentOffsets.end()}));
    m_iWritten = iWritten;
}

void OutputClock::UpdateEstimate(int64_t iTime, double fRecentOffset)
{
    if (!m_History.empty() && std::abs(fRecentOffset - Predict(iTime)) > ToFrames(MAX_WANDER_MICROSECONDS))
        m_History.clear();

    const bool bNewSample = m_History.empty() || iTime >= m_iNextHistoryTime;
    if (bNewSample)
    {
        if (m_History.size() == HISTORY_SIZE)
            m_History.pop_front();
        m_History.push_back({iTime, fRecentOffset});
        m_iNextHistoryTime = iTime + HISTORY_INTERVAL;
    }

    const int64_t iSpan = m_History.back().iTime - m_History.front().iTime;
    if (iSpan < SETTLING_SPAN)
    {
        m_iEstimateTime = iTime;
        m_fOffset = fRecentOffset;
        return;
    }
    if (!bNewSample)
        return;

    m_iEstimateTime = iTime;
    if (iSpan < FITTING_SPAN)
    {
        m_fOffset = FindOffset(iTime, m_fDrift, SETTLING_SAMPLES);
        return;
    }
    for (int i = 0; i < FITTING_ROUNDS; ++i)
        m_fDrift = FitDrift(iTime, FindOffset(iTime, m_fDrift, OFFSET_SAMPLES), m_fDrift);
    m_fOffset = FindOffset(iTime, m_fDrift, OFFSET_SAMPLES);
}

// The median of the recent samples, each carried forward to iTime at the rate given.
double OutputClock::FindOffset(int64_t iTime, double fDrift, size_t iSamples) const
{
    std::vector<double> offsets;
    for (auto it = m_History.end() - std::min(m_History.size(), iSamples); it != m_History.end(); ++it)
        offsets.push_back(it->fOffset + fDrift * ToSeconds(iTime - it->iTime));
    return GetMedian(std::move(offsets));
}

// The least-squares rate of the samples near the line; the rate given when too few are.
double OutputClock::FitDrift(int64_t iTime, double fOffset, double fDrift) const
{
    const double fNear = ToFrames(NEAR_LINE_MICROSECONDS);
    double fCount = 0, fSumTime = 0, fSumOffset = 0, fSumTimeTime = 0, fSumTimeOffset = 0;
    int64_t iFirst = iTime;
    for (const Sample& sample : m_History)
    {
        const double fAge = ToSeconds(iTime - sample.iTime);
        if (std::abs(sample.fOffset + fDrift * fAge - fOffset) > fNear)
            continue;
        iFirst = std::min(iFirst, sample.iTime);
        fCount += 1;
        fSumTime -= fAge;
        fSumOffset += sample.fOffset;
        fSumTimeTime += fAge * fAge;
        fSumTimeOffset -= fAge * sample.fOffset;
    }
    const double fSpread = fCount * fSumTimeTime - fSumTime * fSumTime;
    if (iTime - iFirst < MIN_FITTED_SPAN || fSpread <= 0)
        return fDrift;
    return (fCount * fSumTimeOffset - fSumTime * fSumOffset) / fSpread;
}

double OutputClock::Predict(int64_t iTime) const
{
    return m_fOffset + m_fDrift * static_cast<double>(iTime - m_iEstimateTime) / 1e6;
}

void OutputClock::Restart()
{
    const std::lock_guard lock(m_Mutex);
    m_RecentOffsets.clear();
    m_History.clear();
}

int64_t OutputClock::GetFramesHeard(int64_t iTime) const
{
    const std::lock_guard lock(m_Mutex);
    const auto iHeard = static_cast<int64_t>(std::floor(ToFrames(iTime) + Predict(iTime)));
    m_iHeard = std::max(m_iHeard, std::min(iHeard, m_iWritten));
    return m_iHeard;
}
