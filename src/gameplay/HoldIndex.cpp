/*
 * Sorts a chart's holds by track and start row, then finds the ones touching a range of rows by
 * two binary searches.
 */
#include "gameplay/HoldIndex.h"

#include "notes/NoteData.h"

#include <algorithm>

void HoldIndex::Build(const NoteData& notes)
{
    for (std::vector<HoldNote>& holds : m_Tracks)
        holds.clear();
    for (const HoldNote& hn : notes.GetHoldNotes())
        m_Tracks[hn.iTrack].push_back(hn);
    for (std::vector<HoldNote>& holds : m_Tracks)
        std::ranges::sort(holds, {}, &HoldNote::iStartRow);
}

std::span<const HoldNote> HoldIndex::Find(int iTrack, int iFirstRow, int iLastRow) const
{
    // The holds of a track never overlap, so their ends are in order too.
    const std::vector<HoldNote>& holds = m_Tracks[iTrack];
    // Skips holds that end before iFirstRow: with ends 10, 20 and 30 and a first row of 20, the
    // second stays.
    const auto first = std::ranges::lower_bound(holds, iFirstRow, {}, &HoldNote::iEndRow);
    return {first, std::ranges::upper_bound(first, holds.end(), iLastRow, {}, &HoldNote::iStartRow)};
}
