/*
 * Looks a short way ahead of the music for the nearest unseen row of notes and schedules a click
 * for it, keeping the last row examined in m_iLastRow between frames.
 */
#include "screen/stage/AssistTick.h"

#include "core/MathUtil.h"
#include "notes/NoteData.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "song/Song.h"
#include "theme/ThemeMetric.h"

#include <algorithm>

namespace
{
// How far into the sound its click lies.
const ThemeMetric<float> TICK_EARLY_SECONDS("ScreenGameplay", "TickEarlySeconds");
constexpr float LOOK_AHEAD_SECONDS = 0.25f;
} // namespace

void AssistTick::Update(const Song& song, const NoteData& notes)
{
    if (!m_sound.IsLoaded())
        return;

    const float fNow = GAMESTATE->m_fMusicSeconds;
    const float fHorizon = fNow + SOUND->GetPlayLatency() + TICK_EARLY_SECONDS + LOOK_AHEAD_SECONDS;
    // A tick is handed over only once the music is this near, when its position is sure.
    const int iRow = TruncateToInt(song.GetBeatFromElapsedTime(fHorizon) * ROWS_PER_BEAT);
    // If the music has jumped back, say from row 480 to 96, the rows up to 96 count as unseen
    // again. The maximum keeps rows before 0 out of the search.
    const int iSeenRow = iRow < m_iLastRow ? NO_ROW : std::max(m_iLastRow, NO_ROW);
    m_iLastRow = iRow;

    for (int iTickRow = std::min(iRow, notes.GetNumRows() - 1); iTickRow > iSeenRow; --iTickRow)
    {
        if (!notes.IsThereATapOrHoldHeadAtRow(iTickRow))
            continue;

        const float fMusicSecondsLeft = song.GetElapsedTimeFromBeat(NoteRowToBeat(iTickRow)) - fNow;
        CoreSoundParams params;
        // Song time is divided by the music rate to get real time: 0.3 seconds of music at rate
        // 1.5 are 0.2 seconds away.
        params.m_StartTime = GAMESTATE->m_BeatUpdateTime.Plus(
            fMusicSecondsLeft / GAMESTATE->m_SongOptions.m_fMusicRate - TICK_EARLY_SECONDS);
        m_sound.Play(&params);
        return;
    }
}
