#pragma once

#include "gameplay/AttackDisplay.h"
#include "gameplay/Combo.h"
#include "gameplay/DancerState.h"
#include "gameplay/HoldIndex.h"
#include "gameplay/HoldJudgment.h"
#include "gameplay/Judgment.h"
#include "gameplay/PlayerTrackBGAnimation.h"
#include "gameplay/ProTimingDisplay.h"
#include "notes/NoteDataWithScoring.h"
#include "sound/CoreSound.h"

#include <bitset>
#include <optional>
#include <utility>

struct ButtonHistory;
class CombinedLifeMeter;
class LifeMeter;
class NoteField;
class ScoreDisplay;
class ScoreKeeper;
struct PlayerOptions;

// Those who hear of a side's judgments. All are borrowed, and any may be missing.
struct PlayerListeners
{
    LifeMeter* pLifeMeter = nullptr;
    CombinedLifeMeter* pCombinedLifeMeter = nullptr;
    ScoreDisplay* pScoreDisplay = nullptr;
    ScoreDisplay* pSecondaryScoreDisplay = nullptr;
    ScoreKeeper* pPrimaryScoreKeeper = nullptr;
    ScoreKeeper* pSecondaryScoreKeeper = nullptr;
};

// Plays one side's chart: judges its steps, holds and mines, steps for the computer, reports to the listeners and
// to g_CurStageStats, and draws the note field and the feedback. Combo milestones are posted to the top screen.
//
// A step is judged by its time stamp, and no note goes unjudged, however slow the frames are. A frame's cost does not
// depend on the length of the chart. Place it at y = 0: its metrics are screen heights. Until it is loaded it does
// nothing.
class Player : public ActorFrame
{
public:
    Player();

    // For each song, with the song position at or before where play starts. The notes are the side's columns;
    // its modifiers are applied to a copy.
    void Load(PlayerNumber pn, const NoteData& notes, const PlayerListeners& listeners, NoteField& noteField);

    // A panel went down at that time.
    void Step(int iColumn, const CoreTimer& tmPressed);
    // Changes the notes as the attacks launched since the last update ask.
    void ApplyPendingTransforms();
    // Forgets the notes and their judgments, so that nothing more is judged. The field still draws its own.
    void ClearNotes();
    void FadeToFail();

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;

    // The chart as it is played, with what has been judged.
    const NoteDataWithScoring& GetNoteData() const { return m_NoteData; }
    // What the side achieved so far. Rows that passed while it was not scored (under AutoPlay) achieved nothing, as
    // its judgment counts say.
    void GetActualRadarValues(float fSongSeconds, RadarValues& out) const;
    // What the last judgment asks of the dancer; DANCER_UNCHANGED until there is another.
    DancerState TakeDancerState() { return std::exchange(m_DancingCharacterState, DANCER_UNCHANGED); }
    // How long after its time, in seconds of the music, a note becomes a miss.
    static float GetMissWindowSeconds();

private:
    static constexpr int NO_ROW = -1;
    static constexpr int NUM_AUTO_SYNC_SAMPLES = 16;

    // The presses on this side's columns that are stamped and queued, but that the game loop hands to the screen
    // only after this frame's update.
    struct WaitingSteps
    {
        std::optional<CoreTimer> oldest;
        std::bitset<MAX_NOTE_TRACKS> columns;
    };

    // Player.cpp
    void LoadNotes(const NoteData& notes);
    void LoadNoteField();
    void PlaceFeedback();
    void LoadSounds();
    void FollowModifiers();
    void ShowPressedPanels();
    void CrossRows();
    void CrossedRow(int iRow);
    void CrossedMineRow(int iRow);
    void RandomizeNotes(int iRow);
    void DrawNoteField();
    void DrawTapJudgments();
    void DrawHoldJudgments();
    const PlayerOptions& GetShownOptions() const;
    PlayerController GetController() const;
    bool IsBlind() const;
    bool IsOutOfBatteries() const;
    bool IsPanelDown(int iColumn) const;
    // Valid until the next call.
    const ButtonHistory& GetPanelHistory(int iColumn, const CoreTimer& since) const;
    WaitingSteps FindWaitingSteps() const;

