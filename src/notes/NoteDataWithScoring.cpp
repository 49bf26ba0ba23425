/*
 * Keeps a judgment for each cell and a result for each hold beside the notes, and sums them up
 * into counts and radar values. Judgments sit in arrays by track and row that grow separately from
 * the note grid, so the notes decide which judgments are looked at. Hold results are found by end
 * row and track. GetActualRadarValues combines these counts with the current stage's statistics,
 * which must already be filled in for that player.
 */
#include "notes/NoteDataWithScoring.h"

#include "core/Assert.h"
#include "rules/RadarValues.h"
#include "rules/StageStats.h"

#include <algorithm>

namespace
{
// So that judging a chart from top to bottom doesn't grow the arrays for every note.
constexpr int SPARE_ROWS = 100;

// Where nothing was possible, nothing was missed.
float Achieved(auto actual, auto possible)
{
    if (possible == 0)
        return 1;
    return std::clamp(static_cast<float>(actual) / static_cast<float>(possible), 0.0f, 1.0f);
}
} // namespace

void NoteDataWithScoring::Init()
{
    NoteData::Init();
    m_Judgments = {};
    m_HoldNoteScores.clear();
}

// The first access to row 0 stores 101 judgments, enough for rows 0 to 100. Growing may move the
// track's array, so the reference must not be kept across another access.
NoteDataWithScoring::Judgment& NoteDataWithScoring::AccessJudgment(int iTrack, int iRow)
{
    ASSERT(iTrack >= 0 && iTrack < MAX_NOTE_TRACKS && iRow >= 0);
    std::vector<Judgment>& track = m_Judgments[iTrack];
    if (iRow >= std::ssize(track))
        track.resize(iRow + 1 + SPARE_ROWS);
    return track[iRow];
}

void NoteDataWithScoring::SetTapNoteScore(int iTrack, int iRow, TapNoteScore tns)
{
    AccessJudgment(iTrack, iRow).tns = tns;
}

void NoteDataWithScoring::SetTapNoteOffset(int iTrack, int iRow, float fOffset)
{
    AccessJudgment(iTrack, iRow).fOffset = fOffset;
}

// Adds nothing to the map: a hold without an entry reads as last held on its start row.
HoldNoteResult NoteDataWithScoring::GetHoldNoteResult(const HoldNote& hn) const
{
    const auto it = m_HoldNoteScores.find({hn.iEndRow, hn.iTrack});
    return it != m_HoldNoteScores.end() ? it->second : HoldNoteResult{.iLastHeldRow = hn.iStartRow};
}

// Creates the entry on first use and leaves an existing one untouched. The start row is not part
// of the key, so a hold whose start changes keeps its result.
HoldNoteResult& NoteDataWithScoring::GetHoldNoteResult(const HoldNote& hn)
{
    const HoldNoteResult untouched{.iLastHeldRow = hn.iStartRow};
    return m_HoldNoteScores.try_emplace({hn.iEndRow, hn.iTrack}, untouched).first->second;
}

// A row without taps or hold heads gives TNS_MARVELOUS, so callers have to know that the row has
// some.
TapNoteScore NoteDataWithScoring::MinTapNoteScore(int iRow) const
{
    TapNoteScore tnsMin = TNS_MARVELOUS;
    for (int t = 0; t < GetNumTracks(); ++t)
        if (GetTapNote(t, iRow).IsTapOrHoldHead())
            tnsMin = std::min(tnsMin, GetTapNoteScore(t, iRow));
    return tnsMin;
}

int NoteDataWithScoring::LastTapNoteScoreTrack(int iRow) const
{
    int iLatest = -1;
    for (int t = 0; t < GetNumTracks(); ++t)
    {
        if (!GetTapNote(t, iRow).IsTapOrHoldHead())
            continue;
        const Judgment judgment = GetJudgment(t, iRow);
        // A note that was missed or not judged yet counts as later than any hit, so the offsets no
        // longer matter.
        if (judgment.tns == TNS_MISS || judgment.tns == TNS_NONE)
            return t;
        // Equal offsets go to the higher track: 0.02, 0.05 and 0.05 on tracks 0, 1 and 3 give
        // track 3.
        if (iLatest == -1 || judgment.fOffset >= GetTapNoteOffset(iLatest, iRow))
            iLatest = t;
    }
    return iLatest;
}

TapNoteScore NoteDataWithScoring::LastTapNoteScore(int iRow) const
{
    const int iTrack = LastTapNoteScoreTrack(iRow);
    return iTrack == -1 ? TNS_NONE : GetTapNoteScore(iTrack, iRow);
}

int NoteDataWithScoring::GetNumTapNotesWithScore(TapNoteScore tns, float fStartBeat, float fEndBeat) const
{
    RowRange rows = GetRowRange(fStartBeat, END_OF_CHART);
    // The end row is left out here, unlike in GetRowRange: an end beat on row 96 counts up to row
    // 95, so two ranges that meet there don't both count it.
    if (fEndBeat != END_OF_CHART)
        rows.iLast = std::min(rows.iLast, BeatToNoteRow(fEndBeat) - 1);

    int iCount = 0;
    for (int t = 0; t < GetNumTracks(); ++t)
        for (int r = rows.iFirst; r <= rows.iLast; ++r)
            iCount += GetTapNote(t, r).type != TapNote::empty && GetTapNoteScore(t, r) >= tns;
    return iCount;
}

