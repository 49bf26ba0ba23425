/*
 * Converts between seconds of music and beats across tempo changes and stops, and edits the
 * segments that describe them. Both lists must stay sorted by start beat, since the lookups walk
 * them once from the front. The two conversions mirror each other: one uses up seconds segment by
 * segment until the beat is found, the other adds up the seconds that stops and tempos take before
 * a beat. ScaleRegion and ShiftBeats move segment starts without changing tempos or stop lengths.
 */
#include "notes/TimingData.h"

#include "core/Assert.h"
#include "core/PrefsManager.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace
{
// Tempos closer than this are the same tempo.
constexpr float BPM_TOLERANCE = 0.009f;
constexpr float HIGHEST_BPM = 100000;

float GetBPS(const BPMSegment& seg)
{
    return seg.m_fBPM * (1.0f / 60);
}

// After those with the same beat.
template <typename Segment>
void InsertInOrder(std::vector<Segment>& segments, const Segment& seg)
{
    segments.insert(std::ranges::upper_bound(segments, seg.m_fStartBeat, {}, &Segment::m_fStartBeat), seg);
}

// Does not sort again, so newBeat must keep the order of the beats.
void MoveSegments(auto&& segments, auto newBeat)
{
    for (auto& seg : segments)
        seg.m_fStartBeat = newBeat(seg.m_fStartBeat);
}
} // namespace

void TimingData::AddBPMSegment(const BPMSegment& seg)
{
    InsertInOrder(m_BPMSegments, seg);
}

void TimingData::AddStopSegment(const StopSegment& seg)
{
    InsertInOrder(m_StopSegments, seg);
}

void TimingData::SetBPMAtBeat(float fBeat, float fBPM)
{
    // The match is exact. Setting 120 at beat 16, where 140 stood after 120, erases the segment,
    // as it would change nothing.
    const auto it = std::ranges::find(m_BPMSegments, fBeat, &BPMSegment::m_fStartBeat);
    if (it == m_BPMSegments.end())
        AddBPMSegment({fBeat, fBPM});
    else if (it != m_BPMSegments.begin() && std::abs(std::prev(it)->m_fBPM - fBPM) < BPM_TOLERANCE)
        m_BPMSegments.erase(it);
    else
        it->m_fBPM = fBPM;
}

const BPMSegment& TimingData::GetBPMSegmentAtBeat(float fBeat) const
{
    ASSERT(!m_BPMSegments.empty());
    size_t i = 0;
    while (i + 1 < m_BPMSegments.size() && m_BPMSegments[i + 1].m_fStartBeat <= fBeat)
        ++i;
    return m_BPMSegments[i];
}

BPMSegment& TimingData::GetBPMSegmentAtBeat(float fBeat)
{
    return const_cast<BPMSegment&>(std::as_const(*this).GetBPMSegmentAtBeat(fBeat));
}

void TimingData::GetActualBPM(float& fMinBPMOut, float& fMaxBPMOut) const
{
    fMinBPMOut = HIGHEST_BPM;
    fMaxBPMOut = 0;
    for (const BPMSegment& seg : m_BPMSegments)
    {
        fMinBPMOut = std::min(fMinBPMOut, seg.m_fBPM);
        fMaxBPMOut = std::max(fMaxBPMOut, seg.m_fBPM);
    }
}

