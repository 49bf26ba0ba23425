#pragma once

#include "actor/AutoActor.h"
#include "actor/Transition.h"
#include "gameplay/Background.h"
#include "gameplay/BeginnerHelper.h"
#include "gameplay/Foreground.h"
#include "gameplay/LyricDisplay.h"
#include "network/NetProtocol.h"
#include "screen/Screen.h"
#include "screen/stage/AssistTick.h"
#include "screen/stage/GameplayHint.h"
#include "screen/stage/GameplayLights.h"
#include "screen/stage/GameplaySide.h"
#include "screen/stage/StageLayout.h"
#include "screen/stage/TimingChanges.h"
#include "widget/BPMDisplay.h"
#include "widget/MeterDisplay.h"

#include <list>

enum StagePhase
{
    STAGE_PHASE_INTRO,
    STAGE_PHASE_DANCING, // the only one in which sides fail and songs end
    STAGE_PHASE_OUTRO    // never left
};

// Plays a stage: the game state's song, or every song of its course, for the enabled sides. The music starts with the
// first update, so the screen can be built ahead of time. The result is left in g_CurStageStats and, unless the
// players back out, added to g_vPlayedStageStats. With neither a song nor a course the screen stays empty.
//
// In a demonstration the computer plays, nothing is recorded, and there are no announcements or transitions:
// the derived screen sets the phase, handles MSG_NotesEnded and takes the input.
class ScreenGameplay : public Screen
{
public:
    ScreenGameplay(const CStdStr& sName, bool bDemonstration);
    ~ScreenGameplay() override;

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;
    bool IsTimingSteps() const override { return !m_bDemonstration && m_StagePhase != STAGE_PHASE_OUTRO; }

protected:
    enum : ScreenMessage
    {
        MSG_Ready = 100,
        MSG_HereWeGo = 101,
        MSG_NotesEnded = 110,
        MSG_LoadNextSong = 111,
        MSG_BackOut = 120,
        MSG_LeaveGameplay = 121,
        MSG_StageCleared = 122,
        MSG_BeginFailed = 130,
        MSG_FailedDone = 131
    };

    static constexpr int DRAW_ORDER_BACKGROUND = -100;
    static constexpr int DRAW_ORDER_OVERLAY = 99;
    static constexpr int DRAW_ORDER_TRANSITIONS = 100;
    static constexpr int DRAW_ORDER_FOREGROUND = 200;

    // Ends the intro.
    void BeginDancing();
    void StopSounds();

    StagePhase m_StagePhase = STAGE_PHASE_INTRO;
    CoreSound m_soundMusic;

private:
    // Time to get ready, between the last announcement and the first note.
    static constexpr float LEAD_IN_SECONDS = 2;

    // ScreenGameplay.cpp: the stage and its songs
    void Init();
    void AdoptPlayersChoices() const;
    void FillQueues();
    void BeginStage();
    void LoadNextSong();
    void ShowSongDetails(Song& song);
    void LoadScenery(const Song& song);
    void UpdateCourseSongGraphic(int iSongNumber);
    static int GetMaxSongsPlayed();
    bool IsLastSong() const;
    GameplaySide* FindSide(PlayerNumber pn);
    void RemoveAllAttacks();
    // Adds what the song's charts offered and what was achieved to the stage's radar values.
    void SongFinished(const Song& song);
    void StageFinished(bool bBackedOut);

    // ScreenGameplayLayout.cpp
    void AddActors();
    void AddScenery();
    void AddFrames();
    void AddLifeMeters();
    void AddScoreboard();
    void ShowScoreboardColumn(int iColumn);
    void AddSongStatus();
    void AddStageLabels();
    void AddOptionTexts();
    void AddAnnouncements();
    void LoadSounds();
    void TweenOnScreen();
    void TweenOffScreen();
    void UpdateAutoPlayText();

    // ScreenGameplayRun.cpp: each frame
    void StartStage();
    float StartPlayingSong(float MinTimeToNotes, float MinTimeToMusic);
    void UpdateSongPosition(float fDeltaTime);
    void UpdateStatusDisplays();
    void UpdateDancing(float fDeltaTime);
    void MarkFailedSides();
    static bool ShouldFailNow();
    void CheckForEndOfSong();
    void CheckForDefeatedOpponent();
    void CheckForGiveUp();
    void UpdateLights();
    void UpdateNetworkPlay();

    // ScreenGameplayInput.cpp
    bool HandleLeavingInput(const ScreenInput& input);
    void BackOut(PlayerNumber pn);
    void AbortGiveUp();
    void ToggleAutoPlay();

    // ScreenGameplayMessages.cpp
    void BeginOutro();
    void HereWeGo();
    void NotesEnded();
    void ShowDancersTheResult();
    void BeginCleared();
    void BeginFailed();
    void LeadOutOfSong();
    void LeadIntoNextSong();
    bool ShowSavePrompt(ScreenMessage continueWith);
    void DiscardTimingChanges();
    void Leave(const CStdStr& sNextScreen, bool bBackedOut);
    CStdStr GetScreenAfterFailing() const;
    void CommentOn(ScreenMessage message);
    void PlayAnnouncer(const CStdStr& sName, float fMinGapSeconds);

    const bool m_bDemonstration;
    StageLayout m_Layout{*this};
    std::vector<Song*> m_vSongQueue;
    std::list<GameplaySide> m_Sides;
    std::unique_ptr<CombinedLifeMeter> m_pCombinedLifeMeter;
    std::unique_ptr<LifeMeter> m_pIdleLifeMeter; // of the side that is not playing, if the theme shows it

    Background m_Background;
    Foreground m_Foreground;
    BeginnerHelper m_BeginnerHelper; // drawn first; no child
    LyricDisplay m_LyricDisplay;
    Sprite m_sprStaticBackground;
    BGAnimation m_Overlay;

    Sprite m_sprLifeFrame;
    Sprite m_sprScoreFrame;
    Sprite m_sprStage;
    Sprite m_sprCourseSongNumber;
    AutoActor m_pStageFrame;
    BitmapText m_textSongTitle;
    MeterDisplay m_meterSongPosition;
    BPMDisplay m_BPMDisplay;
    BitmapText m_textSongOptions;
    BitmapText m_textAutoPlay;
    BitmapText m_textMaxCombo;
    BitmapText m_textPlayerGrade;
    BitmapText m_textSurviveTime;
    GameplayHint m_textDebug;
    Sprite m_sprScoreboardFrame;
    std::array<BitmapText, NUM_NET_COLUMNS> m_textScoreboard;
    bool m_bShowScoreboard = false;

    Transition m_In;
    Transition m_Ready;
    Transition m_Go;
    Transition m_Toasty;
    Transition m_SongFinished;
    Transition m_NextSongOut;
    Transition m_NextSongIn;
    Transition m_Cleared;
    Transition m_Extra;
    PerPlayer<Transition> m_Win;
    Transition m_Draw;
    Transition m_Failed;
    Transition m_Back;

    std::array<CoreSound, NUM_ATTACK_LEVELS> m_soundBattleTrick;
    AssistTick m_AssistTick;
    GameplayLights m_Lights;

    TimingChanges m_TimingChanges;
    bool m_bTimingChanged = false;
    CoreTimer m_GiveUpTimer = CoreZeroTimer;
    float m_fSecondsSinceComment = 0;
    float m_fLastOpponentLife = 1;
    std::optional<std::pair<int, bool>> m_GradedResult; // the dance points and the failure behind the grade shown
    bool m_bSkipNextDelta = false;                      // the time that a song took to load is not animated
};
