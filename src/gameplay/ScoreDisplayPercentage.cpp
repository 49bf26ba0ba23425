/*
 * Lays a percentage actor over the normal score display's frame and hands it the current stage's
 * statistics, so no Update is needed here.
 */
#include "gameplay/ScoreDisplayPercentage.h"

#include "rules/StageStats.h"
#include "theme/ThemeManager.h"

ScoreDisplayPercentage::ScoreDisplayPercentage()
{
    m_sprFrame.Load(THEME->GetPathG("ScoreDisplayNormal frame"));
    AddChild(&m_sprFrame);

    m_Percent.SetName("ScoreDisplayPercentage Percent");
    AddChild(&m_Percent);
}

void ScoreDisplayPercentage::Init(PlayerNumber pn)
{
    ScoreDisplay::Init(pn);
    m_Percent.Load(pn, &g_CurStageStats, true);
}
