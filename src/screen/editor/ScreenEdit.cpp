/*
 * Sets up the step editor and runs it frame by frame. The constructor prepares the game state,
 * loads the chart's notes into the fields, and then starts the opening transition and the info
 * panel's timer. In each frame Update advances playback unless the mode is editing, and lets
 * m_fTrailingBeat follow the cursor; DrawPrimitives then shows the view of the current mode.
 * HandleScreenMessage keeps the panel fresh, carries the cursor over a loss of focus, and passes
 * other messages on to HandleMenuMessage.
 */
#include "screen/editor/ScreenEdit.h"

#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/ScreenRequirements.h"
#include "screen/editor/EditorSession.h"
#include "song/Song.h"
#include "song/Steps.h"
#include "theme/NoteSkinManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <cmath>

REGISTER_SCREEN(ScreenEdit);

namespace
{
constexpr float SCREEN_WIDTH = 640;
constexpr float CENTER_X = 320;
constexpr float CENTER_Y = 240;
constexpr float EDIT_ZOOM = 0.5f;
constexpr int EDIT_FIRST_PIXEL = -240;
constexpr int EDIT_LAST_PIXEL = 800;
constexpr float EDIT_REVERSE_OFFSET = 720;
// Half of the zoomed reverse offset above the centre: 240 - 0.5 * 720 / 2 = 60. The snap display
// is placed at this height.
constexpr float RECEPTORS_Y = CENTER_Y - EDIT_ZOOM * EDIT_REVERSE_OFFSET / 2;
constexpr float HELP_X = 4;
constexpr float INFO_X = 526;
constexpr float PANEL_TEXT_Y = 40;
constexpr float INFO_TEXT_ZOOM = 0.5f;
// No smaller than the smallest text of the theme elsewhere; the widest line still fits the panel.
constexpr float HELP_TEXT_ZOOM = 0.56f;
constexpr float INFO_REFRESH_SECONDS = 0.5f;
constexpr const char* EDITOR_NOTE_SKIN = "note";

constexpr const char* EDIT_HELP_TEXT = "Up/Down:\n     change beat\n"
                                       "Left/Right:\n     change snap\n"
                                       "Number keys:\n     add/remove\n     tap note\n"
                                       "Create hold note:\n     Hold a number\n     while moving\n     Up or Down\n"
                                       "Space bar:\n     Set area\n     marker\n"
                                       "Enter:\n     Area Menu\n"
                                       "Escape:\n     Main Menu\n"
                                       "F1:\n     Show\n     keyboard\n     shortcuts\n";

void UseEditorNoteSkin()
{
    // If the theme lacks this skin, the player's current one stays. The reset runs either way.
    if (NOTESKIN->DoesNoteSkinExist(EDITOR_NOTE_SKIN))
        GAMESTATE->m_PlayerOptions[PLAYER_1].m_sNoteSkin = EDITOR_NOTE_SKIN;
    GAMESTATE->ResetNoteSkins();
}

void PrepareGameState()
{
    SOUND->HandleSongTimer(false);
    EditorSession::JoinBothSides();
    GAMESTATE->m_bPastIntro = false;
    GAMESTATE->m_bInEditor = true;
    GAMESTATE->m_fSongBeat = 0;
    GAMESTATE->m_PlayerControl[PLAYER_1] = PC_HUMAN;
    GAMESTATE->m_PlayerOptions[PLAYER_1].m_fScrollSpeed = 1;
    GAMESTATE->m_SongOptions.m_fMusicRate = 1;
    UseEditorNoteSkin();
    // What is stored here is the set with scroll speed 1, music rate 1 and the editor's note skin.
    // Init then resets the player's options, so the note skin has to be chosen a second time.
    GAMESTATE->StoreSelectedOptions();

    GAMESTATE->m_PlayerOptions[PLAYER_1].Init();
    UseEditorNoteSkin();
}

void LoadPanelText(BitmapText& text, float fX, float fZoom)
{
    text.LoadFromFont(THEME->GetPathF("Common normal"));
    text.SetXY(fX, PANEL_TEXT_Y);
    text.SetHorizAlign(HALIGN_LEFT);
    text.SetVertAlign(VALIGN_TOP);
    text.SetZoom(fZoom);
    text.SetShadowLength(0);
}

CStdStr DescribeMarker(float fBeat)
{
    // NOT_SET is a marker value and not a beat, so it is compared exactly and never printed as a
    // number.
    return fBeat == Selection::NOT_SET ? CStdStr("not set") : FormatString("%.2f", fBeat);
}
} // namespace

