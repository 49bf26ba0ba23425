/*
 * Switches the lights manager to its test mode and names, for the current second, one cabinet
 * light and one game button. The names are worked out from the time since the start alone and are
 * not read back from the manager.
 */
#include "screen/operator/ScreenTestLights.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "input/LightsManager.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenTestLights);

ScreenTestLights::ScreenTestLights(const CStdStr& sName) : ScreenOperatorPage(sName)
{
    LOG->Trace("ScreenTestLights::ScreenTestLights()");
    AddText(m_textLights, "Common normal", 320, 240, 0.8f);
    LIGHTSMAN->SetLightsMode(LIGHTSMODE_TEST);
}

ScreenTestLights::~ScreenTestLights()
{
    LOG->Trace("ScreenTestLights::~ScreenTestLights()");
}

void ScreenTestLights::Update(float fDeltaTime)
{
    Screen::Update(fDeltaTime);

    const Game& game = *GAMESTATE->GetCurrentGame();
    const int iSeconds = static_cast<int>(CoreTimer::GetTimeSinceStart());
    const auto light = static_cast<CabinetLight>(iSeconds % NUM_CABINET_LIGHTS);
    // Only the buttons numbered below the start button take turns. If that were number 6, second
    // 13 would give button 1. The cabinet light wraps at its own count, so the two cycles can
    // drift apart.
    const GameButton button = iSeconds % game.GetStartButton();

    CStdStr sText = FormatString("cabinet light %d: %s\n", light,
                                 THEME->GetMetricOrName("ScreenTestLights", CabinetLightToString(light)).c_str());
    for (int iController = 1; iController <= NUM_GAME_CONTROLLERS; ++iController)
        sText +=
            FormatString("controller %d light %d: %s\n", iController, button, game.m_szButtonNames[button].c_str());
    m_textLights.SetText(sText);
}
