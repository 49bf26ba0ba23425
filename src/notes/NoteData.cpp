/*
 * Edits, converts and counts the notes of a chart. ClearRange, CopyRange and LoadTransformed turn
 * the hold list into body cells, change the grid and turn the bodies back into holds, so the list
 * is empty while they work. Attack cells carry an index that means something only together with
 * the attack map of the same chart, so the two have to be kept in step. Counts over beats go
 * through GetRowRange to a range of stored rows, which SumOverRows walks with a query for each
 * row.
 */
#include "notes/NoteData.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"

#include <algorithm>
#include <bitset>
#include <climits>
#include <optional>

namespace
{
// So that writing a chart from top to bottom doesn't grow it for every row.
constexpr int SPARE_ROWS = 100;
constexpr int PANELS_THAT_NEED_HANDS = 3;

constexpr auto IsNotEmpty = [](TapNote tn) { return tn.type != TapNote::empty; };
// Hold heads have a type of their own, so a row that has only heads counts as a row without taps.
constexpr auto IsTap = [](TapNote tn) { return tn.type == TapNote::tap; };
constexpr auto IsMine = [](TapNote tn) { return tn.type == TapNote::mine; };
constexpr auto IsTapOrHoldHead = [](TapNote tn) { return tn.IsTapOrHoldHead(); };
constexpr auto IsSteppable = [](TapNote tn) { return tn.IsSteppable(); };

// Each match adds a bool as 0 or 1. For a row of tap, nothing, mine and nothing, IsNotEmpty gives
// 2 and IsTap gives 1.
int CountInRow(const NoteData& nd, int iRow, auto matches)
{
    int iCount = 0;
    for (int t = 0; t < nd.GetNumTracks(); ++t)
        iCount += matches(nd.GetTapNote(t, iRow));
    return iCount;
}

int FindInRow(const NoteData& nd, int iRow, auto matches)
{
    for (int t = 0; t < nd.GetNumTracks(); ++t)
        if (matches(nd.GetTapNote(t, iRow)))
            return t;
    return -1;
}

// The callback may return a count or a bool, which adds 1 for each row it accepts. With iLast
// below iFirst the loop doesn't run and the sum is 0.
int SumOverRows(NoteData::RowRange rows, auto valueOfRow)
{
    int iSum = 0;
    for (int r = rows.iFirst; r <= rows.iLast; ++r)
        iSum += valueOfRow(r);
    return iSum;
}
} // namespace

void NoteData::SetNumTracks(int iNumTracks)
{
    m_iNumTracks = iNumTracks;
    ASSERT(m_iNumTracks > 0);
    ASSERT(m_iNumTracks <= MAX_NOTE_TRACKS);

    // Track 0 survives any valid count, so its length can size the others: going from 4 to 8
    // tracks with 200 stored rows gives tracks 4 to 7 their 200 cells.
    const int iRows = GetNumRows();
    // Goes through the unused tracks as well, so that dropped notes don't reappear when the count
    // is raised again.
    for (int t = 0; t < MAX_NOTE_TRACKS; ++t)
    {
        if (t < m_iNumTracks)
            m_TapNotes[t].resize(iRows);
        else
            m_TapNotes[t] = std::vector<TapNote>();
    }
    // A hold on a dropped track would otherwise outlive its head cell.
    std::erase_if(m_HoldNotes, [&](const HoldNote& hn) { return hn.iTrack >= m_iNumTracks; });
}

// Writing row 150 of a chart with 150 stored rows grows it to 251, so the next hundred rows fit
// without growing. An empty cell written past the end grows the chart too, which is how
// PlaceHoldNote gets a hold's end row stored.
void NoteData::SetTapNote(int iTrack, int iRow, TapNote tn)
{
    // Has to come before the cast below, which would turn a negative row into a huge index.
    if (iRow < 0)
        return;
    ASSERT(iTrack >= 0 && iTrack < MAX_NOTE_TRACKS);

    std::vector<TapNote>& track = m_TapNotes[iTrack];
    if (static_cast<size_t>(iRow) >= track.size())
    {
        PadTapNotes(iRow);
        // After Config a track may be shorter than the first.
        track.resize(std::max(GetNumRows(), iRow + 1));
    }
    track[iRow] = tn;
}