// The initialisers only copy the pointers. The three requirement checks come before anything
// follows them, as LoadNoteFields and LoadSounds do without a test for null.
ScreenEdit::ScreenEdit(const CStdStr& sName)
    : Screen(sName), m_pSong(GAMESTATE->m_pCurSong), m_pSteps(GAMESTATE->m_pCurSteps[PLAYER_1])
{
    LOG->Trace("ScreenEdit::ScreenEdit()");
    ScreenRequirements::RequireSong(m_sName);
    ScreenRequirements::RequireSteps(m_sName);
    ScreenRequirements::RequireStyle(m_sName);
    PrepareGameState();

    m_BGAnimation.LoadFromAniDir(THEME->GetPathB("ScreenEdit background"));
    LoadNoteFields();
    RememberSavedState();
    LoadPanels();
    LoadSounds();
    m_In.Load(THEME->GetPathB("ScreenEdit in"));
    m_In.StartTransitioning();
    m_Out.Load(THEME->GetPathB("ScreenEdit out"));

    // Counts the notes and writes to m_textInfo, so LoadNoteFields and LoadPanels must have run.
    // The message posted next starts the regular refresh.
    UpdateTextInfo();
    PostScreenMessage(MSG_EditRefreshInfo, INFO_REFRESH_SECONDS);
}

ScreenEdit::~ScreenEdit()
{
    LOG->Trace("ScreenEdit::~ScreenEdit()");
    m_soundMusic.Stop();
    // Left as the program ends. A new screen has the unsaved work dropped before it is built (BeforeReplaced).
    if (HasUnsavedChanges())
        RevertSong();
}

void ScreenEdit::LoadNoteFields()
{
    NoteData notes;
    m_pSteps->GetNoteData(notes);
    // The clipboard gets the chart's track count at once, before anything has been copied.
    m_Clipboard.SetNumTracks(notes.GetNumTracks());

    // First, because it also sets up the columns for the other two fields.
    m_Player.Load(PLAYER_1, notes);
    m_Player.SetX(CENTER_X);

    m_NoteFieldEdit.SetXY(CENTER_X, CENTER_Y);
    m_NoteFieldEdit.SetZoom(EDIT_ZOOM);
    m_NoteFieldEdit.Load(notes, PLAYER_1, EDIT_FIRST_PIXEL, EDIT_LAST_PIXEL, EDIT_REVERSE_OFFSET);
    // Only placed here, at full size; unlike the edit field, it is given no notes yet.
    m_NoteFieldRecord.SetXY(CENTER_X, CENTER_Y);

    m_SnapDisplay.SetXY(CENTER_X, RECEPTORS_Y);
    m_SnapDisplay.SetZoom(EDIT_ZOOM);
    m_SnapDisplay.Load();
}

void ScreenEdit::LoadPanels()
{
    m_sprHelp.Load(THEME->GetPathG("ScreenEdit help"));
    m_sprHelp.SetHorizAlign(HALIGN_LEFT);
    m_sprHelp.SetXY(0, CENTER_Y);
    LoadPanelText(m_textHelp, HELP_X, HELP_TEXT_ZOOM);
    m_textHelp.SetText(EDIT_HELP_TEXT);

    m_sprInfo.Load(THEME->GetPathG("ScreenEdit Info"));
    m_sprInfo.SetHorizAlign(HALIGN_RIGHT);
    m_sprInfo.SetXY(SCREEN_WIDTH, CENTER_Y);
    LoadPanelText(m_textInfo, INFO_X, INFO_TEXT_ZOOM);
}

