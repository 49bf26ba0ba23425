/*
 * Changes a range of a chart in place, as player options or a song's attacks ask.
 * TransformNoteData applies the enabled transforms in table order and then the turns; attacks are
 * parsed into options and take the same path. A transform first turns its beats into rows. Some
 * then spread holds into body cells, so that a running hold counts as an obstacle, and join them
 * again before they return; others ask for the held tracks instead. Inserted taps and mines are
 * marked as added.
 */
#include "core/Assert.h"
#include "core/MathUtil.h"
#include "notes/NoteData.h"
#include "notes/NoteDataUtil.h"
#include "rules/PlayerOptions.h"
#include "song/Song.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

using RowRange = NoteData::RowRange;

namespace
{
constexpr int HALF_BEAT = ROWS_PER_BEAT / 2;

// Up to the chart's last note. With a grid, the start is first snapped to it.
RowRange GetNoteRows(const NoteData& nd, float fStartBeat, float fEndBeat, float fGridBeats = 0)
{
    const int iFirst = BeatToNoteRow(fGridBeats > 0 ? Quantize(std::max(fStartBeat, 0.0f), fGridBeats) : fStartBeat);
    // If the range starts after the last note, iLast comes out below iFirst and the callers' loops
    // do nothing.
    return {std::max(iFirst, 0), std::min(nd.GetLastRow(), nd.GetRowRange(fStartBeat, fEndBeat).iLast)};
}

void RemoveHoldsIf(NoteData& nd, TapNote replacement, auto shouldGo)
{
    // Runs backwards, so a removal does not shift the indices still to be visited. The hold is
    // copied first because its track and row are needed once it is gone.
    for (int i = nd.GetNumHoldNotes() - 1; i >= 0; --i)
    {
        const HoldNote hn = nd.GetHoldNote(i);
        if (!shouldGo(hn))
            continue;
        nd.RemoveHoldNote(i);
        nd.SetTapNote(hn.iTrack, hn.iStartRow, replacement);
    }
}

void ReplaceInRow(NoteData& nd, int iRow, TapNote::Type type, TapNote replacement)
{
    for (int t = 0; t < nd.GetNumTracks(); ++t)
        if (nd.GetTapNote(t, iRow).type == type)
            nd.SetTapNote(t, iRow, replacement);
}

bool HasLoneStep(const NoteData& nd, int iRow)
{
    return nd.GetNumTapNonEmptyTracks(iRow) == 1 && nd.IsThereATapOrHoldHeadAtRow(iRow);
}

// A track that lies comfortably between, or next to, those of the notes before and after.
int ChooseTrackBetween(int iBefore, int iAfter, int iNumTracks, bool bSkippy)
{
    if (bSkippy && iBefore != iAfter && iBefore != -1)
        return iBefore;
    const auto [iLow, iHigh] = std::minmax(iBefore, iAfter);
    // With 4 tracks, 0 and 3 give 1, 1 and 2 give 0, and 0 and 1 give 2. A missing earlier note
    // comes in as -1, so -1 and 3 give 0.
    if (iHigh - iLow >= 2)
        return iLow + 1;
    if (iLow >= 1)
        return iLow - 1;
    return iHigh + 1 < iNumTracks ? iHigh + 1 : 0;
}

// Varies with the beat, but is the same every time the chart is played.
int ChooseJumpPartner(const NoteData& nd, int iTrack, int iRow)
{
    constexpr int REACH = 2;
    const int iLastTrack = nd.GetNumTracks() - 1;
    // The step is the beat modulo 5, less 2. Wide asks on every second beat, so beats 0, 2, 4, 6
    // and 8 give -2, 0, 2, -1 and 1.
    const int iStep = RoundToInt(NoteRowToBeat(iRow)) % (2 * REACH + 1) - REACH;

    int iPartner = std::clamp(iTrack + iStep, 0, iLastTrack);
    if (iPartner == iTrack)
        iPartner = iTrack < iLastTrack ? iTrack + 1 : std::max(iTrack - 1, 0);
    if (nd.GetTapNote(iPartner, iRow).type != TapNote::empty)
        iPartner = (iPartner + 1) % nd.GetNumTracks();
    return iPartner;
}

void TurnEverySixthOrSeventhRowToMines(NoteData& nd, RowRange rows)
{
    // Empty rows are not counted, so the 6th, 13th and 19th filled rows are hit. A hit row without
    // taps keeps its notes but still restarts the count.
    int iSpacing = 6;
    int iCount = 0;
    for (int r = rows.iFirst; r <= rows.iLast; ++r)
    {
        if (nd.IsRowEmpty(r) || ++iCount < iSpacing)
            continue;
        ReplaceInRow(nd, r, TapNote::tap, TAP_ADDED_MINE);
        iCount = 0;
        iSpacing = iSpacing == 6 ? 7 : 6;
    }
}

void AddMinesAfterHolds(NoteData& nd, RowRange rows)
{
    for (const HoldNote& hn : nd.GetHoldNotes())
    {
        // A hold that ends at row 96 gets its mine at row 120, if rows 97 to 143 of its track are
        // empty. The taps in the mine's row become mines too.
        const int iMineRow = hn.iEndRow + HALF_BEAT;
        if (iMineRow < rows.iFirst || iMineRow > rows.iLast ||
            !nd.IsRangeEmpty(hn.iTrack, hn.iEndRow + 1, iMineRow + HALF_BEAT - 1))
            continue;
        nd.SetTapNote(hn.iTrack, iMineRow, TAP_ADDED_MINE);
        ReplaceInRow(nd, iMineRow, TapNote::tap, TAP_ADDED_MINE);
    }
}

bool HasOtherTapsNearby(const NoteData& nd, int iRow)
{
    // Covers 23 rows to either side, so a tap exactly half a beat away does not count.
    for (int r = iRow - HALF_BEAT + 1; r < iRow + HALF_BEAT; ++r)
        if (r != iRow && nd.IsThereATapAtRow(r))
            return true;
    return false;
}

// Where a hold that starts on this tap would end: once iPanels more panels have been pressed.
std::optional<int> FindHoldEnd(const NoteData& nd, int iTrack, int iRow, int iLastRow, int iPanels)
{
    int iEnd = iRow + 1;
    for (; iEnd <= iLastRow; ++iEnd)
    {
        if (nd.IsRowEmpty(iEnd))
            continue;
        if (nd.GetTapNote(iTrack, iEnd).type != TapNote::empty)
            return std::nullopt;
        // Each filled row uses up as many panels as are down there, held ones included. With a
        // budget of 1, a lone tap on another track ends the hold on its row, while a jump
        // overshoots the budget and no hold is made.
        iPanels -= static_cast<int>((nd.GetHeldTracks(iEnd) | nd.GetNonEmptyTracks(iEnd)).count());
        if (iPanels < 0)
            return std::nullopt;
        if (iPanels == 0)
            break;
    }
    // There may be no row to search, as after the chart's last note; the hold then gets one beat.
    return iEnd == iRow + 1 ? iRow + ROWS_PER_BEAT : iEnd;
}

int CountPressedPanels(const NoteData& nd, int iRow)
{
    NoteData::TrackSet pressed = nd.GetHeldTracks(iRow);
    for (int t = 0; t < nd.GetNumTracks(); ++t)
        if (nd.GetTapNote(t, iRow).IsTapOrHoldHead())
            pressed.set(t);
    return static_cast<int>(pressed.count());
}

using RangeTransform = void (*)(NoteData&, float, float);

// Drops the steps type, which Stomp alone needs, so that the range transforms fit the table's
// signature.
template <RangeTransform transform>
void ForAnyStepsType(NoteData& nd, StepsType, float fStartBeat, float fEndBeat)
{
    transform(nd, fStartBeat, fEndBeat);
}

// In the order they are applied: notes are removed before others are added, and holds are made last.
constexpr struct
{
    Transform option;
    void (*apply)(NoteData&, StepsType, float, float);
} TRANSFORMS[] = {
    {TRANSFORM_LITTLE, ForAnyStepsType<NoteDataUtil::Little>},
    {TRANSFORM_NOHOLDS, ForAnyStepsType<NoteDataUtil::RemoveHoldNotes>},
    {TRANSFORM_NOMINES, ForAnyStepsType<NoteDataUtil::RemoveMines>},
    {TRANSFORM_NOJUMPS, ForAnyStepsType<NoteDataUtil::NoJumps>},
    {TRANSFORM_NOHANDS, ForAnyStepsType<NoteDataUtil::NoHands>},
    {TRANSFORM_NOQUADS, ForAnyStepsType<NoteDataUtil::NoQuads>},
    {TRANSFORM_BIG, ForAnyStepsType<NoteDataUtil::Big>},
    {TRANSFORM_QUICK, ForAnyStepsType<NoteDataUtil::Quick>},
    {TRANSFORM_BMRIZE, ForAnyStepsType<NoteDataUtil::BMRize>},
    {TRANSFORM_SKIPPY, ForAnyStepsType<NoteDataUtil::Skippy>},
    {TRANSFORM_MINES, ForAnyStepsType<NoteDataUtil::AddMines>},
    {TRANSFORM_ECHO, ForAnyStepsType<NoteDataUtil::Echo>},
    {TRANSFORM_WIDE, ForAnyStepsType<NoteDataUtil::Wide>},
    {TRANSFORM_STOMP, NoteDataUtil::Stomp},
    {TRANSFORM_PLANTED, ForAnyStepsType<NoteDataUtil::Planted>},
    {TRANSFORM_FLOORED, ForAnyStepsType<NoteDataUtil::Floored>},
    {TRANSFORM_TWISTER, ForAnyStepsType<NoteDataUtil::Twister>},
};
static_assert(std::size(TRANSFORMS) == NUM_TRANSFORMS);

constexpr std::pair<Turn, NoteDataUtil::TurnType> TURNS[] = {
    {TURN_MIRROR, NoteDataUtil::TurnType::Mirror},
    {TURN_LEFT, NoteDataUtil::TurnType::Left},
    {TURN_RIGHT, NoteDataUtil::TurnType::Right},
    {TURN_SHUFFLE, NoteDataUtil::TurnType::Shuffle},
    {TURN_SUPER_SHUFFLE, NoteDataUtil::TurnType::SuperShuffle},
};
} // namespace

