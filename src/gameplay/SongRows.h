#pragma once

#include "notes/NoteTypes.h"

#include <algorithm>

// Rows for a song position. An absurd tempo or offset can put that anywhere, so these stop short of overflowing.

inline float LimitToChartBeats(float fBeat)
{
    return fBeat > -MAX_CHART_BEAT ? std::min(fBeat, MAX_CHART_BEAT) : -MAX_CHART_BEAT;
}

inline int GetNearestRow(float fBeat)
{
    return BeatToNoteRow(LimitToChartBeats(fBeat));
}

// The last row that the position has reached.
inline int GetReachedRow(float fBeat)
{
    return static_cast<int>(LimitToChartBeats(fBeat) * ROWS_PER_BEAT);
}