void NoteData::SwapTapNotes(int iTrack, int iRow, int iOtherTrack, int iOtherRow)
{
    // The first write replaces this cell, so its note must be read beforehand.
    const TapNote tn = GetTapNote(iTrack, iRow);
    SetTapNote(iTrack, iRow, GetTapNote(iOtherTrack, iOtherRow));
    SetTapNote(iOtherTrack, iOtherRow, tn);
}

// Grows all the tracks in use together, since GetNumRows measures the first one and speaks for the
// rest. A row that is already stored, or a negative one, changes nothing.
void NoteData::PadTapNotes(int iRow)
{
    if (iRow < GetNumRows())
        return;
    for (int t = 0; t < m_iNumTracks; ++t)
        m_TapNotes[t].resize(iRow + 1 + SPARE_ROWS);
}

// Sets aside memory only: GetNumRows stays the same until cells are written.
void NoteData::ReserveRows(int iRows)
{
    for (int t = 0; t < m_iNumTracks; ++t)
        m_TapNotes[t].reserve(iRows + SPARE_ROWS);
}

// The attack map is left alone. Entries that no cell uses any more go with the next
// PruneUnusedAttacksFromMap, which SetTapAttackNote calls.
void NoteData::ClearAll()
{
    m_TapNotes = {};
    m_HoldNotes.clear();
}

void NoteData::Init()
{
    ClearAll();
    m_iNumTracks = 0;
}

void NoteData::ClearRange(int iRowBegin, int iRowEnd)
{
    // As bodies, holds are cut along with the cells. Clearing rows 20 to 30 under a hold of rows
    // 10 to 50 leaves bodies on 10 to 19 and 31 to 49, which become the holds 10 to 20 and 31 to
    // 50.
    ConvertHoldNotesTo4s();
    // Without this limit, clearing up to a far row would grow the chart just to store empty cells.
    const int iLast = std::min(iRowEnd, GetNumRows() - 1);
    for (int t = 0; t < m_iNumTracks; ++t)
        for (int r = std::max(iRowBegin, 0); r <= iLast; ++r)
            SetTapNote(t, r, TAP_EMPTY);
    Convert4sToHoldNotes();
}

bool NoteData::CopyRange(const NoteData& from, int iRowFromBegin, int iRowFromEnd, int iRowToBegin)
{
    ASSERT(from.m_iNumTracks == m_iNumTracks);

    // Working from a copy leaves the caller's chart unchanged and lets a chart copy from itself,
    // even when the two ranges overlap.
    NoteData source;
    source.To4s(from);
    ConvertHoldNotesTo4s();

    // Copying from row 96 to row 0 gives a shift of -96. Cells that land on a negative row are
    // dropped by SetTapNote.
    const int iShift = iRowToBegin - iRowFromBegin;
    std::vector<std::pair<int, int>> attackCells;
    for (int r = iRowFromBegin; r <= iRowFromEnd; ++r)
    {
        for (int t = 0; t < m_iNumTracks; ++t)
        {
            const TapNote tn = source.GetTapNote(t, r);
            // The attack's index belongs to the source's map and could name a different attack
            // here. The cell is emptied for now, and SetTapAttackNote finds an index in this
            // chart's own map later.
            if (tn.type == TapNote::attack)
                attackCells.emplace_back(t, r);
            SetTapNote(t, r + iShift, tn.type == TapNote::attack ? TAP_EMPTY : tn);
        }
    }

    // Last, so that the attacks which were overwritten have made room.
    bool bAllPlaced = true;
    for (const auto& [t, r] : attackCells)
        bAllPlaced &= SetTapAttackNote(t, r + iShift, source.GetAttackAt(t, r));

    Convert4sToHoldNotes();
    return bAllPlaced;
}

void NoteData::LoadTransformed(const NoteData& source, int iNewNumTracks, const int* pTakeFromTrack)
{
    // Taken before Init, which would wipe the notes if the source were this very chart.
    NoteData copy;
    copy.To4s(source);

    Init();
    m_iNumTracks = iNewNumTracks;
    for (int t = 0; t < m_iNumTracks; ++t)
    {
        const int iFrom = pTakeFromTrack[t];
        ASSERT_M(iFrom < copy.m_iNumTracks, FormatString("from %i >= %i (to %i)", iFrom, copy.m_iNumTracks, t));
        if (iFrom != -1)
            m_TapNotes[t] = copy.m_TapNotes[iFrom];
        // Tracks that stay empty get the full length too, so that all of them have the same number
        // of rows.
        m_TapNotes[t].resize(copy.GetNumRows());
    }
    Convert4sToHoldNotes();
    // The attack cells were copied with their indices unchanged, so the map they refer to must
    // come along whole.
    m_AttackMap = std::move(copy.m_AttackMap);
}