void NoteDataUtil::TransformNoteData(NoteData& nd, const PlayerOptions& po, StepsType st, float fStartBeat,
                                     float fEndBeat)
{
    for (const auto& [option, apply] : TRANSFORMS)
        if (po.m_bTransforms[option])
            apply(nd, st, fStartBeat, fEndBeat);
    // Turns come last and so move the inserted notes too. With several on, each works on the
    // result of the one before; Left and Right undo each other.
    for (const auto& [option, type] : TURNS)
        if (po.m_bTurns[option])
            Turn(nd, st, type, fStartBeat, fEndBeat);
}

void NoteDataUtil::TransformNoteDataFromAttacks(NoteData& nd, const std::vector<Attack>& attacks, StepsType st,
                                                const Song* pSong)
{
    for (const Attack& attack : attacks)
    {
        // Options start afresh for each attack, so modifiers do not carry over, though a later
        // attack works on notes that earlier ones changed.
        PlayerOptions po;
        po.FromString(attack.sModifiers);
        if (!po.ContainsTransformOrTurn())
            continue;
        float fStartBeat = 0, fEndBeat = 0;
        attack.GetAttackBeats(pSong, PLAYER_INVALID, fStartBeat, fEndBeat);
        TransformNoteData(nd, po, st, std::min(fStartBeat, MAX_CHART_BEAT), std::min(fEndBeat, MAX_CHART_BEAT));
    }
}