void TimingData::GetBeatAndBPSFromElapsedTime(float fElapsedTime, float& fBeatOut, float& fBPSOut,
                                              bool& bFreezeOut) const
{
    // From the start of the segment in hand, not counting the stops already passed.
    float fSeconds = fElapsedTime + PREFSMAN->m_fGlobalOffsetSeconds + m_fBeat0OffsetInSeconds;
    auto itStop = m_StopSegments.begin();

    for (size_t i = 0; i < m_BPMSegments.size(); ++i)
    {
        const bool bLast = i + 1 == m_BPMSegments.size();
        const float fStartBeat = m_BPMSegments[i].m_fStartBeat;
        const float fEndBeat = bLast ? INFINITY : m_BPMSegments[i + 1].m_fStartBeat;
        const float fBPS = GetBPS(m_BPMSegments[i]);
        fBPSOut = fBPS;

        // A stop on a boundary belongs to the earlier segment.
        while (i > 0 && itStop != m_StopSegments.end() && itStop->m_fStartBeat <= fStartBeat)
            ++itStop;
        for (; itStop != m_StopSegments.end() && itStop->m_fStartBeat <= fEndBeat; ++itStop)
        {
            const float fSecondsToStop = (itStop->m_fStartBeat - fStartBeat) / fBPS;
            if (fSecondsToStop >= fSeconds)
                break;
            // At 120 BPM with a one-second stop at beat 4, the stop is reached after 2 seconds. At
            // 2.5 seconds, 1.5 remain, which is not past 2, so the beat is frozen at 4; at 3.5
            // seconds, 2.5 remain and play has reached beat 5.
            fSeconds -= itStop->m_fStopSeconds;
            if (fSeconds <= fSecondsToStop)
            {
                fBeatOut = itStop->m_fStartBeat;
                bFreezeOut = true;
                return;
            }
        }

        const float fSecondsInSegment = (fEndBeat - fStartBeat) / fBPS;
        if (bLast || fSeconds <= fSecondsInSegment)
        {
            fBeatOut = fStartBeat + fBPS * fSeconds;
            bFreezeOut = false;
            return;
        }
        fSeconds -= fSecondsInSegment;
    }
}

float TimingData::GetBeatFromElapsedTime(float fElapsedTime) const
{
    // With no tempo segments the call below leaves these untouched, and the result is 0.
    float fBeat = 0, fBPS = 0;
    bool bFreeze = false;
    GetBeatAndBPSFromElapsedTime(fElapsedTime, fBeat, fBPS, bFreeze);
    return fBeat;
}

float TimingData::GetElapsedTimeFromBeat(float fBeat) const
{
    float fSeconds = -PREFSMAN->m_fGlobalOffsetSeconds - m_fBeat0OffsetInSeconds;
    for (const StopSegment& stop : m_StopSegments)
    {
        // A stop on the beat itself is not counted, so the result is the moment the beat is
        // reached.
        if (stop.m_fStartBeat >= fBeat)
            break;
        fSeconds += stop.m_fStopSeconds;
    }

    for (size_t i = 0; i < m_BPMSegments.size(); ++i)
    {
        const float fBPS = GetBPS(m_BPMSegments[i]);
        if (i + 1 == m_BPMSegments.size())
            return fSeconds + fBeat / fBPS;

        const float fLength = m_BPMSegments[i + 1].m_fStartBeat - m_BPMSegments[i].m_fStartBeat;
        fSeconds += std::min(fLength, fBeat) / fBPS;
        // From here fBeat counts from the start of the next segment. At 120 BPM up to beat 8 and
        // 60 after it, beat 10 takes 4 + 2 = 6 seconds before offsets and stops.
        fBeat -= fLength;
        if (fBeat <= 0)
            break;
    }
    return fSeconds;
}

void TimingData::ScaleRegion(float fScale, float fStartBeat, float fEndBeat)
{
    ASSERT(fScale > 0);
    ASSERT(fStartBeat >= 0);
    ASSERT(fStartBeat < fEndBeat);

    const auto scaled = [&](float fBeat)
    {
        if (fBeat < fStartBeat)
            return fBeat;
        if (fBeat <= fEndBeat)
            return fStartBeat + (fBeat - fStartBeat) * fScale;
        // Later beats move by the region's growth: scaling 4 to 8 by 2 sends 6 to 8, 8 to 12 and
        // 10 to 14.
        return fBeat + (fEndBeat - fStartBeat) * (fScale - 1);
    };
    MoveSegments(m_BPMSegments, scaled);
    MoveSegments(m_StopSegments, scaled);
}

void TimingData::ShiftBeats(float fStartBeat, float fBeatsToShift)
{
    // A negative shift gathers segments at fStartBeat rather than before it: from 8 by -4, 10 goes
    // to 8 and 14 to 10.
    const auto shifted = [&](float fBeat)
    { return fBeat < fStartBeat ? fBeat : std::max(fStartBeat, fBeat + fBeatsToShift); };
    // The first tempo stays put, so that the chart's start keeps one.
    if (!m_BPMSegments.empty())
        MoveSegments(std::span(m_BPMSegments).subspan(1), shifted);
    MoveSegments(m_StopSegments, shifted);
}