// Moves cells only. An entry of the hold list keeps its old track, so holds have to be in cell
// form to move along.
void NoteData::MoveTapNoteTrack(int iDest, int iSrc)
{
    // Otherwise the fill below would erase the track that was to be kept.
    if (iDest == iSrc)
        return;
    m_TapNotes[iDest] = m_TapNotes[iSrc];
    std::ranges::fill(m_TapNotes[iSrc], TAP_EMPTY);
}

void NoteData::EliminateAllButOneTap(int iRow)
{
    if (iRow < 0)
        return;
    PadTapNotes(iRow);
    // Keeps the tap on the lowest track. Without a tap the search gives -1, so the loop starts at
    // track 0 and finds nothing to remove. Hold heads, mines and attacks stay.
    for (int t = GetFirstTrackWithTap(iRow) + 1; t < m_iNumTracks; ++t)
        if (IsTap(GetTapNote(t, iRow)))
            SetTapNote(t, iRow, TAP_EMPTY);
}

// One pass is enough as long as the holds in the list don't overlap each other: the rows gained by
// a merge belonged to a hold that the entries already passed don't overlap. Adding rows 10 to 30
// next to a hold of 20 to 40 gives one hold of 10 to 40.
void NoteData::AddHoldNote(HoldNote add)
{
    ASSERT(add.iStartRow >= 0 && add.iEndRow >= 0);

    for (int i = 0; i < GetNumHoldNotes();)
    {
        const HoldNote& other = m_HoldNotes[i];
        if (other.iTrack != add.iTrack || !add.RangeOverlaps(other.iStartRow, other.iEndRow))
        {
            ++i;
            continue;
        }
        // The range must be widened before the removal, which leaves the reference to the other
        // hold invalid. The index then stays put, because the next entry has moved into its place.
        add.iStartRow = std::min(add.iStartRow, other.iStartRow);
        add.iEndRow = std::max(add.iEndRow, other.iEndRow);
        RemoveHoldNote(i);
    }
    PlaceHoldNote(add);
}

// Doesn't look for overlaps, so the caller must know that there are none or have merged them, as
// AddHoldNote does.
void NoteData::PlaceHoldNote(const HoldNote& hn)
{
    // Also removes the bodies that Convert4sToHoldNotes leaves in the grid, and makes sure that
    // the end row is stored. Counts limited by GetRowRange would miss a hold that ended beyond the
    // stored rows.
    for (int r = hn.iStartRow + 1; r <= hn.iEndRow; ++r)
        SetTapNote(hn.iTrack, r, TAP_EMPTY);
    SetTapNote(hn.iTrack, hn.iStartRow, TAP_HOLD_HEAD);
    m_HoldNotes.push_back(hn);
}

// The head cell goes with the entry, since a head without one would still be counted as a note.
// Later entries move down by one index.
void NoteData::RemoveHoldNote(int iHoldIndex)
{
    ASSERT(iHoldIndex >= 0 && iHoldIndex < GetNumHoldNotes());
    const HoldNote& hn = m_HoldNotes[iHoldIndex];
    SetTapNote(hn.iTrack, hn.iStartRow, TAP_EMPTY);
    m_HoldNotes.erase(m_HoldNotes.begin() + iHoldIndex);
}

const HoldNote& NoteData::GetHoldNote(int iIndex) const
{
    ASSERT(iIndex >= 0 && iIndex < GetNumHoldNotes());
    return m_HoldNotes[iIndex];
}

// The start row is not compared, so a hold is still found after its start has changed.
int NoteData::GetMatchingHoldNote(const HoldNote& hn) const
{
    for (int i = 0; i < GetNumHoldNotes(); ++i)
        if (m_HoldNotes[i].iTrack == hn.iTrack && m_HoldNotes[i].iEndRow == hn.iEndRow)
            return i;
    FAIL_M(FormatString("%i..%i, %i", hn.iStartRow, hn.iEndRow, hn.iTrack));
}

NoteData::TrackSet NoteData::GetHeldTracks(int iRow) const
{
    TrackSet held;
    for (const HoldNote& hn : m_HoldNotes)
        if (hn.RowIsInRange(iRow))
            held.set(hn.iTrack);
    return held;
}

