#pragma once

#include "actor/ActorFrame.h"
#include "gameplay/ScoreCommands.h"
#include "rules/PlayerNumber.h"

// The target that one column's notes scroll to. Its graphics go through one second of their animation in each beat.
class ReceptorArrow : public ActorFrame
{
public:
    ReceptorArrow(PlayerNumber pn, int iCol, const CStdStr& sNoteSkin);

    // TNS_NONE for a step that found no note.
    void Step(TapNoteScore score);
    // Lasts for one drawn frame.
    void SetPressed() { m_bIsPressed = true; }
    void CopyTweening(const ReceptorArrow& from);

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;

private:
    PlayerNumber m_PlayerNumber;
    int m_iColNo;
    Actor* m_pPressBlock; // these three are the frame's own children
    Actor* m_pReceptorWaiting;
    Actor* m_pReceptorGo;
    ScoreCommands m_sScoreCommand;
    bool m_bIsPressed = false;
};
