// The step editor's keys.
#include "screen/editor/ScreenEdit.h"

#include "core/PrefsManager.h"
#include "input/InputFilter.h"
#include "rules/GameState.h"
#include "screen/ScreenManager.h"
#include "screen/editor/ChartEditing.h"
#include "song/ChartTags.h"
#include "song/Song.h"

#include <algorithm>

namespace
{
// A key's place in this string is its track: '1' is track 0 and '0' is track 9.
constexpr std::string_view TRACK_KEYS = "1234567890";

// A key that adjusts a number moves it by this much, in seconds or BPM, and by a fraction of it with Alt.
constexpr float ADJUST_STEP = 0.02f;
constexpr float FINE_TEMPO = 0.5f;
constexpr float FINE_STOP = 0.25f;
constexpr float FINE_OFFSET = 0.05f;
// A key that is held down moves the number by 0.2 at each slow repeat and by 0.8 at each fast one.
constexpr float SLOW_REPEAT_FACTOR = 10;
constexpr float FAST_REPEAT_FACTOR = 40;

// Neighbours differ by a factor of 2, which is what Zoom multiplies or divides by. A level that
// breaks this pattern could not be reached with the keys.
constexpr float ZOOM_LEVELS[] = {1, 2, 4};

bool IsHeld(DeviceButton key)
{
    return INPUTFILTER->IsBeingPressed(DeviceInput(DEVICE_KEYBOARD, key));
}

float GetStep(InputEventType type)
{
    return ADJUST_STEP * (type == IET_FAST_REPEAT   ? FAST_REPEAT_FACTOR
                          : type == IET_SLOW_REPEAT ? SLOW_REPEAT_FACTOR
                                                    : 1);
}

float GetStep(const ScreenInput& input, float fFineFactor)
{
    // Alt wins over the repeat speed: a key held with Alt keeps taking the same fine step and does
    // not speed up.
    return input.held.alt ? ADJUST_STEP * fFineFactor : GetStep(input.type);
}

// A number that a key would take past what a song file holds stops at the bound, and the screen tells why.
void SayWhereItStopped(const std::optional<float>& fBound, const char* szWhat, const char* szUnit)
{
    // An empty bound means that the number was not stopped, so nothing is shown.
    if (fBound)
        SCREENMAN->SystemMessage(FormatString("%s goes no further than %.7g %s.", szWhat, *fBound, szUnit));
}

void AdjustOffset(TimingData& timing, float fDelta)
{
    SayWhereItStopped(ChartEditing::AdjustWithin(timing.m_fBeat0OffsetInSeconds, fDelta, ChartTags::OFFSET_SECONDS),
                      "The offset", "seconds");
}

void AdjustPreview(Song& song, const ScreenInput& input, float fDelta)
{
    // Shift picks the length, and without it the start moves. The messages below follow the same
    // choice.
    const bool bLength = input.held.IsShifted();
    const ChartEditing::PreviewChange change =
        bLength ? ChartEditing::AdjustPreviewLength(song, fDelta) : ChartEditing::AdjustPreviewStart(song, fDelta);
    if (change.bNoRoom && bLength)
        return SCREENMAN->SystemMessage(FormatString("The preview's length can't change: it starts less than %g "
                                                     "seconds before the end of the music.",
                                                     Song::MIN_SAMPLE_SECONDS));
    if (change.bNoRoom)
        return SCREENMAN->SystemMessage("The preview's start can't move: the music is no longer than the preview.");
    SayWhereItStopped(change.fBound, bLength ? "The preview's length" : "The preview's start", "seconds");
}

void ToggleAssistTick()
{
    GAMESTATE->m_SongOptions.m_bAssistTick = !GAMESTATE->m_SongOptions.m_bAssistTick;
}

void ToggleAutoPlay()
{
    PREFSMAN->m_bAutoPlay = !PREFSMAN->m_bAutoPlay;
    // The control of each human player is switched along with the preference, so a playback that
    // is already running follows the change at once.
    for (const PlayerNumber pn : HumanPlayers())
        GAMESTATE->m_PlayerControl[pn] = PREFSMAN->m_bAutoPlay ? PC_AUTOPLAY : PC_HUMAN;
}
} // namespace

void ScreenEdit::Input(const ScreenInput& input)
{
    if (IsTransitioning())
        return;

    switch (m_EditMode)
    {
    case MODE_EDITING: InputEdit(input); break;
    case MODE_RECORDING: InputRecord(input); break;
    case MODE_PLAYING: InputPlay(input); break;
    }
    // The mode is read again because the key may have changed it: P can start playing, and Escape
    // can end it. The text is refreshed only if the editor is in editing mode after the key.
    if (m_EditMode == MODE_EDITING)
        UpdateTextInfo();
}

