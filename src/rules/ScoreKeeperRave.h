#pragma once

#include "rules/ScoreKeeper.h"

// Fills the player's super meter with good steps and drains it with bad ones. Each level that the meter passes
// throws an attack of that level at the opponent.
class ScoreKeeperRave : public ScoreKeeper
{
public:
    using ScoreKeeper::ScoreKeeper;

    void OnNextSong(int iSongIndexInCourse, const Steps* pSteps, const NoteData* pNoteData) override;
    void HandleTapScore(TapNoteScore score) override;
    void HandleTapRowScore(TapNoteScore scoreOfLastTap, int iNumTapsInRow) override;
    void HandleHoldScore(HoldNoteScore holdScore, TapNoteScore headScore) override;

private:
    float GetTugShare() const;
    float ScaleMeterChange(float fChange) const;
    void AddSuperMeterChange(float fChange);
    void LaunchAttack(int iLevel) const;
};
