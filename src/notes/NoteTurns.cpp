/*
 * Moves notes to other tracks within a range of rows. GetTrackMapping builds a table in which
 * entry t names the source track whose notes land on t, and Turn reads through that table from an
 * untouched copy of the chart. SuperShuffle first applies the plain shuffle and then swaps single
 * cells at random, row by row. Both steps work on holds as body cells, which are joined again at
 * the end.
 */
#include "core/Assert.h"
#include "core/RandomGenerator.h"
#include "notes/NoteData.h"
#include "notes/NoteDataUtil.h"
#include "rules/GameState.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

using NoteDataUtil::TrackMapping;

namespace
{
// The identity, but beginning with these tracks.
TrackMapping MakeMapping(std::initializer_list<int> firstTracks = {})
{
    TrackMapping mapping;
    std::iota(mapping.begin(), mapping.end(), 0);
    std::ranges::copy(firstTracks, mapping.begin());
    return mapping;
}

TrackMapping GetLeftMapping(StepsType st)
{
    switch (st)
    {
    case STEPS_TYPE_DANCE_SINGLE:
    case STEPS_TYPE_DANCE_DOUBLE:
    // On a single pad, track 0 takes the notes of 2, 1 those of 0, 2 those of 3 and 3 those of 1.
    case STEPS_TYPE_DANCE_COUPLE: return MakeMapping({2, 0, 3, 1, 6, 4, 7, 5});
    case STEPS_TYPE_DANCE_SOLO: return MakeMapping({5, 4, 0, 3, 1, 2});
    default: return MakeMapping();
    }
}

TrackMapping GetStompMapping(StepsType st)
{
    switch (st)
    {
    case STEPS_TYPE_DANCE_SINGLE:
    case STEPS_TYPE_DANCE_COUPLE: return MakeMapping({3, 2, 1, 0, 7, 6, 5, 4});
    case STEPS_TYPE_DANCE_DOUBLE: return MakeMapping({1, 0, 3, 2, 5, 4, 7, 6});
    default: return MakeMapping();
    }
}

TrackMapping Invert(const TrackMapping& mapping)
{
    TrackMapping inverse;
    // Works because the mapping is a permutation: entry 0 holding 2 makes inverse entry 2 hold 0,
    // and no entry stays unset.
    for (int t = 0; t < MAX_NOTE_TRACKS; ++t)
        inverse[mapping[t]] = t;
    return inverse;
}

TrackMapping GetMirrorMapping(int iNumTracks)
{
    TrackMapping mapping = MakeMapping();
    std::reverse(mapping.begin(), mapping.begin() + iNumTracks);
    return mapping;
}

// Never the identity, where there is another order.
TrackMapping GetShuffleMapping(int iNumTracks)
{
    const TrackMapping identity = MakeMapping();
    TrackMapping mapping = identity;
    // An identity result is retried with the next seed. One track has no other order, so the loop
    // is skipped, or it would not end.
    for (unsigned uSeed = GAMESTATE->m_iStageSeed; iNumTracks > 1 && mapping == identity; ++uSeed)
        RandomGenerator(static_cast<int>(uSeed)).Shuffle(mapping.begin(), mapping.begin() + iNumTracks);
    return mapping;
}
} // namespace

TrackMapping NoteDataUtil::GetTrackMapping(StepsType st, TurnType tt, int iNumTracks)
{
    switch (tt)
    {
    case TurnType::Left: return GetLeftMapping(st);
    case TurnType::Right: return Invert(GetLeftMapping(st));
    case TurnType::Mirror: return GetMirrorMapping(iNumTracks);
    case TurnType::Shuffle:
    case TurnType::SuperShuffle: return GetShuffleMapping(iNumTracks);
    case TurnType::Stomp: return GetStompMapping(st);
    }
    FAIL_M("Unknown turn");
}

void NoteDataUtil::Turn(NoteData& nd, StepsType st, TurnType tt, float fStartBeat, float fEndBeat)
{
    const TrackMapping mapping = GetTrackMapping(st, tt, nd.GetNumTracks());
    const NoteData::RowRange rows = nd.GetRowRange(fStartBeat, fEndBeat);

    nd.ConvertHoldNotesTo4s();
    // Mirror shows the need for the copy: track 0 takes the notes of the last track, which must
    // then get the old notes of 0.
    const NoteData source = nd;
    for (int t = 0; t < nd.GetNumTracks(); ++t)
        for (int r = rows.iFirst; r <= rows.iLast; ++r)
            nd.SetTapNote(t, r, source.GetTapNote(mapping[t], r));
    if (tt == TurnType::SuperShuffle)
        SuperShuffleTaps(nd, rows.iFirst, rows.iLast);
    nd.Convert4sToHoldNotes();
}

void NoteDataUtil::SuperShuffleTaps(NoteData& nd, int iRowBegin, int iRowEnd)
{
    const int iNumTracks = nd.GetNumTracks();
    for (int r = iRowBegin; r <= iRowEnd; ++r)
    {
        if (nd.IsRowEmpty(r))
            continue;

        // The cell after a hold's last body is its end: a note moved there would be lost.
        const auto isHeld = [&](int t)
        { return nd.GetTapNote(t, r).type == TapNote::hold || nd.GetTapNote(t, r - 1).type == TapNote::hold; };
        for (int t = 0; t < iNumTracks; ++t)
        {
            if (isHeld(t))
                continue;
            // The search ends because t itself is not held and can be drawn, which leaves the note
            // where it is.
            int iOther = std::rand() % iNumTracks;
            while (isHeld(iOther))
                iOther = std::rand() % iNumTracks;
            nd.SwapTapNotes(t, r, iOther, r);
        }
    }
}