void NoteData::GetTracksHeldAtRow(int iRow, std::set<int>& addTo) const
{
    for (const HoldNote& hn : m_HoldNotes)
        if (hn.RowIsInRange(iRow))
            addTo.insert(hn.iTrack);
}

void NoteData::ConvertHoldNotesTo2sAnd3s()
{
    for (const HoldNote& hn : m_HoldNotes)
    {
        // Head and tail would fall on the same cell, and the tail would overwrite the head.
        if (hn.iStartRow == hn.iEndRow)
            continue;
        SetTapNote(hn.iTrack, hn.iStartRow, TAP_HOLD_HEAD);
        SetTapNote(hn.iTrack, hn.iEndRow, TAP_HOLD_TAIL);
    }
    m_HoldNotes.clear();
}

void NoteData::Convert2sAnd3sToHoldNotes()
{
    // Collected first and placed after the walk, because placing a hold writes to the cells being
    // read.
    std::vector<HoldNote> holds;
    for (int t = 0; t < m_iNumTracks; ++t)
    {
        std::vector<TapNote>& track = m_TapNotes[t];
        int iOpenHead = -1;
        for (int r = 0; r < std::ssize(track); ++r)
        {
            const TapNote::Type type = track[r].type;
            if (type == TapNote::empty)
                continue;
            // With a head on row 10, a tap on 30 and a tail on 50, the tap closes a hold of rows
            // 10 to 30 and is cleared, and the tail is cleared with no hold to end. Notes met
            // while no head is open are kept.
            if (iOpenHead != -1)
                holds.push_back({std::exchange(iOpenHead, -1), r, t});
            else if (type == TapNote::hold_head)
                iOpenHead = r;
            else if (type != TapNote::hold_tail)
                continue;
            track[r] = TAP_EMPTY;
        }
    }
    AddConvertedHolds(holds);
}

void NoteData::ConvertHoldNotesTo4s()
{
    for (const HoldNote& hn : m_HoldNotes)
        for (int r = hn.iStartRow; r < hn.iEndRow; ++r)
            SetTapNote(hn.iTrack, r, TAP_HOLD_BODY);
    m_HoldNotes.clear();
}

void NoteData::Convert4sToHoldNotes()
{
    std::vector<HoldNote> holds;
    for (int t = 0; t < m_iNumTracks; ++t)
    {
        for (int r = 0; r < std::ssize(m_TapNotes[t]); ++r)
        {
            const int iStart = r;
            // Past the last stored row the cell reads as empty, which ends the run. Bodies on rows
            // 40 to 47 of a 48-row chart thus give a hold of 40 to 48, and placing it grows the
            // chart.
            while (GetTapNote(t, r).type == TapNote::hold)
                ++r;
            if (r > iStart)
                holds.push_back({iStart, r, t});
        }
    }
    AddConvertedHolds(holds);
}

// Holds made from cells never overlap each other, which usually saves searching the list for each of them.
void NoteData::AddConvertedHolds(const std::vector<HoldNote>& holds)
{
    // Must be read before the loop, which fills the list itself.
    const bool bMayOverlap = !m_HoldNotes.empty();
    for (const HoldNote& hn : holds)
    {
        if (bMayOverlap)
            AddHoldNote(hn);
        else
            PlaceHoldNote(hn);
    }
}

void NoteData::To2sAnd3s(const NoteData& from)
{
    CopyAll(from);
    ConvertHoldNotesTo2sAnd3s();
}

void NoteData::From2sAnd3s(const NoteData& from)
{
    CopyAll(from);
    Convert2sAnd3sToHoldNotes();
}

void NoteData::To4s(const NoteData& from)
{
    CopyAll(from);
    ConvertHoldNotesTo4s();
}

void NoteData::From4s(const NoteData& from)
{
    CopyAll(from);
    Convert4sToHoldNotes();
}

bool NoteData::SetTapAttackNote(int iTrack, int iRow, const Attack& attack)
{
    // The argument may live in the map, and an attack that is being replaced gives up its place.
    const Attack wanted = attack;
    const TapNote replaced = GetTapNote(iTrack, iRow);
    // Emptied before pruning, so that an attack used by this cell alone frees its index for the
    // new one.
    SetTapNote(iTrack, iRow, TAP_EMPTY);
    PruneUnusedAttacksFromMap();

    const std::optional<unsigned> index = FindAttackIndex(wanted);
    if (!index)
    {
        LOG->Warn("A chart can hold only %u different attacks; \"%s\" was not placed.", MAX_NOTE_ATTACKS,
                  wanted.sModifiers.c_str());
        // The old note can go back as it was. Had it been the last user of an attack, the pruning
        // would have freed an index and the search would have succeeded, so its index is still in
        // the map.
        SetTapNote(iTrack, iRow, replaced);
        return false;
    }

    m_AttackMap[*index] = wanted;
    TapNote tn;
    tn.Set(TapNote::attack, TapNote::authored, *index);
    SetTapNote(iTrack, iRow, tn);
    return true;
}

