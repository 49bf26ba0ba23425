#pragma once

#include "notes/NoteTypes.h"

// The editor's two markers, in beats. What acts on a selection includes the rows of both.
struct Selection
{
    static constexpr float NOT_SET = -1;

    bool HasBegin() const { return fBegin != NOT_SET; }
    bool IsSet() const { return HasBegin() && fEnd != NOT_SET; }
    // Playing from beyond the last note leaves a selection that is set but has no length.
    bool HasLength() const { return IsSet() && GetFirstRow() < GetLastRow(); }
    int GetFirstRow() const { return BeatToNoteRow(fBegin); }
    int GetLastRow() const { return BeatToNoteRow(fEnd); }

    // Sets the first marker, then the second, then starts over. Marking the first beat again clears it.
    void Mark(float fBeat);
    // Selects what lies between two beats, given in either order; nothing when they are the same.
    void Span(float fBeat, float fOtherBeat);

    bool operator==(const Selection&) const = default;

    float fBegin = NOT_SET;
    float fEnd = NOT_SET;
};
