#pragma once

#include "core/CStdStr.h"

#include <cstdint>

// The time grid that all note data shares, and the cells and holds that sit on it.

constexpr int ROWS_PER_BEAT = 48;
constexpr int BEATS_PER_MEASURE = 4;
constexpr int ROWS_PER_MEASURE = ROWS_PER_BEAT * BEATS_PER_MEASURE;
constexpr int MAX_NOTE_TRACKS = 20;
constexpr unsigned MAX_NOTE_ATTACKS = 8;

// As the end of a beat range: up to the end of the chart.
constexpr float END_OF_CHART = -1;
// No chart reaches beyond this beat, so 0 to MAX_CHART_BEAT is the whole of any chart.
constexpr float MAX_CHART_BEAT = 99999;
// The first row past a chart's end: every reader drops the notes from here on, so nothing may put one there.
constexpr int CHART_END_ROW = static_cast<int>(MAX_CHART_BEAT) * ROWS_PER_BEAT;

// One cell of a chart.
struct TapNote
{
    enum Type : uint32_t
    {
        empty,
        tap,
        hold_head,
        hold_tail,
        hold, // the body of a hold
        mine,
        attack,
    };
    enum Source : uint32_t
    {
        authored,
        added, // by a transform
    };

    Type type : 3 = empty;
    Source source : 2 = authored;
    uint32_t attackIndex : 3 = 0; // of an attack cell: its key in the chart's attack map

    constexpr void Set(Type newType, Source newSource, unsigned iAttackIndex)
    {
        type = newType;
        source = newSource;
        attackIndex = iAttackIndex % MAX_NOTE_ATTACKS;
    }
    constexpr bool IsTapOrHoldHead() const { return type == tap || type == hold_head; }
    // Whether the player is meant to step here: anything but an empty cell or a mine.
    constexpr bool IsSteppable() const { return type != empty && type != mine; }

    bool operator==(const TapNote&) const = default;
};

constexpr TapNote TAP_EMPTY{TapNote::empty};
constexpr TapNote TAP_TAP{TapNote::tap};
constexpr TapNote TAP_HOLD_HEAD{TapNote::hold_head};
constexpr TapNote TAP_HOLD_TAIL{TapNote::hold_tail};
constexpr TapNote TAP_HOLD_BODY{TapNote::hold};
constexpr TapNote TAP_MINE{TapNote::mine};
constexpr TapNote TAP_ADDED_TAP{TapNote::tap, TapNote::added};
constexpr TapNote TAP_ADDED_MINE{TapNote::mine, TapNote::added};

// A note that is held from its start row to its end row, both included.
struct HoldNote
{
    int iStartRow = 0;
    int iEndRow = 0;
    int iTrack = 0;

    bool RowIsInRange(int iRow) const { return iStartRow <= iRow && iRow <= iEndRow; }
    // Ranges that only touch do overlap.
    bool RangeOverlaps(int iStart, int iEnd) const
    {
        return (iStart >= iStartRow || iEnd >= iStartRow) && (iStart <= iEndRow || iEnd <= iEndRow);
    }
    bool RangeInside(int iStart, int iEnd) const { return iStart <= iStartRow && iEndRow <= iEnd; }

    bool operator==(const HoldNote&) const = default;
};

enum NoteType : int
{
    NOTE_TYPE_NONE = -1, // "no second grid" when snapping
    NOTE_TYPE_4TH,
    NOTE_TYPE_8TH,
    NOTE_TYPE_12TH,
    NOTE_TYPE_16TH,
    NOTE_TYPE_24TH,
    NOTE_TYPE_32ND,
    NOTE_TYPE_48TH,
    NOTE_TYPE_64TH,
    NOTE_TYPE_192ND,
    NUM_NOTE_TYPES,
    NOTE_TYPE_INVALID, // off every named grid; measures and reads as a 192nd
};

inline int BeatToNoteRow(float fBeat)
{
    return static_cast<int>(fBeat * ROWS_PER_BEAT + 0.5f);
}

inline float NoteRowToBeat(int iRow)
{
    return static_cast<float>(iRow) * (1.0f / ROWS_PER_BEAT);
}

float NoteTypeToBeat(NoteType nt);
int NoteTypeToRows(NoteType nt);
CStdStr NoteTypeToString(NoteType nt);

// The coarsest grid, down to 64ths, that the row lies on; NOTE_TYPE_INVALID for none.
NoteType GetNoteType(int iRow);
NoteType BeatToNoteType(float fBeat);
bool IsNoteOfType(int iRow, NoteType nt);
