#pragma once

#include "notes/NoteTypes.h"
#include "rules/Attack.h"

#include <array>
#include <bitset>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

// The notes of one chart: a grid of cells by track and row, a list of holds and up to eight attacks.
//
// In the normal form a hold is an entry of the list plus a head cell on its start row. The conversions below
// trade the list for cells, either a head and a tail ("2s and 3s") or a run of bodies ("4s"), so that whoever
// moves cells about moves the holds with them.
//
// Reading a cell is an array look-up and gives an empty cell outside the stored rows. Ranges include both ends.
class NoteData
{
public:
    using AttackMap = std::map<unsigned, Attack>;
    using TrackSet = std::bitset<MAX_NOTE_TRACKS>;

    NoteData() = default;
    explicit NoteData(int iNumTracks) { SetNumTracks(iNumTracks); }

    int GetNumTracks() const { return m_iNumTracks; }
    // Keeps the notes of the tracks that remain.
    void SetNumTracks(int iNumTracks);
    // Takes the other's track count.
    void Config(const NoteData& other) { m_iNumTracks = other.m_iNumTracks; }

    // How much is stored, which is usually a little more than is used: see GetLastRow.
    int GetNumRows() const { return static_cast<int>(m_TapNotes[0].size()); }
    float GetNumBeats() const { return static_cast<float>(GetNumRows()) / ROWS_PER_BEAT; }

    TapNote GetTapNote(int iTrack, int iRow) const
    {
        const std::vector<TapNote>& track = m_TapNotes[iTrack];
        return static_cast<size_t>(iRow) < track.size() ? track[iRow] : TAP_EMPTY;
    }
    // The stored cells of a track, which may be fewer than GetNumRows: the rest are empty.
    std::span<const TapNote> GetTrackCells(int iTrack) const { return m_TapNotes[iTrack]; }
    // Grows the chart as needed; ignores a negative row.
    void SetTapNote(int iTrack, int iRow, TapNote tn);
    void SwapTapNotes(int iTrack, int iRow, int iOtherTrack, int iOtherRow);
    void PadTapNotes(int iRow);
    void ReserveRows(int iRows);

    // Removes every note; the track count stays.
    void ClearAll();
    // Removes every note and every track.
    void Init();
    // Holds that cross the range keep their parts outside it.
    void ClearRange(int iRowBegin, int iRowEnd);
    void CopyAll(const NoteData& from) { *this = from; }
    // Overwrites the rows from iRowToBegin on. False when an attack note found no room and was left out.
    bool CopyRange(const NoteData& from, int iRowFromBegin, int iRowFromEnd, int iRowToBegin = 0);
    // New track i becomes the source's track pTakeFromTrack[i], or stays empty for -1.
    void LoadTransformed(const NoteData& source, int iNewNumTracks, const int* pTakeFromTrack);
    void MoveTapNoteTrack(int iDest, int iSrc);
    void EliminateAllButOneTap(int iRow);

    // Merges with the holds of its track that it overlaps or touches, and clears the cells under it.
    void AddHoldNote(HoldNote add);
    void RemoveHoldNote(int iHoldIndex);
    const HoldNote& GetHoldNote(int iIndex) const;
    // In no particular order.
    const std::vector<HoldNote>& GetHoldNotes() const { return m_HoldNotes; }
    int GetNumHoldNotes() const { return static_cast<int>(m_HoldNotes.size()); }
    // The index of the hold with the same track and end row, which must exist.
    int GetMatchingHoldNote(const HoldNote& hn) const;
    void GetTracksHeldAtRow(int iRow, std::set<int>& addTo) const;
    TrackSet GetHeldTracks(int iRow) const;
    int GetNumTracksHeldAtRow(int iRow) const { return static_cast<int>(GetHeldTracks(iRow).count()); }

