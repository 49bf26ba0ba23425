#pragma once

#include "input/LightsState.h"
#include "notes/NoteData.h"
#include "rules/PlayerNumber.h"

class Song;

// Blinks the cabinet's lamps to a chart of the song, and the pads' lamps to the notes that are played on them.
// Each row is looked at once, however the frames fall.
class GameplayLights
{
public:
    // Takes the song's own lights chart, or makes one from a chart of the current style.
    void Load(const Song& song);
    // The notes are null for a side that is not playing.
    void Update(const Song& song, const PerPlayer<const NoteData*>& notes);

private:
    void BlinkCabinet(int iFirstRow, int iLastRow) const;

    static constexpr int NO_ROW = -1;

    NoteData m_CabinetLightsNoteData;
    int m_iLastRow = NO_ROW;
};
