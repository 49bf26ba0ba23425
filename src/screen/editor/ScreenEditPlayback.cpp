// Playing and recording the selection to the music.
#include "screen/editor/ScreenEdit.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "course/Course.h"
#include "input/CoreInput.h"
#include "input/InputFilter.h"
#include "input/InputMapper.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/editor/ChartEditing.h"
#include "screen/editor/EditorSession.h"
#include "song/Song.h"

#include <algorithm>

namespace
{
// Played before and after the selection.
constexpr float MARGIN_BEATS = 4;
// A recorded press that lasts longer is a hold.
constexpr float LONGEST_TAP_SECONDS = 0.3f;
constexpr int RECORD_FIRST_PIXEL = -150;
constexpr int RECORD_LAST_PIXEL = 350;
constexpr float RECORD_REVERSE_OFFSET = 350;
constexpr float NOTHING_DRAWN_YET = -100;
constexpr float PREVIEW_FADE_SECONDS = 1.5f;

// The input is known up to now, or up to when the devices that are read once a frame were read last.
CoreTimer GetInputKnownUpTo()
{
    const std::optional<CoreTimer> since = INPUTMAN ? INPUTMAN->GetUnreportedSince() : std::nullopt;
    return since.value_or(CoreTimer());
}
} // namespace

void ScreenEdit::StartPlaying()
{
    EnterPlayback(MODE_PLAYING);
    SetupCourseAttacks();
    m_Player.Load(PLAYER_1, Notes());
    GAMESTATE->m_PlayerControl[PLAYER_1] = PREFSMAN->m_bAutoPlay ? PC_AUTOPLAY : PC_HUMAN;
    StartMusic();
}

void ScreenEdit::StartRecording()
{
    EnterPlayback(MODE_RECORDING);
    m_RecordedPresses.fill(std::nullopt);
    m_NoteFieldRecord.Load(Notes(), PLAYER_1, RECORD_FIRST_PIXEL, RECORD_LAST_PIXEL, RECORD_REVERSE_OFFSET);
    StartMusic();
}

void ScreenEdit::EnterPlayback(EditMode mode)
{
    ASSERT(m_Selection.IsSet());
    SOUND->StopMusic();
    m_EditMode = mode;
    GAMESTATE->m_bPastIntro = true;
    GAMESTATE->ResetNoteSkins();
    GAMESTATE->UpdateSongPosition(m_pSong->GetElapsedTimeFromBeat(m_Selection.fBegin - MARGIN_BEATS),
                                  m_pSong->m_Timing);

    m_bShowSongBackground = PREFSMAN->m_bShowBGChangesPlay;
    if (!m_bShowSongBackground)
        return;
    // Backgrounds are laid out up to the song's last note.
    ChartEditing::StoreNotes(*m_pSteps, Notes());
    m_pSong->ReCalculateRadarValuesAndLastBeat();
    m_Background.LoadFromSong(m_pSong);
    m_Foreground.Load(m_pSong);
}

void ScreenEdit::StartMusic()
{
    CoreSoundParams params;
    params.m_fStartSecond = GAMESTATE->m_fMusicSeconds;
    params.SetPlaybackRate(GAMESTATE->m_SongOptions.m_fMusicRate);
    params.m_bAccurateSync = true;
    params.m_StopMode = STOPMODE_CONTINUE;
    LOG->Trace("Starting playback at %f", params.m_fStartSecond);
    m_soundMusic.Play(&params);
}

void ScreenEdit::SetupCourseAttacks()
{
    GAMESTATE->m_fLastDrawnBeat[PLAYER_1] = NOTHING_DRAWN_YET;
    GAMESTATE->m_PendingAttacks[PLAYER_1].clear();
    GAMESTATE->RemoveActiveAttacksForPlayer(PLAYER_1);
    if (!m_pAttacksFromCourse)
        return;

    // Authors time attacks in a text editor, between one playing and the next.
    EditorSession::ReloadCourse(*m_pAttacksFromCourse);
    if (const CourseEntry* pEntry = m_pAttacksFromCourse->FindFixedSong(m_pSong))
    {
        for (const Attack& attack : pEntry->attacks)
            GAMESTATE->LaunchAttack(PLAYER_1, attack);
    }
}

