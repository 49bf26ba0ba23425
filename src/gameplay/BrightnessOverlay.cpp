/*
 * Dims what lies behind it with black quads whose alpha is 1 minus the brightness. Each half
 * follows its own player, and a narrow middle quad blends the two. Once the intro is past, Update
 * reapplies the players' values every frame, so a value from SetBrightness lasts only until then.
 */
#include "gameplay/BrightnessOverlay.h"

#include "core/PrefsManager.h"
#include "rules/GameState.h"
#include "theme/ThemeManager.h"

namespace
{
// Over this width one side's dimming blends into the other's.
constexpr float BLEND_WIDTH = 40;

// A side without a human takes the other's options, so a single player sees an even background. A
// cover of 0.25 with a preference of 0.8 gives 0.75 * 0.8 = 0.6, an alpha of 0.4.
float GetPlayerBrightness(PlayerNumber pn)
{
    if (!GAMESTATE->IsHumanPlayer(pn))
        pn = OpponentOf(pn);
    return (1 - GAMESTATE->m_PlayerOptions[pn].m_fCover) * PREFSMAN->m_fBGBrightness;
}
} // namespace

BrightnessOverlay::BrightnessOverlay(const RectF& area)
{
    // In an area from 0 to 640 the blend runs from 300 to 340.
    const float fBlendLeft = area.GetCenterX() - BLEND_WIDTH / 2;
    const float fBlendRight = fBlendLeft + BLEND_WIDTH;
    m_quadLeft.StretchTo(RectF(area.left, area.top, fBlendLeft, area.bottom));
    m_quadRight.StretchTo(RectF(fBlendRight, area.top, area.right, area.bottom));
    m_quadMiddle.StretchTo(RectF(fBlendLeft, area.top, fBlendRight, area.bottom));

    AddChild(&m_quadLeft);
    AddChild(&m_quadRight);
    AddChild(&m_quadMiddle);
    ApplyPlayerBrightness();
}

void BrightnessOverlay::SetBrightness(float fBrightness)
{
    SetHalves(fBrightness, fBrightness);
}

void BrightnessOverlay::ApplyPlayerBrightness()
{
    SetHalves(GetPlayerBrightness(PLAYER_1), GetPlayerBrightness(PLAYER_2));
}

void BrightnessOverlay::FadeIn()
{
    RunCommandsOnChildren(THEME->GetMetric("Background", "BrightnessFadeCommand"));
    // Must follow the commands: if they begin a tween, the brightness set now is where it ends.
    ApplyPlayerBrightness();
}

void BrightnessOverlay::SetHalves(float fLeftBrightness, float fRightBrightness)
{
    const CoreColor left(0, 0, 0, 1 - fLeftBrightness);
    const CoreColor right(0, 0, 0, 1 - fRightBrightness);
    m_quadLeft.SetDiffuse(left);
    m_quadRight.SetDiffuse(right);
    m_quadMiddle.SetDiffuseLeftEdge(left);
    m_quadMiddle.SetDiffuseRightEdge(right);
}

void BrightnessOverlay::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);
    if (GAMESTATE->m_bPastIntro)
        ApplyPlayerBrightness();
}
