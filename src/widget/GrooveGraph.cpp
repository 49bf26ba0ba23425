/*
 * Shows each radar category as a group of overlapping triangles, one per difficulty, that grow or
 * shrink when the song changes. The constructor takes colours and positions from the theme,
 * SetFromSong regroups the radar values of the charts by category, and each Mountain animates and
 * draws its own set.
 */
#include "widget/GrooveGraph.h"

#include "core/StringUtil.h"
#include "display/CoreDisplay.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "song/Song.h"
#include "song/Steps.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <cmath>

namespace
{
constexpr const char* GROUP = "GrooveGraph";
const ThemeMetric<float> MOUNTAIN_WIDTH(GROUP, "MountainWidth");
const ThemeMetric<float> MOUNTAIN_HEIGHT(GROUP, "MountainHeight");

constexpr float MORPH_SECONDS = 0.25f;
constexpr float OUTLINE_WIDTH = 2;
} // namespace

GrooveGraph::GrooveGraph()
{
    PerDifficulty<CoreColor> colors;
    for (Difficulty dc : EnumRange(NUM_DIFFICULTIES))
        colors[dc] = THEME->GetMetricC(GROUP, CapitalizeFirst(DifficultyToString(dc)) + "Color");

    m_sprBase.Load(THEME->GetPathG("GrooveGraph base"));
    AddChild(&m_sprBase);

    for (RadarCategory rc : EnumRange(RADAR_TAPS))
    {
        const CStdStr sName = CapitalizeFirst(RadarCategoryToString(rc));
        // A category that is switched off is not added as a child. SetFromSong still hands it
        // values, which does no harm to the others.
        if (!THEME->GetMetricB(GROUP, "Show" + sName))
            continue;
        m_Mountains[rc].SetColors(colors);
        m_Mountains[rc].SetXY(THEME->GetMetricF(GROUP, sName + "X"), THEME->GetMetricF(GROUP, "MountainsBaseY"));
        AddChild(&m_Mountains[rc]);
    }
}

void GrooveGraph::SetFromSong(const Song* pSong)
{
    std::array<PerDifficulty<float>, RADAR_TAPS> fValues;
    for (Difficulty dc : EnumRange(NUM_DIFFICULTIES))
    {
        // Without a song, or without a chart of this difficulty for the current style, each
        // category gets the UNKNOWN value, so nothing of the previous song stays behind.
        const Steps* pSteps =
            pSong ? pSong->GetStepsByDifficulty(GAMESTATE->GetCurrentStyle()->m_StepsType, dc) : nullptr;
        for (RadarCategory rc : EnumRange(RADAR_TAPS))
            fValues[rc][dc] = pSteps ? pSteps->GetRadarValues()[rc] : RadarValues::UNKNOWN;
    }
    for (RadarCategory rc : EnumRange(RADAR_TAPS))
        m_Mountains[rc].SetValues(fValues[rc]);
}

void GrooveGraph::Mountain::SetValues(const PerDifficulty<float>& fValues)
{
    m_fMorph = 0;
    m_fOld = m_fNew;
    m_fNew = fValues;
}

void GrooveGraph::Mountain::Update(float fDeltaTime)
{
    Actor::Update(fDeltaTime);
    // A frame of 0.05 seconds advances the morph by 0.2. The clamp keeps a long frame from
    // overshooting the new values.
    m_fMorph = std::clamp(m_fMorph + fDeltaTime / MORPH_SECONDS, 0.f, 1.f);
}

void GrooveGraph::Mountain::DrawPrimitives()
{
    DISPLAY->ClearAllTextures();
    DISPLAY->SetTextureModeModulate();

    // The fourth vertex closes the outline.
    CoreSpriteVertex vertices[4];
    // The foot of the mountain lies on the actor's own y. Peaks are negative because y grows
    // downwards.
    vertices[0].p = vertices[3].p = {-MOUNTAIN_WIDTH / 2, 0, 0};
    vertices[1].p = {MOUNTAIN_WIDTH / 2, 0, 0};

    // Easier charts have lower peaks, so they go in front.
    for (int i = NUM_DIFFICULTIES - 1; i >= 0; --i)
    {
        vertices[2].p = {0, -std::lerp(m_fOld[i], m_fNew[i], m_fMorph) * MOUNTAIN_HEIGHT, 0};
        for (CoreSpriteVertex& vertex : vertices)
            vertex.c = m_Colors[i];
        // Only the first three vertices make the filled triangle. The fourth is for the line
        // strip.
        DISPLAY->DrawFan(vertices, 3);
    }
    // After the loop the vertices still hold the peak and colour of difficulty 0, so the outline
    // goes around the frontmost triangle only.
    DISPLAY->DrawLineStrip(vertices, 4, OUTLINE_WIDTH);
}