void ScreenEdit::UpdatePlayback(float fDeltaTime)
{
    if (m_soundMusic.IsPlaying())
    {
        CoreTimer timestamp;
        const float fSeconds = m_soundMusic.GetPositionSeconds(nullptr, &timestamp);
        GAMESTATE->UpdateSongPosition(fSeconds, m_pSong->m_Timing, timestamp);
    }
    if (GAMESTATE->m_fSongBeat > m_Selection.fEnd + MARGIN_BEATS)
    {
        StopPlayback();
        GAMESTATE->m_fSongBeat = m_Selection.fEnd;
        return;
    }

    if (m_bShowSongBackground)
    {
        m_Background.Update(fDeltaTime);
        m_Foreground.Update(fDeltaTime);
    }
    if (m_EditMode == MODE_RECORDING)
    {
        RecordHolds();
        m_NoteFieldRecord.Update(fDeltaTime);
        return;
    }
    m_Player.Update(fDeltaTime);
    if (GAMESTATE->m_SongOptions.m_bAssistTick)
        m_AssistTick.Update(*m_pSong, m_Player.GetNoteData());
}

void ScreenEdit::RecordHolds()
{
    for (int iTrack = 0; iTrack < m_NoteFieldRecord.m_NoteData.GetNumTracks(); ++iTrack)
        RecordHold(iTrack);
}

// A press that lasts turns into a hold: from its stamp to its release's, or, while it lasts, to where the input is
// known, so that a slow frame neither shortens nor lengthens it. Only the selection is kept, so a hold ends on its end
// at the latest: the take's rows are the selection's, both ends included, and a hold that ran on past them would come
// back from them one row longer, off the snap.
void ScreenEdit::RecordHold(int iTrack)
{
    std::optional<RecordedPress>& pressed = m_RecordedPresses[iTrack];
    if (!pressed)
        return;

    static ButtonHistory s_History;
    INPUTMAPPER->GetButtonHistory(StyleInput{PLAYER_1, iTrack}, pressed->when, s_History);
    const bool bLetGo = !s_History.bDownAtStart || !s_History.changes.empty();
    const CoreTimer end = !s_History.bDownAtStart     ? pressed->when
                          : s_History.changes.empty() ? GetInputKnownUpTo()
                                                      : s_History.changes.front();
    const float fHeadBeat = ChartEditing::SnapBeat(pressed->fBeat, GetSnap());
    const float fTailBeat = std::min(ChartEditing::SnapBeat(GetBeatAt(end), GetSnap()), m_Selection.fEnd);
    if (end.Minus(pressed->when) > LONGEST_TAP_SECONDS && fHeadBeat < fTailBeat)
        ChartEditing::LayHold(m_NoteFieldRecord.m_NoteData, iTrack, fHeadBeat, fTailBeat);
    if (bLetGo)
        pressed.reset();
}

float ScreenEdit::GetBeatAt(const CoreTimer& when) const
{
    return m_pSong->GetBeatFromElapsedTime(GAMESTATE->GetMusicSecondsAt(when));
}

void ScreenEdit::StopPlayback()
{
    if (m_EditMode == MODE_RECORDING)
        TransitionFromRecordToEdit();
    else
        TransitionToEdit();
}

void ScreenEdit::TransitionToEdit()
{
    m_Background.Unload();
    m_Foreground.Unload();
    m_bShowSongBackground = false;
    m_EditMode = MODE_EDITING;
    m_soundMusic.Stop();
    m_AssistTick.Stop();

    GAMESTATE->m_bPastIntro = false;
    GAMESTATE->m_fSongBeat = ChartEditing::SnapBeat(GAMESTATE->m_fSongBeat, GetSnap());
    GAMESTATE->RemoveAllActiveAttacks();
    GAMESTATE->m_ShownPlayerOptions[PLAYER_1] = GAMESTATE->m_PlayerOptions[PLAYER_1];
    LOG->Trace("Playback stopped");
}

void ScreenEdit::TransitionFromRecordToEdit()
{
    TransitionToEdit();
    Notes().CopyRange(m_NoteFieldRecord.m_NoteData, m_Selection.GetFirstRow(), m_Selection.GetLastRow(),
                      m_Selection.GetFirstRow());
}

void ScreenEdit::PlayPreviewMusic()
{
    // Music that is playing already would carry on.
    SOUND->StopMusic();
    SOUND->PlayMusic(m_pSong->GetMusicPath(), false, m_pSong->m_fMusicSampleStartSeconds,
                     m_pSong->m_fMusicSampleLengthSeconds, PREVIEW_FADE_SECONDS, false);
}
