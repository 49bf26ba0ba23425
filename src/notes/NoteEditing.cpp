/*
 * Rearranges a chart in place, either across its tracks or along its length. The edits across
 * tracks are small functions on one row, which EditEachRow runs on the rows that hold something.
 * As a hold spans many rows, most of them run between two conversions, one that turns holds into
 * cells and one that rebuilds them afterwards. The edits along the length work on row numbers:
 * reversing and scaling take holds whole from the hold list, while snapping moves their heads and
 * tails as cells.
 */
#include "core/Assert.h"
#include "core/MathUtil.h"
#include "notes/NoteData.h"
#include "notes/NoteDataUtil.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace
{
// The cells of one row, in track order.
using Row = std::span<TapNote>;

void EditEachRow(NoteData& nd, auto edit)
{
    // One buffer serves all rows, so an edit must not keep the span it is given.
    std::vector<TapNote> cells(nd.GetNumTracks());
    const int iLastRow = nd.GetLastRow();
    for (int r = 0; r <= iLastRow; ++r)
    {
        // An edit never sees an empty row, and so cannot put notes on one.
        if (nd.IsRowEmpty(r))
            continue;
        for (int t = 0; t < nd.GetNumTracks(); ++t)
            cells[t] = nd.GetTapNote(t, r);
        edit(Row(cells));
        for (int t = 0; t < nd.GetNumTracks(); ++t)
            nd.SetTapNote(t, r, cells[t]);
    }
}

// With a cell on each row it covers, a hold follows the edit row by row. The edit therefore has to
// treat a track alike on every row, whatever else the row holds, for the hold to stay in one
// piece.
void EditRowsWithHoldBodies(NoteData& nd, auto edit)
{
    nd.ConvertHoldNotesTo4s();
    EditEachRow(nd, edit);
    nd.Convert4sToHoldNotes();
}

// For edits whose result depends on what else is in the row. Only the two ends of a hold take up
// cells, so the rows between them are edited as if it were not there.
void EditRowsWithHeadsAndTails(NoteData& nd, auto edit)
{
    nd.ConvertHoldNotesTo2sAnd3s();
    EditEachRow(nd, edit);
    nd.Convert2sAnd3sToHoldNotes();
}

// The middle track of an odd number belongs to neither half.
Row LeftHalf(Row row)
{
    return row.first(row.size() / 2);
}

// With 5 tracks, 5 / 2 = 2 gives tracks 0 and 1 to the left half and 3 and 4 to the right.
Row RightHalf(Row row)
{
    return row.last(row.size() / 2);
}

float GetSnapGridBeats(NoteType nt)
{
    ASSERT(nt >= NOTE_TYPE_4TH && nt <= NOTE_TYPE_64TH);
    return NoteTypeToBeat(nt);
}

// What a cell holds after a note has been snapped onto it.
TapNote Land(TapNote moved, TapNote there)
{
    const auto isHoldEnd = [](TapNote tn) { return tn.type == TapNote::hold_head || tn.type == TapNote::hold_tail; };
    if (!isHoldEnd(there))
        return moved;
    // A tap gives way, as replacing a head or tail would leave the hold's other end without a
    // partner.
    if (moved.type == TapNote::tap)
        return there;
    // A head and a tail that meet on one row cancel out, so a hold shorter than the grid vanishes.
    // Taking out one of each keeps heads and tails alternating along the track.
    return isHoldEnd(moved) && moved.type != there.type ? TAP_EMPTY : moved;
}
} // namespace

void NoteDataUtil::Backwards(NoteData& nd)
{
    // Holds are turned round whole: as bodies, which stop one row short, they would land off the grid.
    const int iLastRow = nd.GetLastRow();
    // A copy, since the chart's own list is emptied next. The holds must be gone before the swap,
    // which would otherwise carry their head cells to the wrong end.
    const std::vector<HoldNote> holds = nd.GetHoldNotes();
    while (nd.GetNumHoldNotes() > 0)
        nd.RemoveHoldNote(nd.GetNumHoldNotes() - 1);

    // Going up to the middle row swaps each pair once. With a last row of 5, the pairs are 0-5,
    // 1-4 and 2-3.
    for (int t = 0; t < nd.GetNumTracks(); ++t)
        for (int r = 0; r <= iLastRow / 2; ++r)
            nd.SwapTapNotes(t, r, t, iLastRow - r);
    // Start and end trade places: with a last row of 192, a hold from 48 to 96 becomes one from 96
    // to 144.
    for (const HoldNote& hn : holds)
        nd.AddHoldNote({iLastRow - hn.iEndRow, iLastRow - hn.iStartRow, hn.iTrack});
}

