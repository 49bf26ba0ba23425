/*
 * Works out each radar figure with its own count over the chart, as a reference for checking
 * another measurement. Rates are divided by the song's length and capped at 1, while the plain
 * counts are stored as they are. SameBits then compares two results exactly.
 */
#include "support/CountedRadar.h"

#include "notes/NoteData.h"
#include "rules/RadarValues.h"

#include <algorithm>
#include <cstring>

namespace
{
// A song of no length gives 0 instead of a division by zero. With 140 notes in 40 seconds and a
// scale of 1/7 the result is 0.5. Reordering the arithmetic could change the last bit, which
// SameBits would notice.
float CappedRate(int iCount, float fSongSeconds, float fScale = 1)
{
    return fSongSeconds == 0 ? 0 : std::min(1.0f, static_cast<float>(iCount) / fSongSeconds * fScale);
}

float GetVoltage(const NoteData& in, float fSongSeconds)
{
    if (fSongSeconds == 0)
        return 0;

    const float fLastBeat = in.GetLastBeat();
    int iMostNotes = 0;
    // Windows do not overlap: a last beat of 20 gives those starting at 0, 8 and 16.
    for (int iBeat = 0; iBeat <= static_cast<int>(fLastBeat); iBeat += 8)
    {
        const float fStart = static_cast<float>(iBeat);
        const float fEnd = fStart + 8;
        iMostNotes = std::max(iMostNotes, in.GetNumHoldNotes(fStart, fEnd) + in.GetNumTapNotes(fStart, fEnd));
    }

    const float fPeakDensity = static_cast<float>(iMostNotes) / 8;
    const float fAverageBPS = fLastBeat / fSongSeconds;
    // 16 notes in a window are 2 per beat; at 2 beats per second that makes 2 * 2 * 0.1 = 0.4.
    return std::min(1.0f, fPeakDensity * fAverageBPS * 0.1f);
}

float GetChaos(const NoteData& in, float fSongSeconds)
{
    int iOffBeatRows = 0;
    // A row counts once, however many notes it holds.
    for (int r = 0; r < in.GetNumRows(); ++r)
        iOffBeatRows += !in.IsRowEmpty(r) && GetNoteType(r) >= NOTE_TYPE_12TH;
    return CappedRate(iOffBeatRows, fSongSeconds, 0.5f);
}
} // namespace

void CountRadarValuesOneByOne(const NoteData& in, float fSongSeconds, RadarValues& out)
{
    const int iJumps = in.GetNumRowsWithSimultaneousTaps(2);

    out[RADAR_STREAM] = CappedRate(in.GetNumHoldNotes() + in.GetNumTapNotes(), fSongSeconds, 1.0f / 7);
    out[RADAR_VOLTAGE] = GetVoltage(in, fSongSeconds);
    out[RADAR_AIR] = CappedRate(iJumps, fSongSeconds);
    out[RADAR_FREEZE] = CappedRate(in.GetNumHoldNotes(), fSongSeconds);
    out[RADAR_CHAOS] = GetChaos(in, fSongSeconds);
    out[RADAR_TAPS] = static_cast<float>(in.GetNumRowsWithTapOrHoldHead());
    out[RADAR_JUMPS] = static_cast<float>(iJumps);
    out[RADAR_HOLDS] = static_cast<float>(in.GetNumHoldNotes());
    out[RADAR_MINES] = static_cast<float>(in.GetNumMines());
    out[RADAR_HANDS] = static_cast<float>(in.GetNumHands());
}

bool SameBits(const RadarValues& a, const RadarValues& b)
{
    float afA[NUM_RADAR_CATEGORIES], afB[NUM_RADAR_CATEGORIES];
    for (int i = 0; i < NUM_RADAR_CATEGORIES; ++i)
    {
        afA[i] = a[i];
        afB[i] = b[i];
    }
    // Stricter than ==, under which 0 and -0 are equal, and a NaN with the same bits passes here.
    return std::memcmp(afA, afB, sizeof afA) == 0;
}
