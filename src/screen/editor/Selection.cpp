/*
 * Sets and orders the two markers: marking beat 8, then 4, selects 4 to 8.
 */
#include "screen/editor/Selection.h"

#include <algorithm>

void Selection::Mark(float fBeat)
{
    if (HasBegin() && !IsSet())
        Span(fBegin, fBeat);
    else
        *this = {fBeat, NOT_SET};
}

void Selection::Span(float fBeat, float fOtherBeat)
{
    // Rows are compared, since unequal beats can share one.
    if (BeatToNoteRow(fBeat) == BeatToNoteRow(fOtherBeat))
        *this = {};
    else
        *this = {std::min(fBeat, fOtherBeat), std::max(fBeat, fOtherBeat)};
}