// Each half keeps its inner order: A B C D becomes C D A B.
void NoteDataUtil::SwapSides(NoteData& nd)
{
    EditRowsWithHoldBodies(nd, [](Row row) { std::ranges::swap_ranges(LeftHalf(row), RightHalf(row)); });
}

// A B C D becomes A B B A; what the right half held is lost.
void NoteDataUtil::MirrorLeftToRight(NoteData& nd)
{
    EditRowsWithHoldBodies(nd, [](Row row) { std::ranges::reverse_copy(LeftHalf(row), RightHalf(row).begin()); });
}

void NoteDataUtil::MirrorRightToLeft(NoteData& nd)
{
    EditRowsWithHoldBodies(nd, [](Row row) { std::ranges::reverse_copy(RightHalf(row), row.begin()); });
}

void NoteDataUtil::ClearLeft(NoteData& nd)
{
    EditRowsWithHoldBodies(nd, [](Row row) { std::ranges::fill(LeftHalf(row), TAP_EMPTY); });
}

void NoteDataUtil::ClearRight(NoteData& nd)
{
    EditRowsWithHoldBodies(nd, [](Row row) { std::ranges::fill(RightHalf(row), TAP_EMPTY); });
}

void NoteDataUtil::CollapseToOne(NoteData& nd)
{
    // The rightmost note of the row wins, over one already in the first track too.
    const auto collapse = [](Row row)
    {
        for (TapNote& tn : row.subspan(1))
            if (tn.type != TapNote::empty)
                row[0] = std::exchange(tn, TAP_EMPTY);
    };
    EditRowsWithHeadsAndTails(nd, collapse);
}

void NoteDataUtil::CollapseLeft(NoteData& nd)
{
    // The partition is stable, so notes keep their order from left to right: empty, tap, empty,
    // mine becomes tap, mine, empty, empty.
    const auto isNote = [](TapNote tn) { return tn.type != TapNote::empty; };
    EditRowsWithHeadsAndTails(nd, [&](Row row) { std::ranges::stable_partition(row, isNote); });
}

void NoteDataUtil::ShiftLeft(NoteData& nd)
{
    // The first track wraps round to become the last.
    EditRowsWithHoldBodies(nd, [](Row row) { std::ranges::rotate(row, row.begin() + 1); });
}

void NoteDataUtil::ShiftRight(NoteData& nd)
{
    EditRowsWithHoldBodies(nd, [](Row row) { std::ranges::rotate(row, row.end() - 1); });
}

void NoteDataUtil::SnapToNearestNoteType(NoteData& nd, NoteType nt1, NoteType nt2, float fBeginBeat, float fEndBeat)
{
    const float fGrid1 = GetSnapGridBeats(nt1);
    const float fGrid2 = nt2 == NOTE_TYPE_NONE ? fGrid1 : GetSnapGridBeats(nt2);

    nd.ConvertHoldNotesTo2sAnd3s();
    // Just the cells within the range move. A hold that crosses its edge has one end snapped and
    // the other left in place.
    const NoteData::RowRange rows = nd.GetRowRange(fBeginBeat, fEndBeat);
    for (int r = rows.iFirst; r <= rows.iLast; ++r)
    {
        const float fBeat = static_cast<float>(r) / ROWS_PER_BEAT;
        const float fSnap1 = Quantize(fBeat, fGrid1);
        const float fSnap2 = Quantize(fBeat, fGrid2);
        // The nearer grid point wins, and the second grid on a tie. With 8ths and 12ths, beat 0.4
        // is 0.1 from 0.5 but 0.07 from 0.33, and goes to the latter.
        const int iTarget = BeatToNoteRow(std::abs(fSnap2 - fBeat) <= std::abs(fSnap1 - fBeat) ? fSnap2 : fSnap1);
        if (iTarget == r)
            continue;

        for (int t = 0; t < nd.GetNumTracks(); ++t)
        {
            const TapNote tn = nd.GetTapNote(t, r);
            if (tn.type == TapNote::empty)
                continue;
            nd.SetTapNote(t, r, TAP_EMPTY);
            nd.SetTapNote(t, iTarget, Land(tn, nd.GetTapNote(t, iTarget)));
        }
    }
    nd.Convert2sAnd3sToHoldNotes();
}