// An equal attack wins over a free index, so that equal ones share an entry. With 0 and 2 taken,
// an attack equal to entry 2 gets 2 and a new one gets 1. Unused entries still count as taken,
// hence the pruning beforehand.
std::optional<unsigned> NoteData::FindAttackIndex(const Attack& attack) const
{
    std::optional<unsigned> lowestFree;
    for (unsigned i = 0; i < MAX_NOTE_ATTACKS; ++i)
    {
        const auto it = m_AttackMap.find(i);
        if (it != m_AttackMap.end() && it->second == attack)
            return i;
        if (it == m_AttackMap.end() && !lowestFree)
            lowestFree = i;
    }
    return lowestFree;
}

// The reference leads into the map, so it must not be kept across a call that prunes or replaces
// attacks.
const Attack& NoteData::GetAttackAt(int iTrack, int iRow) const
{
    static const Attack UNDEFINED;

    const TapNote tn = GetTapNote(iTrack, iRow);
    ASSERT(tn.type == TapNote::attack);
    const auto it = m_AttackMap.find(tn.attackIndex);
    return it != m_AttackMap.end() ? it->second : UNDEFINED;
}

void NoteData::PruneUnusedAttacksFromMap()
{
    std::bitset<MAX_NOTE_ATTACKS> used;
    for (int t = 0; t < m_iNumTracks; ++t)
        for (const TapNote tn : m_TapNotes[t])
            if (tn.type == TapNote::attack)
                used.set(tn.attackIndex);

    for (unsigned i = 0; i < MAX_NOTE_ATTACKS; ++i)
    {
        // A cell may use an index that has no entry. It gets a default one here, so that
        // FindAttackIndex doesn't hand that index to another attack; an existing entry is left as
        // it is.
        if (used[i])
            m_AttackMap.try_emplace(i);
        else
            m_AttackMap.erase(i);
    }
}

// Looks at cells alone. In the normal form, the rows of a hold after its head look empty unless
// another track has a note there.
bool NoteData::IsRowEmpty(int iRow) const
{
    return FindInRow(*this, iRow, IsNotEmpty) == -1;
}

bool NoteData::AreRowsEmpty(int iRowBegin, int iRowEnd) const
{
    for (int r = iRowBegin; r <= iRowEnd; ++r)
        if (!IsRowEmpty(r))
            return false;
    return true;
}

bool NoteData::IsRangeEmpty(int iTrack, int iRowBegin, int iRowEnd) const
{
    ASSERT(iTrack < m_iNumTracks);
    const int iLast = std::min(iRowEnd, GetNumRows() - 1);
    for (int r = std::max(iRowBegin, 0); r <= iLast; ++r)
        if (IsNotEmpty(GetTapNote(iTrack, r)))
            return false;
    return true;
}

int NoteData::GetNumTapNonEmptyTracks(int iRow) const
{
    return CountInRow(*this, iRow, IsNotEmpty);
}

NoteData::TrackSet NoteData::GetNonEmptyTracks(int iRow) const
{
    TrackSet tracks;
    for (int t = 0; t < m_iNumTracks; ++t)
        tracks[t] = IsNotEmpty(GetTapNote(t, iRow));
    return tracks;
}

void NoteData::GetTapNonEmptyTracks(int iRow, std::set<int>& addTo) const
{
    for (int t = 0; t < m_iNumTracks; ++t)
        if (IsNotEmpty(GetTapNote(t, iRow)))
            addTo.insert(t);
}

int NoteData::GetFirstNonEmptyTrack(int iRow) const
{
    return iRow < 0 || iRow >= GetNumRows() ? 0 : FindInRow(*this, iRow, IsNotEmpty);
}

int NoteData::GetNumTracksWithTap(int iRow) const
{
    return CountInRow(*this, iRow, IsTap);
}

int NoteData::GetFirstTrackWithTap(int iRow) const
{
    return FindInRow(*this, iRow, IsTap);
}

