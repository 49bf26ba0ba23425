#pragma once

#include "actor/ActorFrame.h"
#include "rules/NoteScore.h"
#include "rules/PlayerNumber.h"

// Keeps and shows one side's life. It only reports: whether failing ends the stage is the screen's decision.
class LifeMeter : public ActorFrame
{
public:
    virtual void Load(PlayerNumber pn) { m_PlayerNumber = pn; }
    // A song of a course is over and another follows.
    virtual void OnSongEnded() {}

    virtual void ChangeLife(HoldNoteScore score, TapNoteScore headScore) = 0;
    // For a judged row: Miss to Marvelous.
    virtual void ChangeLife(TapNoteScore score) = 0;
    virtual void ChangeLifeForMine() = 0;
    // Follows every tap and hold judgment.
    virtual void OnScoreChanged() {}

    virtual bool IsInDanger() const = 0;
    virtual bool IsHot() const = 0;
    virtual bool IsFailing() const = 0;
    // From 0 to 1.
    virtual float GetLife() const { return 0; }

    // Gets harsher through a set of stages or songs, by iLevel steps from the first to the last.
    virtual void UpdateCourseProgress(int iCleared, int iTotal, int iLevel) = 0;

protected:
    PlayerNumber m_PlayerNumber = PLAYER_1;
};