void NoteDataUtil::RemoveHoldNotes(NoteData& nd, float fStartBeat, float fEndBeat)
{
    const RowRange rows = nd.GetRowRange(fStartBeat, fEndBeat);
    // Overlap is enough: a hold that begins before the range is cut to a tap as well.
    RemoveHoldsIf(nd, TAP_TAP, [&](const HoldNote& hn) { return hn.RangeOverlaps(rows.iFirst, rows.iLast); });
}

void NoteDataUtil::RemoveMines(NoteData& nd, float fStartBeat, float fEndBeat)
{
    const RowRange rows = nd.GetRowRange(fStartBeat, fEndBeat);
    for (int r = rows.iFirst; r <= rows.iLast; ++r)
        ReplaceInRow(nd, r, TapNote::mine, TAP_EMPTY);
}

void NoteDataUtil::Little(NoteData& nd, float fStartBeat, float fEndBeat)
{
    const RowRange rows = nd.GetRowRange(fStartBeat, fEndBeat);
    const auto isRemoved = [&](int r) { return r >= rows.iFirst && r <= rows.iLast && r % ROWS_PER_BEAT != 0; };

    // A hold is judged by its start row alone, so this step leaves one that starts on a beat even
    // if it ends off the beat.
    RemoveHoldsIf(nd, TAP_EMPTY, [&](const HoldNote& hn) { return isRemoved(hn.iStartRow); });
    for (int t = 0; t < nd.GetNumTracks(); ++t)
        for (int r = rows.iFirst; r <= rows.iLast; ++r)
            if (isRemoved(r))
                nd.SetTapNote(t, r, TAP_EMPTY);
}

