#pragma once

#include "core/CStdStr.h"
#include "core/CoreTimer.h"
#include "rules/Attack.h"
#include "rules/Awards.h"
#include "rules/Difficulty.h"
#include "rules/PlayMode.h"
#include "rules/PlayerNumber.h"
#include "rules/PlayerOptions.h"
#include "rules/SongOptions.h"
#include "rules/SortOrder.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

class Character;
class Course;
class NoteFieldPositioning;
class Profile;
class Song;
class Steps;
class TimingData;
class Trail;
struct Game;
struct RankingFeat;
struct StageStats;
struct Style;

enum HealthState : int
{
    HOT,
    ALIVE,
    DANGER,
    DEAD
};

enum StageResult : int
{
    RESULT_WIN,
    RESULT_LOSE,
    RESULT_DRAW
};

inline constexpr int NUM_INVENTORY_SLOTS = 3;

// Everything about the game in progress. The selection screens write the choices, gameplay the state of play, and
// the results screens and the theme read both. A game runs from the first join to EndGame.
//
// It owns the characters and the positioning modes; songs, charts, courses, games and styles are borrowed.
// Main thread only.
class GameState
{
public:
    static constexpr float MUSIC_SECONDS_INVALID = -5000;

    // Loads the characters. Call Reset once the other managers exist.
    GameState();
    ~GameState();

    // Ends and records a game in progress, then forgets everything but the current Game and the coins.
    void Reset();
    // Acts on --player= and --mode=.
    void ApplyCommandLineOptions();
    // Eases the shown options towards the applied ones and starts and ends attacks. The music doesn't move here.
    void Update(float fDeltaSeconds);

    // Game and players

    const Game* m_pCurGame = nullptr;
    const Style* m_pCurStyle = nullptr;
    PerPlayer<bool> m_bSideJoined{};
    bool m_bPlayersLocked = false;
    PlayMode m_PlayMode = PLAY_MODE_INVALID;
    int m_iCoinCount = 0;
    PlayerNumber m_MasterPlayer = PLAYER_INVALID; // the first to join
    CoreTimer m_GameStartTime;                    // zero while no game is running
    PerPlayer<PlayerController> m_PlayerControl{};
    PerPlayer<int> m_iComputerSkill{};
    bool m_bInOperatorMenu = false;
    bool m_bInEditor = false;
    bool m_bDemonstration = false; // or jukebox: nothing is recorded
    bool m_bJukeboxModifiers = false;
    int m_iAttractLoops = -1;
    std::map<CStdStr, CStdStr> m_Environment; // the theme's own variables

    const Game* GetCurrentGame() const;
    const Style* GetCurrentStyle() const { return m_pCurStyle; } // null until one is chosen
    void JoinPlayer(PlayerNumber pn);
    void BeginGame();
    // Locks the memory cards and loads the players' profiles, once a game. A player whose profile brings no
    // difficulty, and who has not chosen one, starts on the theme's newcomer difficulty.
    void PlayersFinalized();
    // Finishes a pending stage and saves the profiles and the bookkeeping, if a stage was played. A save that fails
    // is shown in the system message, and the names of those that failed are given back.
    std::vector<CStdStr> EndGame();
    void SaveCurrentSettingsToProfile(PlayerNumber pn) const;

    int GetNumSidesJoined() const;
    bool PlayersCanJoin() const;
    bool EnoughCreditsToJoin() const;
    bool IsHumanPlayer(PlayerNumber pn) const;
    bool IsPlayerEnabled(PlayerNumber pn) const; // human, or the computer opponent
    bool IsCpuPlayer(PlayerNumber pn) const;
    bool AnyPlayersAreCpu() const;
    int GetNumHumanPlayers() const;
    int GetNumPlayersEnabled() const;
    PlayerNumber GetFirstHumanPlayer() const;
    CStdStr GetPlayerDisplayName(PlayerNumber pn) const;
    bool IsCourseMode() const;
    bool IsBattleOrRave() const;
    bool IsPlayerUsingBothSides() const;
    bool ShowMarvelous() const;
    bool IsTimeForAttractSounds() const;

