#include "notes/NoteData.h"
#include "notes/NoteDataUtil.h"
#include "rules/RadarValues.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Every figure comes from one pass over the cells: a library's first start measures every chart it holds.

namespace
{
// Each brings what counts as the most demanding rate, a second, to 1.
constexpr float STREAM_SCALE = 1.0f / 7;
constexpr float VOLTAGE_SCALE = 0.1f;
constexpr float CHAOS_SCALE = 0.5f;

constexpr int VOLTAGE_WINDOW_BEATS = 8;
constexpr int PANELS_THAT_NEED_HANDS = 3;

float CappedRate(int iCount, float fSongSeconds, float fScale = 1)
{
    return fSongSeconds == 0 ? 0 : std::min(1.0f, static_cast<float>(iCount) / fSongSeconds * fScale);
}

// What the pass over the rows finds.
struct RowCounts
{
    int iSteppable = 0; // cells to step on, hold heads included
    int iMines = 0;
    int iJumpRows = 0;
    int iTapRows = 0; // with a tap or a hold head
    int iHandRows = 0;
    int iOffBeatRows = 0;
    // The steppable cells of the rows before each row, and of all rows at the end.
    std::vector<int> steppableBefore;
};

// For each row, how many holds are down on it without starting there.
std::vector<int> CountHoldsInProgress(const NoteData& in)
{
    const int iRows = in.GetNumRows();
    std::vector<int> held(iRows + 1);
    for (const HoldNote& hn : in.GetHoldNotes())
    {
        const int iFirst = std::max(hn.iStartRow + 1, 0), iLast = std::min(hn.iEndRow, iRows - 1);
        if (iFirst > iLast)
            continue;
        ++held[iFirst];
        --held[iLast + 1];
    }
    for (int r = 1; r <= iRows; ++r)
        held[r] += held[r - 1];
    return held;
}

// What the cells of one row hold, gathered track by track, which is the order in which they are stored.
struct RowCells
{
    uint8_t iSteppable = 0;
    uint8_t iPanels = 0; // steppable cells that are not the ends of holds
    bool bAny = false;
    bool bTapOrHead = false;
};

// Most cells are empty, and a run of them is passed over at once.
constexpr size_t CELLS_AT_ONCE = 16;

bool AreAllEmpty(std::span<const TapNote> cells)
{
    unsigned uTypes = 0;
    for (const TapNote tn : cells)
        uTypes |= tn.type;
    return uTypes == TapNote::empty;
}

void AddCell(TapNote tn, RowCells& row, RowCounts& counts)
{
    if (tn.type == TapNote::empty)
        return;
    row.bAny = true;
    if (tn.type == TapNote::mine)
    {
        ++counts.iMines;
        return;
    }
    ++row.iSteppable;
    row.iPanels += tn.type != TapNote::hold_tail;
    row.bTapOrHead |= tn.IsTapOrHoldHead();
}

RowCounts CountRows(const NoteData& in)
{
    const int iRows = in.GetNumRows();
    RowCounts counts;
    std::vector<RowCells> rows(iRows);
    for (int t = 0; t < in.GetNumTracks(); ++t)
    {
        const std::span<const TapNote> track = in.GetTrackCells(t);
        const std::span<const TapNote> cells = track.first(std::min<size_t>(iRows, track.size()));
        for (size_t iFirst = 0; iFirst < cells.size(); iFirst += CELLS_AT_ONCE)
        {
            const std::span<const TapNote> run = cells.subspan(iFirst, std::min(CELLS_AT_ONCE, cells.size() - iFirst));
            if (AreAllEmpty(run))
                continue;
            for (size_t i = 0; i < run.size(); ++i)
                AddCell(run[i], rows[iFirst + i], counts);
        }
    }

    const std::vector<int> held = in.GetHoldNotes().empty() ? std::vector<int>() : CountHoldsInProgress(in);
    counts.steppableBefore.resize(iRows + 1);
    for (int r = 0; r < iRows; ++r)
    {
        counts.steppableBefore[r] = counts.iSteppable;
        const RowCells& row = rows[r];
        if (!row.bAny)
            continue;

        counts.iSteppable += row.iSteppable;
        counts.iJumpRows += row.iSteppable >= 2;
        counts.iTapRows += row.bTapOrHead;
        counts.iHandRows += row.iPanels > 0 && row.iPanels + (held.empty() ? 0 : held[r]) >= PANELS_THAT_NEED_HANDS;
        counts.iOffBeatRows += GetNoteType(r) >= NOTE_TYPE_12TH;
    }
    counts.steppableBefore[iRows] = counts.iSteppable;
    return counts;
}

// The densest stretch of eight beats, each stretch counted from its first row to its last, both included: a note on
// the row between two stretches counts in both, as does a hold that starts and ends on it.
int CountMostNotesInAWindow(const NoteData& in, const std::vector<int>& steppableBefore)
{
    const int iNumWindows = static_cast<int>(in.GetLastBeat()) / VOLTAGE_WINDOW_BEATS + 1;
    std::vector<NoteData::RowRange> windows;
    windows.reserve(iNumWindows);
    for (int i = 0; i < iNumWindows; ++i)
    {
        const float fStart = static_cast<float>(i * VOLTAGE_WINDOW_BEATS);
        windows.push_back(in.GetRowRange(fStart, fStart + VOLTAGE_WINDOW_BEATS));
    }

    // Both ends of the windows only grow, so the windows that hold a hold lie next to each other.
    std::vector<int> holdsFrom(iNumWindows + 1);
    for (const HoldNote& hn : in.GetHoldNotes())
    {
        const auto begin = std::ranges::lower_bound(windows, hn.iEndRow, {}, &NoteData::RowRange::iLast);
        const auto end = std::ranges::upper_bound(windows, hn.iStartRow, {}, &NoteData::RowRange::iFirst);
        if (begin >= end)
            continue;
        ++holdsFrom[begin - windows.begin()];
        --holdsFrom[end - windows.begin()];
    }

    int iMostNotes = 0, iHolds = 0;
    for (int i = 0; i < iNumWindows; ++i)
    {
        iHolds += holdsFrom[i];
        const auto [iFirst, iLast] = windows[i];
        const int iTaps = iFirst <= iLast ? steppableBefore[iLast + 1] - steppableBefore[iFirst] : 0;
        iMostNotes = std::max(iMostNotes, iHolds + iTaps);
    }
    return iMostNotes;
}

float GetVoltage(const NoteData& in, float fSongSeconds, const std::vector<int>& steppableBefore)
{
    if (fSongSeconds == 0)
        return 0;
    const float fPeakDensity = static_cast<float>(CountMostNotesInAWindow(in, steppableBefore)) / VOLTAGE_WINDOW_BEATS;
    const float fAverageBPS = in.GetLastBeat() / fSongSeconds;
    return std::min(1.0f, fPeakDensity * fAverageBPS * VOLTAGE_SCALE);
}

float GetOne(RadarCategory rc, const NoteData& in, float fSongSeconds)
{
    RadarValues values;
    NoteDataUtil::GetRadarValues(in, fSongSeconds, values);
    return values[rc];
}
} // namespace

