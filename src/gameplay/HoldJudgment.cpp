/*
 * Shows OK or NG as a frame of one sprite, then hands it to commands picked with a running count.
 */
#include "gameplay/HoldJudgment.h"

#include "core/Assert.h"
#include "gameplay/ScoreCommands.h"
#include "theme/ThemeManager.h"

HoldJudgment::HoldJudgment()
{
    m_sprJudgment.Load(THEME->GetPathG("HoldJudgment 1x2"));
    m_sprJudgment.EnableAnimation(false);
    AddChild(&m_sprJudgment);
    HoldJudgment::Reset();
}

void HoldJudgment::Reset()
{
    m_sprJudgment.StopTweening();
    m_sprJudgment.StopEffect();
    // Nothing here raises the alpha again, so the commands run by SetHoldJudgment have to.
    m_sprJudgment.SetDiffuse({1, 1, 1, 0});
    m_sprJudgment.SetXY(0, 0);
}

void HoldJudgment::SetHoldJudgment(HoldNoteScore score)
{
    ASSERT(score == HNS_OK || score == HNS_NG);
    Reset();
    m_sprJudgment.SetState(HNS_OK - score);
    RunAlternatingCommands(m_sprJudgment, "HoldJudgment", HoldNoteScoreToString(score), m_iCount++);
}