    void ConvertHoldNotesTo2sAnd3s();
    // A head is closed by the next note of its track, whatever its type. Heads and tails left over are dropped.
    void Convert2sAnd3sToHoldNotes();
    void To2sAnd3s(const NoteData& from);
    void From2sAnd3s(const NoteData& from);
    // A hold of rows [s, e] becomes bodies on s to e - 1.
    void ConvertHoldNotesTo4s();
    // The cell after a run of bodies becomes the hold's end, and whatever it held is lost.
    void Convert4sToHoldNotes();
    void To4s(const NoteData& from);
    void From4s(const NoteData& from);

    // False, with a warning and no note placed, when the chart already uses eight other attacks.
    bool SetTapAttackNote(int iTrack, int iRow, const Attack& attack);
    // The cell must be an attack. One whose attack was never defined gives a default Attack.
    const Attack& GetAttackAt(int iTrack, int iRow) const;
    void PruneUnusedAttacksFromMap();
    const AttackMap& GetAttackMap() const { return m_AttackMap; }
    AttackMap& GetAttackMap() { return m_AttackMap; }

    bool IsRowEmpty(int iRow) const;
    bool AreRowsEmpty(int iRowBegin, int iRowEnd) const;
    bool IsRangeEmpty(int iTrack, int iRowBegin, int iRowEnd) const;
    int GetNumTapNonEmptyTracks(int iRow) const;
    void GetTapNonEmptyTracks(int iRow, std::set<int>& addTo) const;
    TrackSet GetNonEmptyTracks(int iRow) const;
    // -1 for an empty row, but 0 for a row outside the stored ones.
    int GetFirstNonEmptyTrack(int iRow) const;
    int GetNumTracksWithTap(int iRow) const;
    int GetFirstTrackWithTap(int iRow) const;
    int GetNumTracksWithTapOrHoldHead(int iRow) const;
    int GetFirstTrackWithTapOrHoldHead(int iRow) const;
    bool IsThereATapAtRow(int iRow) const { return GetFirstTrackWithTap(iRow) != -1; }
    bool IsThereATapOrHoldHeadAtRow(int iRow) const { return GetFirstTrackWithTapOrHoldHead(iRow) != -1; }
    // Whether a step on this row makes three or more panels down at once.
    bool RowNeedsHands(int iRow) const;

    // 0 for an empty chart. These search the chart: keep the answer rather than ask in a loop.
    int GetFirstRow() const;
    int GetLastRow() const;
    float GetFirstBeat() const { return NoteRowToBeat(GetFirstRow()); }
    float GetLastBeat() const { return NoteRowToBeat(GetLastRow()); }

    // Every cell that is neither empty nor a mine, hold heads included.
    int GetNumTapNotes(float fStartBeat = 0, float fEndBeat = END_OF_CHART) const;
    int GetNumMines(float fStartBeat = 0, float fEndBeat = END_OF_CHART) const;
    int GetNumRowsWithSimultaneousTaps(int iMinTaps, float fStartBeat = 0, float fEndBeat = END_OF_CHART) const;
    int GetNumHands(float fStartBeat = 0, float fEndBeat = END_OF_CHART) const;
    // The holds that lie wholly inside the range.
    int GetNumHoldNotes(float fStartBeat, float fEndBeat = END_OF_CHART) const;
    int GetNumRowsWithTap(float fStartBeat = 0, float fEndBeat = END_OF_CHART) const;
    int GetNumRowsWithTapOrHoldHead(float fStartBeat = 0, float fEndBeat = END_OF_CHART) const;

    // The stored rows of a beat range; iLast is below iFirst when there are none.
    struct RowRange
    {
        int iFirst, iLast;
    };
    RowRange GetRowRange(float fStartBeat, float fEndBeat) const;

private:
    std::optional<unsigned> FindAttackIndex(const Attack& attack) const;
    void PlaceHoldNote(const HoldNote& hn);
    void AddConvertedHolds(const std::vector<HoldNote>& holds);

    std::array<std::vector<TapNote>, MAX_NOTE_TRACKS> m_TapNotes;
    int m_iNumTracks = 0;
    std::vector<HoldNote> m_HoldNotes;
    AttackMap m_AttackMap;
};