// Counts rows, not notes: a row of three counts once for an iMinTaps of 2, and a single note below
// tns rules the whole row out. With an iMinTaps of 0, rows without notes would count too.
int NoteDataWithScoring::GetNumNWithScore(TapNoteScore tns, int iMinTaps, float fStartBeat, float fEndBeat) const
{
    const RowRange rows = GetRowRange(fStartBeat, fEndBeat);
    int iCount = 0;
    for (int r = rows.iFirst; r <= rows.iLast; ++r)
    {
        bool bCounts = GetNumTracksWithTapOrHoldHead(r) >= iMinTaps;
        for (int t = 0; bCounts && t < GetNumTracks(); ++t)
            bCounts = !GetTapNote(t, r).IsTapOrHoldHead() || GetTapNoteScore(t, r) >= tns;
        iCount += bCounts;
    }
    return iCount;
}

int NoteDataWithScoring::GetNumSuccessfulMinesWithScore(float fStartBeat, float fEndBeat) const
{
    const RowRange rows = GetRowRange(fStartBeat, fEndBeat);
    int iCount = 0;
    // A mine whose score is still TNS_NONE counts as well, so the number can fall while the chart
    // is being played.
    for (int t = 0; t < GetNumTracks(); ++t)
        for (int r = rows.iFirst; r <= rows.iLast; ++r)
            iCount += GetTapNote(t, r).type == TapNote::mine && GetTapNoteScore(t, r) != TNS_HIT_MINE;
    return iCount;
}

bool NoteDataWithScoring::IsHandSuccessful(int iRow) const
{
    // A hold of rows 0 to 96 that was last held on row 40 spoils a hand on row 48. On the start
    // row an untouched hold passes, because its last held row is that very row.
    const auto wasLetGo = [&](const HoldNote& hn)
    { return hn.RowIsInRange(iRow) && GetHoldNoteResult(hn).iLastHeldRow < iRow; };
    return MinTapNoteScore(iRow) > TNS_BOO && std::ranges::none_of(GetHoldNotes(), wasLetGo);
}

int NoteDataWithScoring::GetSuccessfulHands(float fStartBeat, float fEndBeat) const
{
    const RowRange rows = GetRowRange(fStartBeat, fEndBeat);
    int iCount = 0;
    for (int r = rows.iFirst; r <= rows.iLast; ++r)
        iCount += RowNeedsHands(r) && IsHandSuccessful(r);
    return iCount;
}

// The score has to match exactly, whereas the tap counts accept anything from the given score up.
int NoteDataWithScoring::GetNumHoldNotesWithScore(HoldNoteScore hns, float fStartBeat, float fEndBeat) const
{
    const RowRange rows = GetRowRange(fStartBeat, fEndBeat);
    int iCount = 0;
    for (const HoldNote& hn : GetHoldNotes())
        iCount += hn.RangeInside(rows.iFirst, rows.iLast) && GetHoldNoteScore(hn) == hns;
    return iCount;
}

void NoteDataWithScoring::GetActualRadarValues(PlayerNumber pn, float /*fSongSeconds*/, RadarValues& out) const
{
    const StageStats& stats = g_CurStageStats;
    const int iHoldsKept = GetNumHoldNotesWithScore(HNS_OK);

    // The first five values are shares between 0 and 1, and the rest are plain counts. A chart
    // without holds gets a full freeze value, since Achieved gives 1 when nothing was possible.
    out[RADAR_STREAM] = Achieved(GetNumTapNotesWithScore(TNS_PERFECT), GetNumTapNotes());
    out[RADAR_VOLTAGE] = Achieved(stats.GetMaxCombo(pn).fSizeSeconds, stats.fLastSecond[pn] - stats.fFirstSecond[pn]);
    out[RADAR_AIR] = Achieved(GetNumNWithScore(TNS_PERFECT, 2), GetNumRowsWithSimultaneousTaps(2));
    out[RADAR_FREEZE] = Achieved(iHoldsKept, GetNumHoldNotes());
    out[RADAR_CHAOS] = Achieved(stats.iActualDancePoints[pn], stats.iPossibleDancePoints[pn]);
    out[RADAR_TAPS] = static_cast<float>(GetNumNWithScore(TNS_GOOD, 1));
    out[RADAR_JUMPS] = static_cast<float>(GetNumNWithScore(TNS_GOOD, 2));
    out[RADAR_HOLDS] = static_cast<float>(iHoldsKept);
    out[RADAR_MINES] = static_cast<float>(GetNumSuccessfulMinesWithScore());
    out[RADAR_HANDS] = static_cast<float>(GetSuccessfulHands());
}