void ScreenEdit::InputEdit(const ScreenInput& input)
{
    // Must come before the test below, which lets no release through. Once the anchor is
    // forgotten, the next move with Shift starts a new selection from where the cursor is then.
    if (input.type == IET_RELEASE && (input.IsKey(KEY_LSHIFT) || input.IsKey(KEY_RSHIFT)))
        m_fShiftAnchorBeat.reset();
    if (input.DeviceI.device != DEVICE_KEYBOARD || !input.IsPressOrRepeat())
        return;

    // A first press goes through both handlers, a repeat only through this one. A key handled in
    // both would act twice on its first press.
    HandleRepeatingKey(input);
    if (input.IsFirstPress())
        HandleSinglePress(input);
}

void ScreenEdit::HandleRepeatingKey(const ScreenInput& input)
{
    TimingData& timing = m_pSong->m_Timing;
    const float fBeat = GAMESTATE->m_fSongBeat;
    const bool bCtrl = input.held.ctrl;
    switch (input.DeviceI.button)
    {
    // Ctrl turns the cursor keys into zoom keys: up halves the scroll speed and down doubles it.
    case KEY_UP: return bCtrl ? Zoom(0.5f) : MoveCursor(input, -NoteTypeToBeat(GetSnap()));
    case KEY_DOWN: return bCtrl ? Zoom(2) : MoveCursor(input, NoteTypeToBeat(GetSnap()));
    case KEY_PGUP:
    case KEY_PGDN:
        if (!bCtrl)
            MoveCursor(input, input.IsKey(KEY_PGUP) ? -BEATS_PER_MEASURE : BEATS_PER_MEASURE);
        return;
    case KEY_LEFT:
    case KEY_RIGHT:
        // The cursor is put on the new grid only when the display reports that the snap mode
        // changed.
        if (input.IsKey(KEY_LEFT) ? m_SnapDisplay.PrevSnapMode() : m_SnapDisplay.NextSnapMode())
            OnSnapModeChange();
        return;
    case KEY_F5: return SwitchSteps(-1);
    case KEY_F6: return SwitchSteps(+1);
    case KEY_F7:
    case KEY_F8:
    {
        // The left key of each pair lowers the value and the right one raises it. The change
        // applies at the cursor's beat.
        const float fDelta = input.IsKey(KEY_F7) ? -GetStep(input, FINE_TEMPO) : GetStep(input, FINE_TEMPO);
        return SayWhereItStopped(ChartEditing::AdjustTempo(timing, fBeat, fDelta), "The tempo", "BPM");
    }
    case KEY_F9:
    case KEY_F10:
    {
        const float fDelta = input.IsKey(KEY_F9) ? -GetStep(input, FINE_STOP) : GetStep(input, FINE_STOP);
        return SayWhereItStopped(ChartEditing::AdjustStop(timing, fBeat, fDelta), "A stop", "seconds");
    }
    case KEY_F11: return AdjustOffset(timing, -GetStep(input, FINE_OFFSET));
    case KEY_F12: return AdjustOffset(timing, GetStep(input, FINE_OFFSET));
    // Takes only the repeat type, so Alt gives no finer step here. Shift is read in AdjustPreview.
    case '[': return AdjustPreview(*m_pSong, input, -GetStep(input.type));
    case ']': return AdjustPreview(*m_pSong, input, GetStep(input.type));
    case KEY_INSERT:
        // Goes through the area menu's handler, so the key and the menu entry share one way of
        // changing the chart.
        HandleAreaMenuChoice(bCtrl ? AREA_SHIFT_TIMING_DOWN : AREA_INSERT_BEAT);
        return SCREENMAN->PlayInvalidSound();
    case KEY_DEL:
        HandleAreaMenuChoice(bCtrl ? AREA_SHIFT_TIMING_UP : AREA_DELETE_BEAT);
        return SCREENMAN->PlayInvalidSound();
    }
}

