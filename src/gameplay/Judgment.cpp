/*
 * Shows a row's judgment as one frame of a sprite, hidden until the first score and put back to
 * rest before each new one.
 */
#include "gameplay/Judgment.h"

#include "core/Assert.h"
#include "gameplay/ScoreCommands.h"
#include "theme/ThemeManager.h"

Judgment::Judgment()
{
    m_sprJudgment.Load(THEME->GetPathG("Judgment 1x6"));
    m_sprJudgment.EnableAnimation(false);
    AddChild(&m_sprJudgment);
    Judgment::Reset();
}

void Judgment::Reset()
{
    m_sprJudgment.FinishTweening();
    m_sprJudgment.SetXY(0, 0);
    m_sprJudgment.StopEffect();
    m_sprJudgment.SetHidden(true);
}

void Judgment::SetJudgment(TapNoteScore score)
{
    ASSERT(score >= TNS_MISS && score <= TNS_MARVELOUS);
    Reset();
    m_sprJudgment.SetHidden(false);
    // Marvelous gives frame 0, and each lower score a later one.
    m_sprJudgment.SetState(TNS_MARVELOUS - score);
    RunAlternatingCommands(m_sprJudgment, "Judgment", TapNoteScoreToString(score), m_iCount++);
}