void NoteDataUtil::InsertIntelligentTaps(NoteData& nd, float fWindowSizeBeats, float fInsertOffsetBeats,
                                         float fWindowStrideBeats, bool bSkippy, float fStartBeat, float fEndBeat)
{
    ASSERT(fInsertOffsetBeats <= fWindowSizeBeats);
    ASSERT(fWindowSizeBeats <= fWindowStrideBeats);

    // With holds as bodies, a hold that runs through the window leaves no empty rows, so nothing
    // is inserted beside it.
    nd.ConvertHoldNotesTo4s();
    const RowRange rows = GetNoteRows(nd, fStartBeat, fEndBeat, fWindowStrideBeats);
    for (int iStart = rows.iFirst; iStart < rows.iLast; iStart += BeatToNoteRow(fWindowStrideBeats))
    {
        const int iEnd = iStart + BeatToNoteRow(fWindowSizeBeats);
        // Skippy accepts any start row, even an empty one. For Big, lone taps at rows 0 and 48
        // with nothing between them get a new one at row 24.
        if (!(bSkippy || HasLoneStep(nd, iStart)) || !HasLoneStep(nd, iEnd) || !nd.AreRowsEmpty(iStart + 1, iEnd - 1))
            continue;
        const int iTrack = ChooseTrackBetween(nd.GetFirstNonEmptyTrack(iStart), nd.GetFirstNonEmptyTrack(iEnd),
                                              nd.GetNumTracks(), bSkippy);
        nd.SetTapNote(iTrack, iStart + BeatToNoteRow(fInsertOffsetBeats), TAP_ADDED_TAP);
    }
    nd.Convert4sToHoldNotes();
}

void NoteDataUtil::Big(NoteData& nd, float fStartBeat, float fEndBeat)
{
    InsertIntelligentTaps(nd, 1, 0.5f, 1, false, fStartBeat, fEndBeat);
}

void NoteDataUtil::Quick(NoteData& nd, float fStartBeat, float fEndBeat)
{
    InsertIntelligentTaps(nd, 0.5f, 0.25f, 1, false, fStartBeat, fEndBeat);
}

void NoteDataUtil::BMRize(NoteData& nd, float fStartBeat, float fEndBeat)
{
    // Big has to come first: it fills row 24 between taps at 0 and 48, and Quick then finds its
    // half-beat window from 0 to 24 and adds row 12.
    Big(nd, fStartBeat, fEndBeat);
    Quick(nd, fStartBeat, fEndBeat);
}