// A repeat of these would undo the press, or reopen the menu that the same key has just closed.
void ScreenEdit::HandleSinglePress(const ScreenInput& input)
{
    const ModifierKeys& held = input.held;
    // Track keys are tried before the switch. A digit beyond the chart's tracks yields nothing and
    // matches no case below either.
    if (const std::optional<int> track = GetTrackOfKey(input.DeviceI.button, held))
        return ToggleNote(*track, held);

    switch (input.DeviceI.button)
    {
    case KEY_HOME: return JumpTo(0);
    case KEY_END: return JumpTo(Notes().GetLastBeat());
    case KEY_SPACE: m_Selection.Mark(GAMESTATE->m_fSongBeat); return m_soundMarker.Play();
    case KEY_ENTER:
    case KEY_KP_ENTER:
        return OpenMenu(EditorPopUps::MakeAreaMenu(m_Selection, ChartEditing::HasNotes(m_Clipboard)), MSG_EditAreaMenu);
    case KEY_ESC: return OpenMenu(EditorPopUps::MakeMainMenu(), MSG_EditMainMenu);
    // MSG_None, as the list of shortcuts has no answer to handle.
    case KEY_F1: return OpenMenu(EditorPopUps::MakeShortcuts(), MSG_None);
    case KEY_F4: return ToggleAssistTick();
    case 'm': return PlayPreviewMusic();
    case 'b': return HandleMainMenuChoice(MAIN_BG_CHANGE);
    case 'c':
        return OpenMenu(EditorPopUps::MakeCourseDisplay(GetCoursesWithSong(), m_pAttacksFromCourse),
                        MSG_EditCourseDisplay);
    case 'p':
        // Ctrl is tested before Shift, so it wins when both are held. The first two choices set
        // the selection themselves, but a plain P needs one that is set already, because
        // EnterPlayback asserts it.
        if (held.ctrl)
            HandleMainMenuChoice(MAIN_PLAY_WHOLE_SONG);
        else if (held.IsShifted())
            HandleMainMenuChoice(MAIN_PLAY_TO_END);
        else if (m_Selection.IsSet())
            StartPlaying();
        return;
    case 'r':
        // Recording keeps only the rows of the selection, and EnterPlayback asserts that there is
        // one.
        if (held.ctrl && m_Selection.IsSet())
            StartRecording();
        return;
    }
}

// Finds the track that a number key stands for, or nothing if the key is no track key or the chart
// has too few tracks. Alt reaches the second half: with 8 tracks, '3' is track 2 and Alt with '3'
// is 2 + 4 = track 6. With 4 tracks, '3' with Alt gives 2 + 2 = 4, which is past the last track,
// 3, so there is none.
std::optional<int> ScreenEdit::GetTrackOfKey(DeviceButton key, const ModifierKeys& held) const
{
    const auto it = std::ranges::find(TRACK_KEYS, key);
    const int iNumTracks = GetNotes().GetNumTracks();
    const int iTrack = static_cast<int>(it - TRACK_KEYS.begin()) + (held.alt ? iNumTracks / 2 : 0);
    if (it == TRACK_KEYS.end() || iTrack >= iNumTracks)
        return std::nullopt;
    return iTrack;
}

void ScreenEdit::ToggleNote(int iTrack, const ModifierKeys& held)
{
    const int iRow = BeatToNoteRow(GAMESTATE->m_fSongBeat);
    // A note that is there is removed whatever its kind and whichever Shift is held. Only an empty
    // place goes on to get a new note.
    if (ChartEditing::RemoveNote(Notes(), iTrack, iRow))
        return;

    if (held.leftShift)
        Notes().SetTapNote(iTrack, iRow, TAP_MINE);
    else if (held.rightShift)
    {
        // The attack is laid much later, after the menu for its length and the screen for its
        // modifiers. The track is kept here until InsertAttack reads it, while the row is taken
        // from the cursor at that time.
        m_iAttackTrack = iTrack;
        OpenMenu(EditorPopUps::MakeInsertAttack(), MSG_EditInsertAttack);
    }
    else
        ChartEditing::LayTap(Notes(), iTrack, iRow);
}

// Moves the cursor by a number of beats and snaps it. On the way it lays a hold on each track
// whose number key is down, and stretches the selection if Shift is held.
void ScreenEdit::MoveCursor(const ScreenInput& input, float fBeats)
{
    const float fFrom = GAMESTATE->m_fSongBeat;
    const float fTo = ChartEditing::SnapBeat(fFrom + fBeats, GetSnap());
    for (const char key : TRACK_KEYS)
    {
        // The track is looked up with the modifiers of the cursor key, so Alt picks the second
        // half here too. When the cursor moves up, fTo lies before fFrom, so LayHold has to take
        // its ends in either order.
        if (const std::optional<int> track = GetTrackOfKey(key, input.held); track && IsHeld(key))
            ChartEditing::LayHold(Notes(), *track, fFrom, fTo);
    }
    if (input.held.IsShifted())
    {
        // The first move with Shift sets the anchor and later ones keep it. Starting at beat 4 and
        // moving to 5 and then 6 spans 4 to 6, and going back to 3 spans 3 and 4.
        m_fShiftAnchorBeat = m_fShiftAnchorBeat.value_or(fFrom);
        m_Selection.Span(*m_fShiftAnchorBeat, fTo);
    }
    JumpTo(fTo);
}

