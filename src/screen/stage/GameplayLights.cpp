/*
 * Turns the rows passed since the last frame into blinks. Load prepares the cabinet's chart and
 * resets m_iLastRow, so it has to run before each song. Update finds the row slightly ahead of the
 * music, blinks for the rows after m_iLastRow up to that one, and then stores it.
 */
#include "screen/stage/GameplayLights.h"

#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "input/LightsManager.h"
#include "notes/NoteDataUtil.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "song/Song.h"
#include "song/Steps.h"

#include <algorithm>

namespace
{
// Lamps take this long to come on.
constexpr float LEAD_SECONDS = 0.05f;

// A column blinks at most once per call, if it is held at iHoldRow or has a steppable note from
// iFirstRow to iLastRow inclusive. When the row has not moved that range is empty, but held
// columns still blink.
void BlinkPad(PlayerNumber pn, const NoteData& notes, int iFirstRow, int iLastRow, int iHoldRow)
{
    NoteData::TrackSet columns = notes.GetHeldTracks(iHoldRow);
    iLastRow = std::min(iLastRow, notes.GetNumRows() - 1);
    for (int iColumn = 0; iColumn < notes.GetNumTracks(); ++iColumn)
    {
        for (int iRow = iFirstRow; iRow <= iLastRow && !columns[iColumn]; ++iRow)
            columns[iColumn] = notes.GetTapNote(iColumn, iRow).IsSteppable();
        if (columns[iColumn])
            LIGHTSMAN->BlinkGameButton(GAMESTATE->GetCurrentStyle()->StyleInputToGameInput({pn, iColumn}));
    }
}
} // namespace

void GameplayLights::Load(const Song& song)
{
    // If the song has neither kind of chart, this stays empty and BlinkCabinet does nothing.
    m_CabinetLightsNoteData.Init();

    const Difficulty dc = StringToDifficulty(PREFSMAN->m_sLightsStepsDifficulty);
    if (const Steps* pLights = song.GetClosestNotes(STEPS_TYPE_LIGHTS_CABINET, dc))
    {
        pLights->GetNoteData(m_CabinetLightsNoteData);
    }
    else if (const Steps* pSteps = song.GetClosestNotes(GAMESTATE->GetCurrentStyle()->m_StepsType, dc))
    {
        NoteData notes;
        pSteps->GetNoteData(notes);
        NoteDataUtil::LoadTransformedLights(notes, m_CabinetLightsNoteData, NUM_CABINET_LIGHTS);
    }
    // BlinkCabinet looks only for rows that are not empty, so holds have to fill the rows they
    // cover.
    m_CabinetLightsNoteData.ConvertHoldNotesTo4s();
    m_iLastRow = NO_ROW;
}

void GameplayLights::Update(const Song& song, const PerPlayer<const NoteData*>& notes)
{
    const float fBeat = song.GetBeatFromElapsedTime(GAMESTATE->m_fMusicSeconds + LEAD_SECONDS);
    // Before the first row, nothing has been reached.
    const int iRow = std::clamp(TruncateToInt(fBeat * ROWS_PER_BEAT), NO_ROW, BeatToNoteRow(MAX_CHART_BEAT));

    // After row 96, a frame that reaches row 100 covers 97 to 100. At the start m_iLastRow is -1,
    // so row 0 is included.
    BlinkCabinet(m_iLastRow + 1, iRow);
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        if (notes[pn])
            BlinkPad(pn, *notes[pn], m_iLastRow + 1, iRow, RoundToInt(fBeat * ROWS_PER_BEAT));
    }

    const bool bCrossedBeat = RoundToInt(NoteRowToBeat(m_iLastRow)) != RoundToInt(NoteRowToBeat(iRow));
    if (bCrossedBeat && GAMESTATE->m_fSongBeat < song.m_fFirstBeat)
    {
        for (CabinetLight light : EnumRange(NUM_CABINET_LIGHTS))
            LIGHTSMAN->BlinkCabinetLight(light);
    }
    m_iLastRow = iRow;
}

void GameplayLights::BlinkCabinet(int iFirstRow, int iLastRow) const
{
    for (CabinetLight light : EnumRange(NUM_CABINET_LIGHTS))
    {
        // The range is empty when the music stands still or goes back, and the chart may have
        // fewer tracks than there are lamps.
        if (iFirstRow <= iLastRow && light < m_CabinetLightsNoteData.GetNumTracks() &&
            !m_CabinetLightsNoteData.IsRangeEmpty(light, iFirstRow, iLastRow))
            LIGHTSMAN->BlinkCabinetLight(light);
    }
}
