#pragma once

#include "actor/Actor.h"
#include "rules/NoteScore.h"
#include "rules/PlayerNumber.h"

class NoteData;
class Steps;

// Hears every judgment of one player for the length of a stage.
class ScoreKeeper : public Actor
{
public:
    explicit ScoreKeeper(PlayerNumber pn) : m_PlayerNumber(pn) {}

    // A song begins, with the notes as they will be played. In Endless the index runs on from lap to lap.
    virtual void OnNextSong(int iSongIndexInCourse, const Steps* pSteps, const NoteData* pNoteData) = 0;
    // A single note was judged, or a mine was hit.
    virtual void HandleTapScore(TapNoteScore score) = 0;
    // All the taps of a row have been judged.
    virtual void HandleTapRowScore(TapNoteScore scoreOfLastTap, int iNumTapsInRow) = 0;
    virtual void HandleHoldScore(HoldNoteScore holdScore, TapNoteScore headScore) = 0;

protected:
    PlayerNumber m_PlayerNumber;
};
