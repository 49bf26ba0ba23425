#pragma once

#include "core/CStdStr.h"

#include <vector>

struct BPMSegment
{
    float m_fStartBeat = 0;
    float m_fBPM = 0;

    bool operator==(const BPMSegment&) const = default;
};

struct StopSegment
{
    float m_fStartBeat = 0;
    float m_fStopSeconds = 0;

    bool operator==(const StopSegment&) const = default;
};

// The tempo map of a song. Segments and stops are sorted by beat and the first segment starts at beat 0.
// Both conversions apply the GlobalOffsetSeconds preference. They run for every visible note in every frame, so
// they never allocate.
class TimingData
{
public:
    void AddBPMSegment(const BPMSegment& seg);
    void AddStopSegment(const StopSegment& seg);
    // Starts or changes a segment at exactly this beat; removes it when it then repeats the tempo before it.
    void SetBPMAtBeat(float fBeat, float fBPM);

    // These three need at least one segment.
    float GetBPMAtBeat(float fBeat) const { return GetBPMSegmentAtBeat(fBeat).m_fBPM; }
    const BPMSegment& GetBPMSegmentAtBeat(float fBeat) const;
    BPMSegment& GetBPMSegmentAtBeat(float fBeat);

    void GetActualBPM(float& fMinBPMOut, float& fMaxBPMOut) const;
    // As every song's tempo map does once it is loaded.
    bool StartsAtBeatZero() const { return !m_BPMSegments.empty() && m_BPMSegments.front().m_fStartBeat == 0; }
    bool HasBpmChangesOrStops() const { return m_BPMSegments.size() > 1 || !m_StopSegments.empty(); }

    // Leaves the outputs alone when there is no segment.
    void GetBeatAndBPSFromElapsedTime(float fElapsedTime, float& fBeatOut, float& fBPSOut, bool& bFreezeOut) const;
    float GetBeatFromElapsedTime(float fElapsedTime) const;
    // A beat that has a stop is reached when the stop begins.
    float GetElapsedTimeFromBeat(float fBeat) const;

    // Stretches the region and moves what follows it; tempos and stop lengths stay.
    void ScaleRegion(float fScale, float fStartBeat, float fEndBeat);
    // Moves what lies at or after the beat, but never to before it. The first segment stays.
    void ShiftBeats(float fStartBeat, float fBeatsToShift);

    CStdStr m_sFile; // that the timing was read from
    std::vector<BPMSegment> m_BPMSegments;
    std::vector<StopSegment> m_StopSegments;
    float m_fBeat0OffsetInSeconds = 0;
};
