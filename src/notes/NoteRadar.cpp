#include "notes/NoteData.h"
#include "notes/NoteDataUtil.h"
#include "rules/RadarValues.h"

#include <algorithm>

namespace
{
// Each brings what counts as the most demanding rate, a second, to 1.
constexpr float STREAM_SCALE = 1.0f / 7;
constexpr float VOLTAGE_SCALE = 0.1f;
constexpr float CHAOS_SCALE = 0.5f;

constexpr int VOLTAGE_WINDOW_BEATS = 8;

float CappedRate(int iCount, float fSongSeconds, float fScale = 1)
{
    return fSongSeconds == 0 ? 0 : std::min(1.0f, static_cast<float>(iCount) / fSongSeconds * fScale);
}
} // namespace

float NoteDataUtil::GetStreamRadarValue(const NoteData& in, float fSongSeconds)
{
    return CappedRate(in.GetNumHoldNotes() + in.GetNumTapNotes(), fSongSeconds, STREAM_SCALE);
}

float NoteDataUtil::GetVoltageRadarValue(const NoteData& in, float fSongSeconds)
{
    if (fSongSeconds == 0)
        return 0;

    const float fLastBeat = in.GetLastBeat();
    int iMostNotes = 0;
    for (int iBeat = 0; iBeat <= static_cast<int>(fLastBeat); iBeat += VOLTAGE_WINDOW_BEATS)
    {
        const float fStart = static_cast<float>(iBeat);
        const float fEnd = fStart + VOLTAGE_WINDOW_BEATS;
        iMostNotes = std::max(iMostNotes, in.GetNumHoldNotes(fStart, fEnd) + in.GetNumTapNotes(fStart, fEnd));
    }

    const float fPeakDensity = static_cast<float>(iMostNotes) / VOLTAGE_WINDOW_BEATS;
    const float fAverageBPS = fLastBeat / fSongSeconds;
    return std::min(1.0f, fPeakDensity * fAverageBPS * VOLTAGE_SCALE);
}

float NoteDataUtil::GetAirRadarValue(const NoteData& in, float fSongSeconds)
{
    return CappedRate(in.GetNumRowsWithSimultaneousTaps(2), fSongSeconds);
}

float NoteDataUtil::GetFreezeRadarValue(const NoteData& in, float fSongSeconds)
{
    return CappedRate(in.GetNumHoldNotes(), fSongSeconds);
}

float NoteDataUtil::GetChaosRadarValue(const NoteData& in, float fSongSeconds)
{
    int iOffBeatRows = 0;
    for (int r = 0; r < in.GetNumRows(); ++r)
        iOffBeatRows += !in.IsRowEmpty(r) && GetNoteType(r) >= NOTE_TYPE_12TH;
    return CappedRate(iOffBeatRows, fSongSeconds, CHAOS_SCALE);
}

void NoteDataUtil::GetRadarValues(const NoteData& in, float fSongSeconds, RadarValues& out)
{
    const int iJumps = in.GetNumRowsWithSimultaneousTaps(2);

    out[RADAR_STREAM] = GetStreamRadarValue(in, fSongSeconds);
    out[RADAR_VOLTAGE] = GetVoltageRadarValue(in, fSongSeconds);
    out[RADAR_AIR] = CappedRate(iJumps, fSongSeconds);
    out[RADAR_FREEZE] = GetFreezeRadarValue(in, fSongSeconds);
    out[RADAR_CHAOS] = GetChaosRadarValue(in, fSongSeconds);
    out[RADAR_TAPS] = static_cast<float>(in.GetNumRowsWithTapOrHoldHead());
    out[RADAR_JUMPS] = static_cast<float>(iJumps);
    out[RADAR_HOLDS] = static_cast<float>(in.GetNumHoldNotes());
    out[RADAR_MINES] = static_cast<float>(in.GetNumMines());
    out[RADAR_HANDS] = static_cast<float>(in.GetNumHands());
}
