#pragma once

#include "notes/NoteTypes.h"

#include <array>
#include <span>
#include <vector>

class NoteData;

// A chart's holds in order, so that finding those near the song position costs the same however long the chart is.
// It is a copy: build it again when the holds change.
class HoldIndex
{
public:
    void Build(const NoteData& notes);
    // The holds of the track that touch the rows, earliest first.
    std::span<const HoldNote> Find(int iTrack, int iFirstRow, int iLastRow) const;

private:
    std::array<std::vector<HoldNote>, MAX_NOTE_TRACKS> m_Tracks;
};
