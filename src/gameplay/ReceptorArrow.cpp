/*
 * Builds one column's receptor from three note skin graphics and switches between them when
 * drawing: one receptor before the intro has passed, the other after it, and the press block only
 * while pressed. Steps run the skin's command for the score on both receptors, so the hidden one
 * is in step when the two change over.
 */
#include "gameplay/ReceptorArrow.h"

#include "actor/ActorFactory.h"
#include "core/MathUtil.h"
#include "display/CoreTextureID.h"
#include "gameplay/Columns.h"
#include "rules/GameState.h"
#include "theme/NoteSkinManager.h"

ReceptorArrow::ReceptorArrow(PlayerNumber pn, int iCol, const CStdStr& sNoteSkin) : m_PlayerNumber(pn), m_iColNo(iCol)
{
    SetName("ReceptorArrow");
    const CStdStr sButton = GetSkinButtonName(g_NoteFieldMode[pn].m_GrayButtonCommand, iCol);
    const auto AddElement = [&](const char* szElement)
    { return &AddOwnedChild(ActorUtil::MakeActor(NOTESKIN->GetPathTo(sNoteSkin, sButton, szElement))); };

    m_pPressBlock = AddElement("KeypressBlock");
    m_pReceptorWaiting = AddElement("receptor waiting");
    m_pReceptorGo = AddElement("receptor go");
    // Looks the commands up by the actor's name, so SetName must have run.
    m_sScoreCommand = LoadScoreCommands(sNoteSkin, GetName());
}

void ReceptorArrow::Step(TapNoteScore score)
{
    for (Actor* pReceptor : {m_pReceptorGo, m_pReceptorWaiting})
    {
        // Completes the last step's tween, so that quick steps do not pile up.
        pReceptor->FinishTweening();
        pReceptor->RunCommands(m_sScoreCommand[score]);
    }
}

void ReceptorArrow::CopyTweening(const ReceptorArrow& from)
{
    Actor::CopyTweening(from);
    m_pReceptorWaiting->CopyTweening(*from.m_pReceptorWaiting);
    m_pReceptorGo->CopyTweening(*from.m_pReceptorGo);
}

void ReceptorArrow::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);

    // Beat 12.25 gives 0.25 seconds; a negative beat still lands between 0 and 1.
    const float fIntoBeat = PositiveFmod(GAMESTATE->m_fSongBeat, 1);
    for (Actor* pChild : GetChildren())
        pChild->SetSecondsIntoAnimation(fIntoBeat);

    const bool bReverse = GAMESTATE->m_PlayerOptions[m_PlayerNumber].GetReversePercentForColumn(m_iColNo) > 0.5f;
    m_pPressBlock->SetVertAlign(bReverse ? VALIGN_BOTTOM : VALIGN_TOP);
}

void ReceptorArrow::DrawPrimitives()
{
    m_pReceptorWaiting->SetHidden(GAMESTATE->m_bPastIntro);
    m_pReceptorGo->SetHidden(!GAMESTATE->m_bPastIntro);
    m_pPressBlock->SetHidden(!m_bIsPressed);
    m_bIsPressed = false;
    ActorFrame::DrawPrimitives();
}