void ScreenEdit::LoadSounds()
{
    m_soundChangeLine.Load(THEME->GetPathS("ScreenEdit line"));
    m_soundChangeSnap.Load(THEME->GetPathS("ScreenEdit snap"));
    m_soundMarker.Load(THEME->GetPathS("ScreenEdit marker"));
    m_soundMusic.Load(m_pSong->GetMusicPath());
    m_AssistTick.Load(THEME->GetPathS("ScreenEdit assist tick"));
}

void ScreenEdit::Update(float fDeltaTime)
{
    // Playback goes first, so the trailing beat is eased towards the beat as playback leaves it in
    // this frame.
    if (m_EditMode != MODE_EDITING)
        UpdatePlayback(fDeltaTime);
    UpdateTrailingBeat(fDeltaTime);

    // The loading functions don't add these actors as children. They are drawn by hand, and so
    // have to be updated by hand as well.
    for (Actor* pActor : std::initializer_list<Actor*>{&m_BGAnimation, &m_SnapDisplay, &m_NoteFieldEdit, &m_sprHelp,
                                                       &m_textHelp, &m_sprInfo, &m_textInfo, &m_In, &m_Out})
        pActor->Update(fDeltaTime);
    Screen::Update(fDeltaTime);
}

// Scrolls at a steady pace on screen, and closes a long gap faster.
void ScreenEdit::UpdateTrailingBeat(float fDeltaTime)
{
    constexpr float CLOSE_ENOUGH_BEATS = 0.01f;
    constexpr float BEATS_PER_SECOND = 40;
    constexpr float FAR_BEATS = 10;
    constexpr float GAP_SHARE_PER_SECOND = 5;
    constexpr float SLOWEST_SCROLL_SPEED = 0.01f;

    const float fGap = std::abs(GAMESTATE->m_fSongBeat - m_fTrailingBeat);
    // The lower limit keeps the division below from reaching zero, and caps the basic pace at 40 /
    // 0.01 = 4000 beats per second.
    const float fScrollSpeed = std::max(GAMESTATE->m_ShownPlayerOptions[PLAYER_1].m_fScrollSpeed, SLOWEST_SCROLL_SPEED);
    // At scroll speed 1, a gap of 5 beats closes at 40 beats per second and a gap of 20 at 40 + 20
    // * 5 = 140. Scroll speed 2 spreads the beats wider, so the basic pace drops to 20.
    const float fPace = BEATS_PER_SECOND / fScrollSpeed + (fGap > FAR_BEATS ? fGap * GAP_SHARE_PER_SECOND : 0);
    if (fGap < CLOSE_ENOUGH_BEATS)
        m_fTrailingBeat = GAMESTATE->m_fSongBeat;
    else
        ApproachValue(m_fTrailingBeat, GAMESTATE->m_fSongBeat, fPace * fDeltaTime);
}

void ScreenEdit::DrawPrimitives()
{
    // The song's background goes under the notes and its foreground over them, so the two are
    // drawn at opposite ends of this method.
    if (m_bShowSongBackground)
        m_Background.Draw();
    else
        m_BGAnimation.Draw();

    switch (m_EditMode)
    {
    case MODE_EDITING: DrawEditing(); break;
    case MODE_RECORDING: m_NoteFieldRecord.Draw(); break;
    case MODE_PLAYING: m_Player.Draw(); break;
    }

    if (m_bShowSongBackground)
        m_Foreground.Draw();
}

