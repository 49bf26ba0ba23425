#pragma once

#include "actor/BGAnimation.h"
#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "actor/Transition.h"
#include "gameplay/Background.h"
#include "gameplay/Foreground.h"
#include "gameplay/NoteField.h"
#include "gameplay/PlayerWithNoteField.h"
#include "screen/Screen.h"
#include "screen/editor/EditorPopUps.h"
#include "screen/editor/Selection.h"
#include "screen/editor/SongSnapshot.h"
#include "screen/stage/AssistTick.h"
#include "widget/SnapDisplay.h"

#include <array>
#include <functional>
#include <optional>

class Course;
class Song;
class Steps;

enum EditMode
{
    MODE_EDITING,
    MODE_RECORDING,
    MODE_PLAYING
};

// The step editor, for player 1's current chart of the current song. The current style must fit the chart.
//
// The notes are a working copy, which goes into the chart on saving and on switching to another chart. Timing and
// texts are changed in the song itself. Nothing reaches the disk before "Save", and leaving reads the song again.
// The cursor is the game state's song beat. The operations themselves are in ChartEditing.
class ScreenEdit : public Screen
{
public:
    explicit ScreenEdit(const CStdStr& sName);
    ~ScreenEdit() override;

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;
    bool IsTransitioning() const override { return m_In.IsTransitioning() || m_Out.IsTransitioning(); }
    // A take being recorded counts, as it goes into the notes only once it ends.
    bool HasUnsavedChanges() const override;
    bool CountsScreensAboveAsWork() const override { return true; }
    // Drops what was not saved by reading the song again, which makes all courses anew.
    void BeforeReplaced() override;

    EditMode GetMode() const { return m_EditMode; }
    const NoteData& GetNotes() const { return m_NoteFieldEdit.m_NoteData; }
    // The help and the chart's details, each aligned at its top.
    std::pair<const BitmapText&, const BitmapText&> GetPanelTexts() const { return {m_textHelp, m_textInfo}; }

private:
    enum : ScreenMessage
    {
        MSG_EditMainMenu = 101,
        MSG_EditAreaMenu,
        MSG_EditStepsStatistics,
        MSG_EditSongInfo,
        MSG_EditBGChange,
        MSG_EditBackFromOptions,
        MSG_EditInsertAttack,
        MSG_EditInsertAttackModifiers,
        MSG_EditPreferences,
        MSG_EditCourseDisplay,
        MSG_EditReloadPrompt,
        MSG_EditRefreshInfo,
        MSG_EditExitPrompt
    };

    struct RecordedPress
    {
        CoreTimer when;
        float fBeat; // of the song then, as the frame that handed the press over saw it
    };

    NoteData& Notes() { return m_NoteFieldEdit.m_NoteData; }
    NoteType GetSnap() const { return m_SnapDisplay.GetNoteType(); }

    // ScreenEdit.cpp
    void LoadNoteFields();
    void LoadPanels();
    void LoadSounds();
    void UpdateTextInfo();
    void UpdateTrailingBeat(float fDeltaTime);
    void DrawEditing();

    // ScreenEditPlayback.cpp
    void StartPlaying();
    void StartRecording();
    void EnterPlayback(EditMode mode);
    void StartMusic();
    void SetupCourseAttacks();
    void UpdatePlayback(float fDeltaTime);
    void RecordHolds();
    void RecordHold(int iTrack);
    float GetBeatAt(const CoreTimer& when) const;
    void StopPlayback();
    void TransitionToEdit();
    void TransitionFromRecordToEdit();
    void PlayPreviewMusic();

    // ScreenEditInput.cpp
    void InputEdit(const ScreenInput& input);
    void InputRecord(const ScreenInput& input);
    void InputPlay(const ScreenInput& input);
    void HandleRepeatingKey(const ScreenInput& input);
    void HandleSinglePress(const ScreenInput& input);
    std::optional<int> GetTrackOfKey(DeviceButton key, const ModifierKeys& held) const;
    void ToggleNote(int iTrack, const ModifierKeys& held);
    void MoveCursor(const ScreenInput& input, float fBeats);
    void JumpTo(float fBeat);
    void Zoom(float fFactor);
    void OnSnapModeChange();

    // ScreenEditMenus.cpp
    void OpenMenu(Menu menu, ScreenMessage msgOnOK);
    void HandleMenuMessage(ScreenMessage message);
    void HandleMainMenuChoice(MainMenuChoice row);
    void HandleAreaMenuChoice(AreaMenuChoice row, int iChoice = 0);
    void HandleStepsStatisticsChoice(const MenuAnswer& answer);
    void HandleEditSongInfoChoice(const MenuAnswer& answer);
    void HandleBGChangeChoice(const MenuAnswer& answer);
    // Keeps the edited notes only when a file can hold them all, and says why not otherwise.
    bool EditNotes(const std::function<void(NoteData&)>& edit);
    void Paste(float fBeat);
    void InsertAttack();
    std::vector<Course*> GetCoursesWithSong() const;
    void EditSteps(Steps* pSteps);
    void SwitchSteps(int iDirection);
    void Save();
    void RememberSavedState();
    void Exit();
    void RevertSong();
    // The chart is gone with the song's old charts; nothing is edited any more.
    void LeaveWithSavedSong();
    void Reload();

    EditMode m_EditMode = MODE_EDITING;
    Song* m_pSong;
    Steps* m_pSteps; // null only while the screen is being left
    Course* m_pAttacksFromCourse = nullptr;

    std::optional<SongSnapshot> m_Saved; // the song as it stands on disk
    Selection m_Selection;
    NoteData m_Clipboard;
    float m_fTrailingBeat = 0; // where the notes are drawn, following the cursor
    std::optional<float> m_fShiftAnchorBeat;
    std::optional<Menu> m_LastMenu;
    int m_iAttackTrack = 0; // of the attack whose modifiers are being chosen
    float m_fAttackSeconds = 0;

    BGAnimation m_BGAnimation;
    NoteField m_NoteFieldEdit;
    SnapDisplay m_SnapDisplay;
    Sprite m_sprHelp;
    BitmapText m_textHelp;
    Sprite m_sprInfo;
    BitmapText m_textInfo;
    Transition m_In;
    Transition m_Out;

    NoteField m_NoteFieldRecord;
    // By track, the press being recorded, until it is let go.
    std::array<std::optional<RecordedPress>, MAX_NOTE_TRACKS> m_RecordedPresses;
    PlayerWithNoteField m_Player;
    Background m_Background;
    Foreground m_Foreground;
    bool m_bShowSongBackground = false;

    CoreSound m_soundChangeLine;
    CoreSound m_soundChangeSnap;
    CoreSound m_soundMarker;
    CoreSound m_soundMusic;
    AssistTick m_AssistTick;
};
