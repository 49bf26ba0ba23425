/*
 * Shows the super meter as a level number and one stream picture for each level. The constructor
 * loads what both sides share and Init what depends on the side; Update then turns the meter's
 * whole part into the level and its fraction into the visible width of that level's stream.
 */
#include "gameplay/ScoreDisplayRave.h"

#include "actor/ActorUtil.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "theme/ThemeManager.h"

#include <algorithm>

ScoreDisplayRave::ScoreDisplayRave()
{
    SetName("ScoreDisplayRave");
    // Added before its picture is loaded in Init, to keep the order of children: base, streams,
    // overlay, text.
    AddChild(&m_sprFrameBase);
    for (int i = 0; i < NUM_ATTACK_LEVELS; ++i)
    {
        m_sprStreams[i].Load(THEME->GetPathG(m_sName, FormatString("stream level%d", i + 1)));
        m_sprStreams[i].SetCropRight(1);
        AddChild(&m_sprStreams[i]);
    }
    AddChild(&m_sprFrameOverlay);

    m_textLevel.LoadFromFont(THEME->GetPathF(m_sName, "level"));
    m_textLevel.SetText("1");
    m_textLevel.SetShadowLength(0);
    AddChild(&m_textLevel);
}

void ScoreDisplayRave::Init(PlayerNumber pn)
{
    ScoreDisplay::Init(pn);
    const CStdStr sGroup = "ScoreDisplayRave";
    m_sprFrameBase.Load(THEME->GetPathG(sGroup, FormatString("frame base p%d", pn + 1)));
    m_sprFrameOverlay.Load(THEME->GetPathG(sGroup, FormatString("frame overlay p%d", pn + 1)));

    for (Sprite& stream : m_sprStreams)
    {
        stream.SetName(FormatString("MeterP%d", pn + 1));
        ActorUtil::OnCommand(stream, sGroup);
    }
    m_textLevel.SetName(FormatString("LevelP%d", pn + 1));
    ActorUtil::OnCommand(m_textLevel, sGroup);
}

void ScoreDisplayRave::Update(float fDeltaTime)
{
    ScoreDisplay::Update(fDeltaTime);

    const float fMeter = GAMESTATE->m_fSuperMeter[m_PlayerNumber];
    // A full meter stays on the last level, where the crop below becomes 0.
    const int iLevel = std::clamp(static_cast<int>(fMeter), 0, NUM_ATTACK_LEVELS - 1);
    if (iLevel != m_iLastLevel)
    {
        // Hides the old level's stream, which the last line no longer touches.
        m_sprStreams[m_iLastLevel].SetCropRight(1);
        m_iLastLevel = iLevel;
        m_textLevel.SetText(FormatString("%d", iLevel + 1));
    }
    // A meter of 1.25 shows level 2 with 0.75 cropped, so a quarter of the second stream is seen.
    m_sprStreams[iLevel].SetCropRight(1 - (fMeter - iLevel));
}
