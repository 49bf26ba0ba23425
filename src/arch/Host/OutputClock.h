#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

// Turns a sound device's occasional, jittery reports into a count of frames heard that advances smoothly, never goes
// back and never passes what was written. Times are in microseconds. Any thread may call it.
//
// A sound server's estimate of its delay wanders by a millisecond or more for seconds on end, while the device's own
// crystal runs at a steady rate against ours. So once it has sixteen seconds of reports, the clock follows the line
// that most of the last sixteen seconds agree on, at the rate that the reports near that line have kept for the last
// two minutes. A jump larger than any wander is a new path to the speakers, and is followed at once.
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
    // An offset is the frames heard, less the time in frames.
    struct Sample
    {
        int64_t iTime;
        double fOffset;
    };

    double ToFrames(int64_t iTime) const { return static_cast<double>(iTime) * m_iRate / 1e6; }
    double Predict(int64_t iTime) const;
    void UpdateEstimate(int64_t iTime, double fRecentOffset);
    double FindOffset(int64_t iTime, double fDrift, size_t iSamples) const;
    double FitDrift(int64_t iTime, double fOffset, double fDrift) const;

    const int m_iRate;
    mutable std::mutex m_Mutex;
    std::deque<double> m_RecentOffsets;
    std::deque<Sample> m_History;
    int64_t m_iNextHistoryTime = 0;

    // At m_iEstimateTime the offset was m_fOffset, and it grows by m_fDrift frames a second.
    int64_t m_iEstimateTime = 0;
    double m_fOffset = 0;
    double m_fDrift = 0;

    int64_t m_iWritten = 0;
    mutable int64_t m_iHeard = 0;
};
