/*
 * Turns a chart written as words into NoteData and back, so that a test can state both its input
 * and its expected result as short strings. Both directions share the row:track form, and
 * Describe's fixed order makes equal charts give equal text.
 */
#include "support/ChartNotation.h"

#include "core/StringUtil.h"

#include <cstdio>
#include <stdexcept>

NoteData MakeChart(const std::string& sNotes, int iNumTracks)
{
    NoteData nd(iNumTracks);
    for (const CStdStr& sNote : SplitString(sNotes, " "))
    {
        int iRow = 0, iEndRow = 0, iTrack = 0;
        // sscanf returns how many fields it filled. "0:1" stops at the missing dash with 1 and
        // falls through to the tap pattern, which fills 2.
        if (std::sscanf(sNote.c_str(), "%d-%d:%d", &iRow, &iEndRow, &iTrack) == 3)
            nd.AddHoldNote({iRow, iEndRow, iTrack});
        else if (std::sscanf(sNote.c_str(), "%d:%d", &iRow, &iTrack) == 2)
            nd.SetTapNote(iTrack, iRow, TAP_TAP);
        else if (std::sscanf(sNote.c_str(), "M%d:%d", &iRow, &iTrack) == 2)
            nd.SetTapNote(iTrack, iRow, TAP_MINE);
        else if (std::sscanf(sNote.c_str(), "A%d:%d", &iRow, &iTrack) == 2)
            nd.SetTapNote(iTrack, iRow, TapNote{TapNote::attack});
        else
            throw std::invalid_argument("Not a note: " + sNote);
    }
    return nd;
}

std::string Describe(const NoteData& nd)
{
    // Indexed by tn.type, so the order must follow the values of that enum.
    constexpr const char* TYPE_MARKS[] = {"", "", "", "tail", "body", "M", "A"};

    std::vector<CStdStr> asNotes;
    for (int r = 0; r < nd.GetNumRows(); ++r)
    {
        for (int t = 0; t < nd.GetNumTracks(); ++t)
        {
            const TapNote tn = nd.GetTapNote(t, r);
            if (tn.type == TapNote::empty)
                continue;
            CStdStr sNote = FormatString("%s%s%d", tn.source == TapNote::added ? "+" : "", TYPE_MARKS[tn.type], r);
            if (tn.type == TapNote::hold_head)
                sNote += "-";
            // A head on row 48 has given "48-" so far, and the hold that starts there adds its
            // end, "96". A head without a hold stays "48-".
            for (const HoldNote& hn : nd.GetHoldNotes())
                if (hn.iTrack == t && hn.iStartRow == r)
                    sNote += std::to_string(hn.iEndRow);
            asNotes.push_back(sNote + FormatString(":%d", t));
        }
    }
    return JoinStrings(" ", asNotes);
}