void NoteDataUtil::Skippy(NoteData& nd, float fStartBeat, float fEndBeat)
{
    InsertIntelligentTaps(nd, 1, 0.75f, 1, true, fStartBeat, fEndBeat);
}

void NoteDataUtil::Wide(NoteData& nd, float fStartBeat, float fEndBeat)
{
    constexpr int STRIDE_BEATS = 2;

    nd.ConvertHoldNotesTo4s();
    const RowRange rows = GetNoteRows(nd, fStartBeat, fEndBeat, STRIDE_BEATS);
    for (int r = rows.iFirst; r < rows.iLast; r += STRIDE_BEATS * ROWS_PER_BEAT)
    {
        const int iTrack = nd.GetFirstTrackWithTap(r);
        // At row 96, rows 73 to 95 and 97 to 118 must be empty, of hold bodies too.
        if (iTrack != -1 && HasLoneStep(nd, r) && nd.AreRowsEmpty(r - HALF_BEAT + 1, r - 1) &&
            nd.AreRowsEmpty(r + 1, r + HALF_BEAT - 2))
            nd.SetTapNote(ChooseJumpPartner(nd, iTrack, r), r, TAP_ADDED_TAP);
    }
    nd.Convert4sToHoldNotes();
}

void NoteDataUtil::AddMines(NoteData& nd, float fStartBeat, float fEndBeat)
{
    const RowRange rows = GetNoteRows(nd, fStartBeat, fEndBeat);
    // The counting pass comes first; mines placed after holds would otherwise count as filled rows
    // and shift the spacing.
    TurnEverySixthOrSeventhRowToMines(nd, rows);
    AddMinesAfterHolds(nd, rows);
}

void NoteDataUtil::Echo(NoteData& nd, float fStartBeat, float fEndBeat)
{
    const RowRange rows = GetNoteRows(nd, fStartBeat, fEndBeat, 0.5f);
    int iEchoTrack = -1;
    for (int r = rows.iFirst; r < rows.iLast; r += HALF_BEAT)
    {
        if (nd.IsThereATapAtRow(r))
            iEchoTrack = nd.GetFirstTrackWithTap(r);
        // An added tap is itself found on the next pass and echoed, so a gap fills up: taps at 0
        // and 96 get echoes at 24, 48 and 72, and the one at 72 gets none because row 96 is within
        // a beat of it.
        if (iEchoTrack == -1 || !nd.AreRowsEmpty(r + 1, r + ROWS_PER_BEAT - 1))
            continue;
        const NoteData::TrackSet held = nd.GetHeldTracks(r + HALF_BEAT);
        if (held.count() < 2 && !held[iEchoTrack])
            nd.SetTapNote(iEchoTrack, r + HALF_BEAT, TAP_ADDED_TAP);
    }
}

void NoteDataUtil::Stomp(NoteData& nd, StepsType st, float fStartBeat, float fEndBeat)
{
    // On a single pad, track 0 pairs with 3 and 1 with 2.
    const TrackMapping partners = GetTrackMapping(st, TurnType::Stomp, nd.GetNumTracks());
    const RowRange rows = GetNoteRows(nd, fStartBeat, fEndBeat);
    for (int r = rows.iFirst; r < rows.iLast; ++r)
        if (nd.GetNumTracksWithTap(r) == 1 && !HasOtherTapsNearby(nd, r) && nd.GetHeldTracks(r).none())
            nd.SetTapNote(partners[nd.GetFirstTrackWithTap(r)], r, TAP_ADDED_TAP);
}

