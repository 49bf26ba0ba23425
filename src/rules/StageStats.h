#pragma once

#include "rules/Grade.h"
#include "rules/NoteScore.h"
#include "rules/PlayMode.h"
#include "rules/PlayerNumber.h"
#include "rules/RadarValues.h"

#include <array>
#include <map>
#include <vector>

class Song;
class Steps;
struct Style;

enum StageKind : int
{
    STAGE_NONE, // not yet set, or a sum of stages
    STAGE_NORMAL,
    STAGE_EXTRA,
    STAGE_EXTRA2
};

// What happened in one stage, or in several added together. Gameplay and the score keepers write it; grades,
// high scores and the results screens follow from it.
struct StageStats
{
    struct Combo_t
    {
        static constexpr float NOT_STARTED = -9999; // carried in from an earlier stage and not yet extended

        float fStartSecond = 0;
        float fSizeSeconds = 0;
        int cnt = 0;
        int rollover = 0; // the part of cnt that was carried in
    };

    static constexpr float NO_FIRST_SECOND = 999999;

    PlayMode playMode = PLAY_MODE_INVALID;
    const Style* pStyle = nullptr;
    std::vector<Song*> vpSongs;
    StageKind StageType = STAGE_NONE;
    PerPlayer<std::vector<Steps*>> vpSteps;
    PerPlayer<float> fAliveSeconds{};
    float fGameplaySeconds = 0;
    // Of the songs, as fAliveSeconds but whether or not anyone failed: the clock of the life records and the combos.
    float fSongSeconds = 0;
    PerPlayer<bool> bFailed{};        // by the fail rule
    PerPlayer<bool> bFailedEarlier{}; // the life ran out at some point
    PerPlayer<int> iPossibleDancePoints{};
    PerPlayer<int> iActualDancePoints{};
    // Rows and holds. Those that passed while nobody was scored (under AutoPlay) count as TNS_NONE and HNS_NONE.
    PerPlayer<std::array<int, NUM_TAP_NOTE_SCORES>> iTapNoteScores{};
    PerPlayer<std::array<int, NUM_HOLD_NOTE_SCORES>> iHoldNoteScores{};
    PerPlayer<int> iCurCombo{};
    PerPlayer<int> iMaxCombo{};
    PerPlayer<int> iCurMissCombo{};
    PerPlayer<int> iScore{};
    PerPlayer<int> iBonus{}; // not part of iScore
    PerPlayer<RadarValues> radarPossible;
    PerPlayer<RadarValues> radarActual;
    PerPlayer<float> fSecondsBeforeFail{};
    PerPlayer<int> iSongsPassed{};
    PerPlayer<int> iSongsPlayed{};
    PerPlayer<int> iTotalError{};                  // milliseconds
    PerPlayer<std::map<float, float>> fLifeRecord; // song second to life
    PerPlayer<std::vector<Combo_t>> ComboList;
    PerPlayer<float> fFirstSecond{NO_FIRST_SECOND, NO_FIRST_SECOND};
    PerPlayer<float> fLastSecond{};

    StageStats();
    // Starts over, except for the life records and the combo lists.
    void Init();
    // Appends another stage, which must have a song.
    void AddStats(const StageStats& other);
    void AssertValid(PlayerNumber pn) const;

    int GetAverageMeter(PlayerNumber pn) const;
    float GetPercentDancePoints(PlayerNumber pn) const;
    Grade GetGrade(PlayerNumber pn) const;

    // No dropped hold and no step worse than the given judgment, which is at least Great, and nothing that went
    // unscored. Mines don't count.
    bool FullComboOfScore(PlayerNumber pn, TapNoteScore tnsAllGreaterOrEqual) const;
    bool SingleDigitsOfScore(PlayerNumber pn, TapNoteScore tns) const;
    bool OneOfScore(PlayerNumber pn, TapNoteScore tns) const;
    // The judged rows.
    int GetTotalTaps(PlayerNumber pn) const;
    // Of all the rows, the unscored ones too.
    float GetPercentageOfTaps(PlayerNumber pn, TapNoteScore tns) const;

    bool OnePassed() const; // of the human players
    bool AllFailed() const; // of the enabled players
    bool AllFailedEarlier() const;

    void SetLifeRecordAt(PlayerNumber pn, float fLife, float fSecond);
    // An empty record reads as 0.
    float GetLifeRecordAt(PlayerNumber pn, float fSecond) const;
    float GetLifeRecordLerpAt(PlayerNumber pn, float fSecond) const;
    // The life at evenly spaced times over the stage.
    std::vector<float> GetLifeRecord(PlayerNumber pn, int iNumSamples) const;

    // Call whenever iCurCombo changes, and with bRollover for the combo that is carried into the stage.
    void UpdateComboList(PlayerNumber pn, float fSecond, bool bRollover);
    Combo_t GetMaxCombo(PlayerNumber pn) const;
    int GetComboAtStartOfStage(PlayerNumber pn) const;
};

extern StageStats g_CurStageStats;
// The finished stages of the current game, oldest first.
extern std::vector<StageStats> g_vPlayedStageStats;

// Stages count from 0, and the current one follows the played ones. Null for any other number.
const StageStats* GetStageStatsForStage(int iStage);
Grade GetGradeOfStage(int iStage, PlayerNumber pn);
bool OneGotGrade(int iStage, Grade grade);
// Of the enabled players in the current stage.
Grade GetBestGrade();
Grade GetWorstGrade();
// Of the whole game.
Grade GetFinalGrade(PlayerNumber pn);
Grade GetBestFinalGrade();
