/*
 * Shows a timing error as a plain number, whose look and movement come from a theme command chosen
 * by the score. Each judgment first resets the text to an empty, transparent state.
 */
#include "gameplay/ProTimingDisplay.h"

#include "core/Assert.h"
#include "core/StringUtil.h"
#include "theme/ThemeManager.h"

ProTimingDisplay::ProTimingDisplay()
{
    m_textJudgment.SetName("Judgment");
    m_textJudgment.LoadFromFont(THEME->GetPathF("ProTimingDisplay", "Judgment"));
    AddChild(&m_textJudgment);
    ProTimingDisplay::Reset();
}

void ProTimingDisplay::Reset()
{
    m_textJudgment.SetText("");
    m_textJudgment.StopTweening();
    m_textJudgment.StopEffect();
    m_textJudgment.SetDiffuse({1, 1, 1, 0});
    m_textJudgment.SetXY(0, 0);
}

void ProTimingDisplay::SetJudgment(int iMilliseconds, TapNoteScore score)
{
    ASSERT(score != TNS_NONE);
    ASSERT(score < NUM_TAP_NOTE_SCORES);
    // Clears what the previous command left behind. The text is now fully transparent, so the
    // theme's command has to make it visible.
    Reset();
    m_textJudgment.SetText(FormatString("%i", iMilliseconds));
    m_textJudgment.RunCommands(THEME->GetMetric("ProTimingDisplay", TapNoteScoreToString(score) + "Command"));
}