void NoteDataUtil::ConvertTapsToHolds(NoteData& nd, int iSimultaneousHolds, float fStartBeat, float fEndBeat)
{
    const RowRange rows = GetNoteRows(nd, fStartBeat, fEndBeat);
    for (int r = rows.iFirst; r <= rows.iLast; ++r)
    {
        int iAdded = 0;
        for (int t = 0; t < nd.GetNumTracks() && iAdded <= iSimultaneousHolds; ++t)
        {
            if (nd.GetTapNote(t, r).type != TapNote::tap)
                continue;
            if (const std::optional<int> end = FindHoldEnd(nd, t, r, rows.iLast, iSimultaneousHolds))
            {
                // The hold goes in at once, so later searches count it as held. With a budget of
                // 2, a jump on 0 and 1 followed by lone taps on the other tracks at rows 48 and 96
                // gives holds to 96 and 48.
                nd.AddHoldNote({r, *end, t});
                ++iAdded;
            }
        }
    }
}

void NoteDataUtil::Planted(NoteData& nd, float fStartBeat, float fEndBeat)
{
    ConvertTapsToHolds(nd, 1, fStartBeat, fEndBeat);
}

void NoteDataUtil::Floored(NoteData& nd, float fStartBeat, float fEndBeat)
{
    ConvertTapsToHolds(nd, 2, fStartBeat, fEndBeat);
}

void NoteDataUtil::Twister(NoteData& nd, float fStartBeat, float fEndBeat)
{
    ConvertTapsToHolds(nd, 3, fStartBeat, fEndBeat);
}

void NoteDataUtil::RemoveSimultaneousNotes(NoteData& nd, int iMaxSimultaneous, float fStartBeat, float fEndBeat)
{
    const RowRange rows = nd.GetRowRange(fStartBeat, fEndBeat);
    for (int r = rows.iFirst; r <= rows.iLast; ++r)
    {
        if (nd.IsRowEmpty(r))
            continue;
        int iSurplus = CountPressedPanels(nd, r) - iMaxSimultaneous;
        // Low tracks go first: with a limit of 1, taps on 1 and 3 leave 3. Holds begun earlier are
        // counted but not removed, so they can use up the limit.
        for (int t = 0; t < nd.GetNumTracks() && iSurplus > 0; ++t)
        {
            if (!nd.GetTapNote(t, r).IsTapOrHoldHead())
                continue;
            // The hold goes together with its head, so later rows no longer count its track as
            // held.
            RemoveHoldsIf(nd, TAP_EMPTY, [&](const HoldNote& hn) { return hn.iTrack == t && hn.iStartRow == r; });
            nd.SetTapNote(t, r, TAP_EMPTY);
            --iSurplus;
        }
    }
}

void NoteDataUtil::NoJumps(NoteData& nd, float fStartBeat, float fEndBeat)
{
    RemoveSimultaneousNotes(nd, 1, fStartBeat, fEndBeat);
}

void NoteDataUtil::NoHands(NoteData& nd, float fStartBeat, float fEndBeat)
{
    RemoveSimultaneousNotes(nd, 2, fStartBeat, fEndBeat);
}

void NoteDataUtil::NoQuads(NoteData& nd, float fStartBeat, float fEndBeat)
{
    RemoveSimultaneousNotes(nd, 3, fStartBeat, fEndBeat);
}

void NoteDataUtil::AddTapAttacks(NoteData& nd, const Song* pSong)
{
    constexpr float FIRST_SECOND = 15;
    constexpr float INTERVAL_SECONDS = 30;
    constexpr float ATTACK_SECONDS = 15;
    constexpr const char* MODIFIERS[] = {"2x", "drunk", "dizzy"};

    for (float fSecond = FIRST_SECOND; fSecond < pSong->m_fMusicLengthSeconds; fSecond += INTERVAL_SECONDS)
    {
        const float fBeat = pSong->GetBeatFromElapsedTime(fSecond);
        // The lower bound also keeps the track chosen below from being negative. Beat 37.6 on four
        // tracks gives track 1.
        if (fBeat < 0 || fBeat > MAX_CHART_BEAT)
            continue;
        Attack attack;
        attack.fSecsRemaining = ATTACK_SECONDS;
        attack.sModifiers = MODIFIERS[std::rand() % std::size(MODIFIERS)];
        nd.SetTapAttackNote(static_cast<int>(fBeat) % nd.GetNumTracks(), BeatToNoteRow(fBeat), attack);
    }
}