void ScreenEdit::JumpTo(float fBeat)
{
    GAMESTATE->m_fSongBeat = fBeat;
    m_soundChangeLine.Play();
}

void ScreenEdit::Zoom(float fFactor)
{
    const auto isLevel = [](float f) { return std::ranges::count(ZOOM_LEVELS, f) > 0; };
    float& fScrollSpeed = GAMESTATE->m_PlayerOptions[PLAYER_1].m_fScrollSpeed;
    // Both the present and the new speed must be levels. From 4, doubling gives 8 and is refused.
    // A speed of 1.5, set in the options, is left alone. Comparing floats exactly works because
    // the levels and factors are powers of two.
    if (!isLevel(fScrollSpeed) || !isLevel(fScrollSpeed * fFactor))
        return;
    fScrollSpeed *= fFactor;
    m_soundMarker.Play();
    GAMESTATE->StoreSelectedOptions();
}

void ScreenEdit::OnSnapModeChange()
{
    m_soundChangeSnap.Play();
    // The cursor may lie between the rows of the new snap. ToggleNote lays notes at the cursor's
    // beat as it is, so they would land off the grid if the cursor stayed there.
    GAMESTATE->m_fSongBeat = ChartEditing::SnapBeatBack(GAMESTATE->m_fSongBeat, GetSnap());
}

void ScreenEdit::InputRecord(const ScreenInput& input)
{
    // Repeats and releases are ignored. How long a button stays down is found later by RecordHold,
    // from the button's history.
    if (!input.IsFirstPress())
        return;
    if (input.IsKey(KEY_ESC))
        return StopPlayback();

    // Where the song was when the button went down, however late the frame that hands it over.
    const CoreTimer pressed = input.DeviceI.ts.IsZero() ? CoreTimer() : input.DeviceI.ts;
    const float fBeat = GetBeatAt(pressed);
    // Presses in the music before the chart are dropped, but one slightly early for beat 0 counts.
    // With a snap of 1 beat the limit is -0.5: a press at -0.4 is kept and one at -0.6 is not.
    const bool bInLeadIn = fBeat < -NoteTypeToBeat(GetSnap()) / 2;
    const int iTrack = input.StyleI.col;
    // The range test protects the note data and m_RecordedPresses, both of which are indexed by
    // the track.
    if (input.StyleI.player != PLAYER_1 || iTrack < 0 || iTrack >= m_NoteFieldRecord.m_NoteData.GetNumTracks() ||
        bInLeadIn)
        return;
    // An earlier press of the track, let go since, is done with first.
    RecordHold(iTrack);
    // Each press starts as a tap. RecordHold lays a hold from the same beat if the button stays
    // down long enough.
    ChartEditing::LayTap(m_NoteFieldRecord.m_NoteData, iTrack, BeatToNoteRow(ChartEditing::SnapBeat(fBeat, GetSnap())));
    m_NoteFieldRecord.Step(iTrack, TNS_MARVELOUS);
    // The beat is kept unsnapped, as RecordHold snaps it itself, and the time stamp is what it
    // measures the length of the press from.
    m_RecordedPresses[iTrack] = RecordedPress{pressed, fBeat};
}

void ScreenEdit::InputPlay(const ScreenInput& input)
{
    if (!input.IsFirstPress())
        return;
    if (input.IsKey(KEY_ESC))
        return StopPlayback();

    // While playing, F8 toggles autoplay and does not touch the tempo. F11 and F12 reach the
    // editing handler to shift the offset, but only by one step a press, since repeats were turned
    // away above.
    if (input.IsKey(KEY_F4))
        ToggleAssistTick();
    else if (input.IsKey(KEY_F8))
        ToggleAutoPlay();
    else if (input.IsKey(KEY_F11) || input.IsKey(KEY_F12))
        HandleRepeatingKey(input);

    // With autoplay on, the player's own presses are not passed on as steps.
    if (input.StyleI.player == PLAYER_1 && !PREFSMAN->m_bAutoPlay)
        m_Player.Step(input.StyleI.col, input.DeviceI.ts);
}