int NoteData::GetNumTracksWithTapOrHoldHead(int iRow) const
{
    return CountInRow(*this, iRow, IsTapOrHoldHead);
}

int NoteData::GetFirstTrackWithTapOrHoldHead(int iRow) const
{
    return FindInRow(*this, iRow, IsTapOrHoldHead);
}

// Two holds running through a row and one tap on it make 1 + 2 = 3 panels. Without the tap nothing
// is stepped on, so the row needs no hands however many holds are running.
bool NoteData::RowNeedsHands(int iRow) const
{
    int iPanels = CountInRow(*this, iRow, [](TapNote tn) { return tn.IsSteppable() && tn.type != TapNote::hold_tail; });
    if (iPanels == 0)
        return false;
    // A hold that starts on this row was already counted by its head cell, so only earlier starts
    // are added. The end row still counts as held.
    for (const HoldNote& hn : m_HoldNotes)
        iPanels += hn.iStartRow < iRow && iRow <= hn.iEndRow;
    return iPanels >= PANELS_THAT_NEED_HANDS;
}

int NoteData::GetFirstRow() const
{
    int iFirst = 0;
    while (iFirst < GetNumRows() && IsRowEmpty(iFirst))
        ++iFirst;
    // Stands for finding no cell, so that any hold's start is smaller; it turns into 0 if there is
    // no hold either.
    if (iFirst == GetNumRows())
        iFirst = INT_MAX;
    for (const HoldNote& hn : m_HoldNotes)
        iFirst = std::min(iFirst, hn.iStartRow);
    return iFirst == INT_MAX ? 0 : iFirst;
}

int NoteData::GetLastRow() const
{
    int iLast = 0;
    // A hold's end has no cell, so the list has to be asked. The search from the back can then
    // stop at the latest end, as nothing before it could change the answer.
    for (const HoldNote& hn : m_HoldNotes)
        iLast = std::max(iLast, hn.iEndRow);
    for (int r = GetNumRows() - 1; r > iLast; --r)
        if (!IsRowEmpty(r))
            return r;
    return iLast;
}

// The start is not limited to the stored rows: a start beyond them, or an empty chart with its
// iLast of -1, gives a range that loops skip.
NoteData::RowRange NoteData::GetRowRange(float fStartBeat, float fEndBeat) const
{
    const int iLastStored = GetNumRows() - 1;
    return {std::max(0, BeatToNoteRow(fStartBeat)),
            fEndBeat == END_OF_CHART ? iLastStored : std::min(iLastStored, BeatToNoteRow(fEndBeat))};
}

int NoteData::GetNumTapNotes(float fStartBeat, float fEndBeat) const
{
    return SumOverRows(GetRowRange(fStartBeat, fEndBeat), [&](int r) { return CountInRow(*this, r, IsSteppable); });
}

int NoteData::GetNumMines(float fStartBeat, float fEndBeat) const
{
    return SumOverRows(GetRowRange(fStartBeat, fEndBeat), [&](int r) { return CountInRow(*this, r, IsMine); });
}

int NoteData::GetNumRowsWithSimultaneousTaps(int iMinTaps, float fStartBeat, float fEndBeat) const
{
    return SumOverRows(GetRowRange(fStartBeat, fEndBeat),
                       [&](int r) { return CountInRow(*this, r, IsSteppable) >= iMinTaps; });
}

int NoteData::GetNumHands(float fStartBeat, float fEndBeat) const
{
    return SumOverRows(GetRowRange(fStartBeat, fEndBeat), [&](int r) { return RowNeedsHands(r); });
}

int NoteData::GetNumHoldNotes(float fStartBeat, float fEndBeat) const
{
    const RowRange rows = GetRowRange(fStartBeat, fEndBeat);
    const auto isInside = [&](const HoldNote& hn) { return hn.RangeInside(rows.iFirst, rows.iLast); };
    return static_cast<int>(std::ranges::count_if(m_HoldNotes, isInside));
}

int NoteData::GetNumRowsWithTap(float fStartBeat, float fEndBeat) const
{
    return SumOverRows(GetRowRange(fStartBeat, fEndBeat), [&](int r) { return IsThereATapAtRow(r); });
}

int NoteData::GetNumRowsWithTapOrHoldHead(float fStartBeat, float fEndBeat) const
{
    return SumOverRows(GetRowRange(fStartBeat, fEndBeat), [&](int r) { return IsThereATapOrHoldHeadAtRow(r); });
}