    // What the players chose

    CStdStr m_sChosenGroup; // empty for all groups
    SortOrder m_SortOrder = SORT_INVALID;
    PerPlayer<Difficulty> m_ChosenDifficulty{DIFFICULTY_INVALID, DIFFICULTY_INVALID};
    PerPlayer<CourseDifficulty> m_ChosenCourseDifficulty{COURSE_DIFFICULTY_REGULAR, COURSE_DIFFICULTY_REGULAR};
    Song* m_pCurSong = nullptr;
    Song* m_pChosenSong = nullptr; // where the wheel opens
    PerPlayer<Steps*> m_pCurSteps{};
    Course* m_pCurCourse = nullptr;
    Course* m_pChosenCourse = nullptr;
    PerPlayer<Trail*> m_pCurTrail{};

    // Both players must play the same difficulty.
    bool DifficultiesLocked() const;
    bool ChangePreferredDifficulty(PlayerNumber pn, Difficulty dc);
    bool ChangePreferredCourseDifficulty(PlayerNumber pn, CourseDifficulty cd);
    // Moves to the next shown difficulty, easier for a negative direction. False when there is none.
    bool StepPreferredDifficulty(PlayerNumber pn, int iDirection);
    Difficulty GetEasiestNotesDifficulty() const;
    // As the theme lists them.
    std::set<Difficulty> GetDifficultiesToShow() const;
    std::set<CourseDifficulty> GetCourseDifficultiesToShow() const;
    bool IsDifficultyShown(Difficulty dc) const;
    bool IsCourseDifficultyShown(CourseDifficulty cd) const;

    // Stages

    int m_iStageIndex = 0;          // stages finished in this game
    int m_iNumStagesOfThisSong = 0; // what the song being played will add to it; 0 when none is pending
    int m_iStageSeed = 0;           // keeps shuffles and random courses the same throughout a stage
    bool m_bPickedExtraStageSong = true;

    void BeginStage();
    void CancelStage() { m_iNumStagesOfThisSong = 0; }
    // Counts the pending stage, if there is one, and adds it to the profiles.
    void FinishStage();
    // -1 when there is neither a song nor a course.
    int GetNumStagesForCurrentSong() const;
    bool IsFinalStage() const;
    bool IsExtraStage() const;
    bool IsExtraStage2() const;
    int NumStagesLeft() const;
    CStdStr GetStageText() const;
    std::vector<CStdStr> GetAllStageTexts() const;
    int GetCourseSongIndex() const;

    // Music position

    float m_fMusicSeconds = 0;
    float m_fSongBeat = 0;
    float m_fBeatsPerSecond = 0;
    bool m_bInStop = false;
    CoreTimer m_BeatUpdateTime; // when the position was true
    bool m_bPastIntro = false;
    PerPlayer<float> m_fLastDrawnBeat{};

    // A zero time stamp, like none, means now.
    void UpdateSongPosition(float fSeconds, const TimingData& timing, const CoreTimer& timestamp);
    void UpdateSongPosition(float fSeconds, const TimingData& timing);
    // Where the music was, or will be, at that moment, at the song's rate.
    float GetMusicSecondsAt(const CoreTimer& when) const;
    void ResetMusicStatistics();

    // State of play

    PerPlayer<HealthState> m_HealthState{ALIVE, ALIVE};
    float m_fOpponentLife = 1;
    float m_fTugPosition = 0.5f; // player 1's share
    PerPlayer<float> m_fSuperMeter{};
    PerPlayer<float> m_fSuperMeterRate{1, 1};

    void ResetStageStatistics();
    // Of the enabled players.
    bool AllAreInDangerOrWorse() const;
    bool AllAreDead() const;
    bool OneIsHot() const;
    bool AllHaveComboOf30OrMoreMisses() const;

    // Options

    PerPlayer<PlayerOptions> m_SavedPlayerOptions; // as chosen before the stage
    PerPlayer<PlayerOptions> m_PlayerOptions;      // as chosen, plus the attacks in force
    PerPlayer<PlayerOptions> m_ShownPlayerOptions; // as drawn, easing towards m_PlayerOptions
    SongOptions m_SongOptions;
    SongOptions m_SavedSongOptions;
    bool m_bFailTypeChosen = false;
    std::unique_ptr<NoteFieldPositioning> m_pPositioning; // null until the first Reset