void NoteDataUtil::ScaleRegion(NoteData& nd, float fScale, float fStartBeat, float fEndBeat)
{
    ASSERT(fScale > 0);
    ASSERT(fStartBeat < fEndBeat);
    ASSERT(fStartBeat >= 0);

    const int iStartRow = BeatToNoteRow(fStartBeat);
    const int iEndRow = BeatToNoteRow(fEndBeat);
    // Maps an old row to its new one. With a region from row 100 to 200 and a scale of 2, row 150
    // becomes 150 - 50 + 100 = 200, and row 250, past the region, moves on by the growth to 350.
    const auto scaled = [&](int iRow)
    {
        if (iRow < iStartRow)
            return iRow;
        const int iRowsInside = std::min(iRow, iEndRow) - iStartRow;
        return iRow - iRowsInside + static_cast<int>(static_cast<float>(iRowsInside) * fScale);
    };

    NoteData result;
    result.Config(nd);
    result.GetAttackMap() = nd.GetAttackMap();
    for (int t = 0; t < nd.GetNumTracks(); ++t)
    {
        for (int r = 0; r < nd.GetNumRows(); ++r)
        {
            const TapNote tn = nd.GetTapNote(t, r);
            // Heads are left to AddHoldNote below. When shrinking brings two notes of a track onto
            // one row, the later one is written last and stays.
            if (tn.type != TapNote::empty && tn.type != TapNote::hold_head)
                result.SetTapNote(t, scaled(r), tn);
        }
    }
    for (const HoldNote& hn : nd.GetHoldNotes())
    {
        const int iStart = scaled(hn.iStartRow);
        // Shrinking can bring both ends onto one row; the end is then put one row after the start.
        result.AddHoldNote({iStart, std::max(scaled(hn.iEndRow), iStart + 1), hn.iTrack});
    }
    nd = std::move(result);
}

void NoteDataUtil::Scale(NoteData& nd, float fScale)
{
    ScaleRegion(nd, fScale, 0, MAX_CHART_BEAT);
}

void NoteDataUtil::ShiftRows(NoteData& nd, float fStartBeat, float fBeatsToShift)
{
    const int iStartRow = BeatToNoteRow(fStartBeat);
    // Shifting by -1 from beat 4 takes the notes from beat 5 on and pastes them at 4, dropping
    // those between. Shifting by 2 pastes at beat 6 and leaves two beats empty.
    const int iTakeFrom = iStartRow + BeatToNoteRow(std::max(-fBeatsToShift, 0.0f));
    const int iPasteAt = iStartRow + BeatToNoteRow(std::max(fBeatsToShift, 0.0f));
    const int iLastRow = nd.GetLastRow();

    NoteData rest;
    rest.Config(nd);
    // The notes go by way of a second chart, because the rows they leave and the rows they reach
    // can overlap.
    rest.CopyRange(nd, iTakeFrom, iLastRow);
    nd.ClearRange(iStartRow, iLastRow);
    nd.CopyRange(rest, 0, rest.GetLastRow(), iPasteAt);
}

void NoteDataUtil::ConvertAdditionsToRegular(NoteData& nd)
{
    const auto markAuthored = [](Row row)
    {
        for (TapNote& tn : row)
            tn.source = TapNote::authored;
    };
    EditEachRow(nd, markAuthored);
}