float NoteDataUtil::GetStreamRadarValue(const NoteData& in, float fSongSeconds)
{
    return GetOne(RADAR_STREAM, in, fSongSeconds);
}

float NoteDataUtil::GetVoltageRadarValue(const NoteData& in, float fSongSeconds)
{
    return GetOne(RADAR_VOLTAGE, in, fSongSeconds);
}

float NoteDataUtil::GetAirRadarValue(const NoteData& in, float fSongSeconds)
{
    return GetOne(RADAR_AIR, in, fSongSeconds);
}

float NoteDataUtil::GetFreezeRadarValue(const NoteData& in, float fSongSeconds)
{
    return GetOne(RADAR_FREEZE, in, fSongSeconds);
}

float NoteDataUtil::GetChaosRadarValue(const NoteData& in, float fSongSeconds)
{
    return GetOne(RADAR_CHAOS, in, fSongSeconds);
}

void NoteDataUtil::GetRadarValues(const NoteData& in, float fSongSeconds, RadarValues& out)
{
    const RowCounts counts = CountRows(in);
    const int iHolds = in.GetNumHoldNotes();

    out[RADAR_STREAM] = CappedRate(iHolds + counts.iSteppable, fSongSeconds, STREAM_SCALE);
    out[RADAR_VOLTAGE] = GetVoltage(in, fSongSeconds, counts.steppableBefore);
    out[RADAR_AIR] = CappedRate(counts.iJumpRows, fSongSeconds);
    out[RADAR_FREEZE] = CappedRate(iHolds, fSongSeconds);
    out[RADAR_CHAOS] = CappedRate(counts.iOffBeatRows, fSongSeconds, CHAOS_SCALE);
    out[RADAR_TAPS] = static_cast<float>(counts.iTapRows);
    out[RADAR_JUMPS] = static_cast<float>(counts.iJumpRows);
    out[RADAR_HOLDS] = static_cast<float>(iHolds);
    out[RADAR_MINES] = static_cast<float>(counts.iMines);
    out[RADAR_HANDS] = static_cast<float>(counts.iHandRows);
}