void ScreenEdit::DrawEditing()
{
    m_sprHelp.Draw();
    m_textHelp.Draw();
    m_sprInfo.Draw();
    m_textInfo.Draw();
    m_SnapDisplay.Draw();

    // The field has its own copy of the markers, which is brought up to date before each drawing.
    m_NoteFieldEdit.m_fBeginMarker = m_Selection.fBegin;
    m_NoteFieldEdit.m_fEndMarker = m_Selection.fEnd;
    // The field is to be drawn around the trailing beat, so that beat stands in as the song beat
    // for this one call. With the cursor at 8 and the trailing beat at 6.5, the field is drawn at
    // 6.5 and the cursor is back at 8 afterwards. Returning before the restore would move the
    // cursor itself.
    const float fCursor = std::exchange(GAMESTATE->m_fSongBeat, m_fTrailingBeat);
    m_NoteFieldEdit.Draw();
    GAMESTATE->m_fSongBeat = fCursor;

    // The transitions come last so that they cover the panels and the notes.
    m_In.Draw();
    m_Out.Draw();
}

void ScreenEdit::UpdateTextInfo()
{
    // The chart may already be gone while the screen is being left, and a refresh posted earlier
    // can still arrive then.
    if (!m_pSteps)
        return;

    const float fBeat = GAMESTATE->m_fSongBeat;
    const std::pair<const char*, CStdStr> entries[] = {
        {"Current Beat", FormatString("%.2f", fBeat)},
        {"Current Second", FormatString("%.2f", m_pSong->GetElapsedTimeFromBeat(fBeat))},
        {"Snap to", NoteTypeToString(GetSnap()) + " notes"},
        {"Selection begin", DescribeMarker(m_Selection.fBegin)},
        {"Selection end", DescribeMarker(m_Selection.fEnd)},
        {"Difficulty", DifficultyToString(m_pSteps->GetDifficulty())},
        {"Description", m_pSteps->GetDescription()},
        {"Main title", m_pSong->m_sMainTitle},
        {"Sub title", m_pSong->m_sSubTitle},
        {"Tap Steps", FormatString("%d", Notes().GetNumTapNotes())},
        {"Hold Steps", FormatString("%d", Notes().GetNumHoldNotes())},
        {"Beat 0 Offset", FormatString("%.3f secs", m_pSong->m_Timing.m_fBeat0OffsetInSeconds)},
        {"Preview Start", FormatString("%.2f secs", m_pSong->m_fMusicSampleStartSeconds)},
        {"Preview Length", FormatString("%.2f secs", m_pSong->m_fMusicSampleLengthSeconds)},
    };

    CStdStr sText;
    for (const auto& [szCaption, sValue] : entries)
        sText += CStdStr(szCaption) + ":\n     " + sValue + "\n";
    m_textInfo.SetText(sText);
    // The crop width is in unzoomed text units, so the room on screen is divided by the zoom: (640
    // - 526) / 0.5 = 228.
    m_textInfo.CropToWidth(TruncateToInt((SCREEN_WIDTH - INFO_X) / INFO_TEXT_ZOOM));
}

void ScreenEdit::HandleScreenMessage(ScreenMessage message)
{
    switch (message)
    {
    // The song is dealt with before the next screen is requested.
    case MSG_GoToNextScreen: LeaveWithSavedSong(); return SCREENMAN->SetNewScreen("ScreenEditMenu");
    case MSG_GainFocus:
        // The music of an options screen has moved the song beat. A menu may have started playback, though.
        SOUND->HandleSongTimer(false);
        if (m_EditMode == MODE_EDITING)
            GAMESTATE->m_fSongBeat = m_fTrailingBeat;
        return;
    case MSG_LoseFocus:
        // Parks the cursor where MSG_GainFocus finds it again, which also ends a scroll still
        // under way: the notes jump to the cursor. The Shift anchor does not outlast the loss of
        // focus.
        m_fTrailingBeat = GAMESTATE->m_fSongBeat;
        m_fShiftAnchorBeat.reset();
        return;
    // Each delivery posts exactly one successor, which keeps the refresh going every half second.
    // Posting this message from elsewhere as well would start a second chain beside the first.
    case MSG_EditRefreshInfo: PostScreenMessage(MSG_EditRefreshInfo, INFO_REFRESH_SECONDS); return UpdateTextInfo();
    default: return HandleMenuMessage(message);
    }
}
