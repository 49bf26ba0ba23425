#pragma once

#include "rules/Attack.h"
#include "rules/ScoreKeeper.h"

#include <array>
#include <cstdint>
#include <vector>

class RadarValues;

// The values of the preference "ScoringType".
enum ScoringType : int
{
    SCORING_MAX2,
    SCORING_5TH
};

// The normal scorer: writes the score, dance points, judgment counts and combo into g_CurStageStats. It extends the
// combo but leaves breaking it to gameplay.
//
// A song is worth a fixed number of points, shared among its steps so that the n-th is worth n times the first.
// A flawless play earns exactly that number, and a flawless course 100,000,000.
class ScoreKeeperMAX2 : public ScoreKeeper
{
public:
    // One chart and one list of course modifiers for each song of the stage. Sets the possible dance points.
    ScoreKeeperMAX2(const std::vector<Song*>& apSongs, const std::vector<Steps*>& apSteps,
                    const std::vector<AttackArray>& asModifiers, PlayerNumber pn);

    void OnNextSong(int iSongIndexInCourse, const Steps* pSteps, const NoteData* pNoteData) override;
    void HandleTapScore(TapNoteScore score) override;
    void HandleTapRowScore(TapNoteScore scoreOfLastTap, int iNumTapsInRow) override;
    void HandleHoldScore(HoldNoteScore holdScore, TapNoteScore headScore) override;

    static int TapNoteScoreToDancePoints(TapNoteScore score);
    static int HoldNoteScoreToDancePoints(HoldNoteScore score);
    static int GetPossibleDancePoints(const RadarValues& radar);
    // The larger of the two.
    static int GetPossibleDancePoints(const RadarValues& radar, const RadarValues& otherRadar);

private:
    int GetPossibleDancePointsOfSong(const Song& song, const Steps& steps, const AttackArray& modifiers) const;
    void AddDancePoints(int iPoints) const;
    void ExtendCombo(TapNoteScore score, int iNumTapsInRow) const;
    void CountPerfectRun(TapNoteScore score, int iNumTapsInRow);
    void AddScore(TapNoteScore score);
    int64_t GetPointsForCurrentStep(int iStepValue) const;
    int64_t TakeLeftOverPoints();
    void StoreScore(int64_t iScore);

    std::vector<Steps*> m_apSteps;
    int m_iRoundTo = 1;
    std::array<int, NUM_TAP_NOTE_SCORES> m_iBonusPerScore{}; // times the combo

    // These run on through a course.
    int m_iScoreRemainder = 0;    // held back by the rounding
    int64_t m_iMaxScoreSoFar = 0; // what the songs of this lap are worth
    int m_iNumPerfectsInARow = 0;

    // These belong to the current song.
    int64_t m_iMaxPossiblePoints = 0;
    int64_t m_iPointBonus = 0; // the part of that not yet offered to a step
    int m_iNumTapsAndHolds = 0;
    int m_iTapNotesHit = 0;
    bool m_bIsLastSongInCourse = false;
};
