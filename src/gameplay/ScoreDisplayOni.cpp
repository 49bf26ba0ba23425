/*
 * Shows the side's survival time as minutes, seconds and hundredths, read from the stage
 * statistics on every update, so SetScore has no effect here.
 */
#include "gameplay/ScoreDisplayOni.h"

#include "core/StringUtil.h"
#include "rules/StageStats.h"
#include "theme/ThemeManager.h"

ScoreDisplayOni::ScoreDisplayOni()
{
    m_sprFrame.Load(THEME->GetPathG("ScoreDisplayOni frame"));
    AddChild(&m_sprFrame);

    m_text.LoadFromFont(THEME->GetPathF("ScoreDisplayOni"));
    m_text.SetShadowLength(0);
    AddChild(&m_text);
}

void ScoreDisplayOni::Init(PlayerNumber pn)
{
    // Stores the side, which Update needs as its index.
    ScoreDisplay::Init(pn);
    m_text.SetDiffuse(PlayerNumberToColor(pn));
}

void ScoreDisplayOni::Update(float fDeltaTime)
{
    ScoreDisplay::Update(fDeltaTime);
    m_text.SetText(FormatMinSecCentis(g_CurStageStats.fAliveSeconds[m_PlayerNumber]));
}