    // PlayerJudging.cpp
    static float GetMusicSecondsAt(const CoreTimer& time);
    // How far into the music the panels' presses and releases are all known: a device read once a frame may hold
    // some of the last frame's.
    float GetHeardMusicSeconds() const;
    static CoreTimer GetTimeAtMusicSeconds(float fSeconds);
    int GetClosestNote(int iColumn, float fBeat, float fMaxBeats) const;
    int GetClosestNoteDirectional(int iColumn, float fBeat, float fMaxBeats, int iDirection) const;
    bool IsUnjudgedNote(int iColumn, int iRow) const;
    // A step on time is dated at the note's own second, which the clock's rounding must not move off it.
    void StepOnNote(int iColumn, int iRow, const CoreTimer& tmPressed, bool bOnTime = false);
    TapNoteScore JudgeHumanStep(int iColumn, int iRow, float fError);
    std::optional<TapNoteScore> JudgeComputerStep(int iColumn, int iRow);
    void ExplodeMine(int iColumn, int iRow);
    void LaunchAttackNote(int iColumn, int iRow);
    void ReportTimingError(TapNoteScore score, float fError);
    void RecordStep(int iColumn, int iRow, TapNoteScore score, float fEarly);
    void RememberHeadPress(int iColumn, int iRow, const CoreTimer& tmPressed);
    void SetDancerState(TapNoteScore score);
    void AutoSync(float fEarly);
    void OnRowJudged(int iRow);
    void UpdateTapNotesMissedOlderThan(float fSeconds);
    void UpdateHolds(int iFirstRow, float fDeltaTime, const std::bitset<MAX_NOTE_TRACKS>& waitingColumns);
    void UpdateHold(const HoldNote& hn, int iSongRow, float fDeltaTime, bool bHeadMayBeWaiting);
    static bool IsJudgedToEnd(const HoldNote& hn, const HoldNoteResult& result);
    bool JudgeHolding(const HoldNote& hn, HoldNoteResult& result) const;

    // PlayerScoring.cpp
    bool IsScored() const;
    void HandleTapScore(TapNoteScore score);
    void HandleTapRowScore(int iRow, TapNoteScore score);
    void HandleHoldScore(HoldNoteScore holdScore, TapNoteScore headScore);
    void BreakOrKeepCombo(TapNoteScore score);
    void RecordLife();
    void ShowScore();
    template <typename... Scores>
    void ChangeLife(Scores... scores);

    PlayerNumber m_PlayerNumber = PLAYER_INVALID;
    int m_iNumCols = 0;
    NoteDataWithScoring m_NoteData;
    HoldIndex m_HoldIndex;
    PlayerListeners m_Listeners;
    NoteField* m_pNoteField = nullptr;

    // Each is the first row that its pass has yet to see.
    int m_iNextRowToCross = 0;
    int m_iNextMineRowToCross = 0;
    std::optional<int> m_iNextRowToMiss;
    // Rows with notes that the song passed while the side was not scored.
    std::vector<int> m_viUnscoredRows;

    std::array<float, NUM_AUTO_SYNC_SAMPLES> m_fOffsetSamples{};
    int m_iOffsetSampleCount = 0;
    DancerState m_DancingCharacterState = DANCER_IDLE;

    PlayerTrackBGAnimation m_TrackBackground;
    Judgment m_Judgment;
    ProTimingDisplay m_ProTimingDisplay;
    Combo m_Combo;
    AttackDisplay m_AttackDisplay;
    std::array<HoldJudgment, MAX_NOTE_TRACKS> m_HoldJudgment;

    CoreSound m_soundMine;
    CoreSound m_soundAttackLaunch;
    CoreSound m_soundAttackEnding;
};