    // To the player's options and the song options.
    void ApplyModifiers(PlayerNumber pn, const CStdStr& sModifiers);
    bool PlayerIsUsingModifier(PlayerNumber pn, const CStdStr& sModifier) const;
    void StoreSelectedOptions();
    void RestoreSelectedOptions();
    // Goes easy on easy charts, unless the players chose a fail type.
    void AdjustFailType();
    bool IsDisqualified(PlayerNumber pn) const;

    // Attacks

    PerPlayer<AttackArray> m_ActiveAttacks;
    PerPlayer<AttackArray> m_PendingAttacks; // whose note transforms the player has yet to apply
    PerPlayer<int> m_iLastAttackLevelSum{};
    PerPlayer<float> m_fAttackFadeSeconds{}; // above 0 while the computer player is still reeling
    PerPlayer<bool> m_bAttackStarted{};      // during the last Update
    PerPlayer<bool> m_bAttackEnded{};
    PerPlayer<std::array<Attack, NUM_INVENTORY_SLOTS>> m_InventorySlots;

    void LaunchAttack(PlayerNumber target, const Attack& attack);
    void RebuildPlayerOptionsFromActiveAttacks(PlayerNumber pn);
    void RemoveActiveAttacksForPlayer(PlayerNumber pn, int iLevel = ALL_ATTACK_LEVELS);
    void RemoveAllActiveAttacks();
    void RemoveAllInventory();
    // Of the attacks that have not run out.
    int GetSumOfActiveAttackLevels(PlayerNumber pn) const;
    // A span of the current song that starts just beyond what the player can see.
    void GetUndisplayedBeats(PlayerNumber pn, float fSeconds, float& fStartBeatOut, float& fEndBeatOut) const;

    // Note skins

    PerPlayer<std::map<float, CStdStr>> m_BeatToNoteSkin;
    int m_iNoteSkinRevision = 0; // changes with the maps, so that note fields can reload

    void ResetNoteSkins();
    void ResetNoteSkinsForPlayer(PlayerNumber pn);
    void SetNoteSkinForBeatRange(PlayerNumber pn, const CStdStr& sNoteSkin, float fStartBeat, float fEndBeat);
    // Every skin the stage may need, possibly with repeats.
    std::vector<CStdStr> GetAllUsedNoteSkins() const;

    // Characters

    std::vector<std::unique_ptr<Character>> m_Characters;
    PerPlayer<Character*> m_pCurCharacters{};

    void ReloadCharacters();
    std::vector<Character*> GetCharacters() const; // all but the default one
    Character* GetDefaultCharacter() const;
    Character* GetRandomCharacter() const;

    // Results

    PerPlayer<std::deque<PerDifficultyAward>> m_LastDifficultyAwards;
    PerPlayer<std::deque<PeakComboAward>> m_LastComboAwards;
    std::vector<const CStdStr*> m_FilledRankingNames; // entries named in this game; compare, never dereference

    bool HasEarnedExtraStage() const;
    StageResult GetStageResult(PlayerNumber pn) const;
    PlayerNumber GetWinner() const;
    // The sum of the last three normal stages that were passed, and of the extra stages.
    StageStats GetFinalEvalStats() const;
    std::vector<RankingFeat> GetRankingFeats(PlayerNumber pn) const;
    // Signs the player's new records. A blacklisted name is stored as an empty one.
    void StoreRankingName(PlayerNumber pn, CStdStr sName);

private:
    void ForgetPlayers();
    void ForgetChoices();
    void ResetOptions();
    void AdoptProfileSettings(PlayerNumber pn, const Profile& profile);
    void UpdateAttacks(PlayerNumber pn, float fDeltaSeconds);
    static void AddPlayerStatsToProfile(Profile& profile, const StageStats& ss, PlayerNumber pn);
    void AddStageToProfiles() const;
};

extern GameState* GAMESTATE;
