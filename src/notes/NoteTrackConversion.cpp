/*
 * Rebuilds a chart for another number of tracks, or thins rows that one pair of legs cannot span.
 * The three conversions share one path: BeginConversion copies the source with holds as body cells
 * and empties the output, a loop writes cells row by row, and Convert4sToHoldNotes joins the
 * bodies into holds at the end. Rows are taken in ascending order, because the window offset and
 * the last uses carry over from row to row.
 */
#include "notes/NoteData.h"
#include "notes/NoteDataUtil.h"

#include <algorithm>

namespace
{
constexpr int ROWS_BETWEEN_SLIDES = 16 * ROWS_PER_BEAT;

// The panels of two pads that one pair of legs can span, with track 0 as the lowest bit.
constexpr NoteData::TrackSet REACHABLE_IN_DOUBLE[] = {0b00001111, 0b00011110, 0b01111000, 0b11110000};

// Gives the source with its holds as bodies, and makes out an empty chart with the source's attacks.
NoteData BeginConversion(const NoteData& in, NoteData& out, int iNewNumTracks)
{
    NoteData source;
    source.To4s(in);
    out = NoteData(iNewNumTracks);
    out.GetAttackMap() = source.GetAttackMap();
    return source;
}

bool IsHoldBody(const NoteData& nd, int iTrack, int iRow)
{
    return nd.GetTapNote(iTrack, iRow).type == TapNote::hold;
}

// Whether some track has a hold body on both rows.
bool IsHeldOnRows(const NoteData& nd, int iRow, int iOtherRow)
{
    for (int t = 0; t < nd.GetNumTracks(); ++t)
        if (IsHoldBody(nd, t, iRow) && IsHoldBody(nd, t, iOtherRow))
            return true;
    return false;
}

// What was last put on a track of the narrower chart.
struct LastUse
{
    int iRow = -9999;
    int iSourceTrack = -1;

    bool Crowds(int iOtherTrack, int iOtherRow) const
    {
        // Notes from one source track do not crowd each other, so the successive bodies of a hold
        // stay on one track.
        return iSourceTrack != iOtherTrack && iOtherRow - iRow < ROWS_PER_BEAT;
    }
};
} // namespace

void NoteDataUtil::LoadTransformedSlidingWindow(const NoteData& in, NoteData& out, int iNewNumTracks)
{
    if (in.GetNumTracks() > iNewNumTracks)
        return LoadTransformedReduceTracks(in, out, iNewNumTracks);

    const NoteData source = BeginConversion(in, out, iNewNumTracks);
    const int iMaxOffset = iNewNumTracks - source.GetNumTracks();
    const int iLastRow = source.GetLastRow();
    int iOffset = 0;
    int iDirection = 1;
    for (int r = 0; r <= iLastRow; ++r)
    {
        for (int t = 0; t < source.GetNumTracks(); ++t)
            out.SetTapNote(iOffset + t, r, source.GetTapNote(t, r));

        // A hold that crosses the boundary puts the slide off until the next one, 768 rows later;
        // otherwise its bodies would land on two tracks. From 4 to 8 tracks the offset runs 0, 1,
        // 2, 3, 4, 3 and so on.
        if ((r + 1) % ROWS_BETWEEN_SLIDES != 0 || IsHeldOnRows(source, r, r + 1))
            continue;
        iOffset = std::clamp(iOffset + iDirection, 0, iMaxOffset);
        if (iOffset == 0 || iOffset == iMaxOffset)
            iDirection = -iDirection;
    }
    out.Convert4sToHoldNotes();
}

void NoteDataUtil::LoadTransformedReduceTracks(const NoteData& in, NoteData& out, int iNewNumTracks)
{
    const NoteData source = BeginConversion(in, out, iNewNumTracks);
    std::vector<LastUse> lastUses(iNewNumTracks);
    std::vector<int> viDestination(source.GetNumTracks());
    for (int t = 0; t < source.GetNumTracks(); ++t)
        viDestination[t] = t % iNewNumTracks;

    for (int r = 0; r < source.GetNumRows(); ++r)
    {
        for (int t = 0; t < source.GetNumTracks(); ++t)
        {
            const TapNote tn = source.GetTapNote(t, r);
            if (tn.type == TapNote::empty)
                continue;

            // A reference, so a move to the least recently used track also applies to later notes
            // of this source track. From 8 to 4 tracks, 0 and 4 both start on 0: a tap on 0 at row
            // 0 and one on 4 at row 24 send track 4 to track 1.
            int& iDest = viDestination[t];
            if (lastUses[iDest].Crowds(t, r))
                for (int iCandidate = 0; iCandidate < iNewNumTracks; ++iCandidate)
                    if (lastUses[iCandidate].iRow < lastUses[iDest].iRow)
                        iDest = iCandidate;
            // If even that track was used less than a beat ago by another source track, the note
            // is dropped.
            if (lastUses[iDest].Crowds(t, r))
                continue;

            out.SetTapNote(iDest, r, tn);
            lastUses[iDest] = {r, t};
        }
    }
    out.Convert4sToHoldNotes();
}

void NoteDataUtil::LoadTransformedLights(const NoteData& in, NoteData& out, int iNewNumTracks)
{
    const NoteData source = BeginConversion(in, out, iNewNumTracks);
    out.GetAttackMap().clear();
    for (int r = 0; r < source.GetNumRows(); ++r)
    {
        if (source.IsRowEmpty(r))
            continue;
        const TapNote tn = IsHeldOnRows(source, r, r) ? TAP_HOLD_BODY : TAP_TAP;
        for (int t = 0; t < iNewNumTracks; ++t)
            out.SetTapNote(t, r, tn);
    }
    out.Convert4sToHoldNotes();
}

void NoteDataUtil::FixImpossibleRows(NoteData& inout, StepsType st)
{
    if (st != STEPS_TYPE_DANCE_DOUBLE)
        return;
    for (int r = 0; r < inout.GetNumRows(); ++r)
    {
        if (inout.GetNumTapNonEmptyTracks(r) < 2)
            continue;
        const NoteData::TrackSet tracks = inout.GetNonEmptyTracks(r);
        // Tracks 3 and 4 fit within 0b00011110 and stay; 0 and 5 fit no span, so one note is left.
        if (std::ranges::none_of(REACHABLE_IN_DOUBLE, [&](auto reach) { return (tracks & ~reach).none(); }))
            inout.EliminateAllButOneTap(r);
    }
}
