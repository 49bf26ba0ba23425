/*
 * Writes the lamps out as text, a row for the cabinet and one for each controller, and shows the
 * whole anew at each Set.
 */
#include "arch/Lights/LightsDriver_SystemMessage.h"

#include "core/StringUtil.h"
#include "input/LightsManager.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "screen/ScreenManager.h"

namespace
{
// Lamps on, off, on after the label "Cabinet: " give "Cabinet: 101" and a line break.
CStdStr FormatRow(CStdStr sLabel, std::span<const bool> lamps)
{
    for (bool bLit : lamps)
        sLabel += bLit ? '1' : '0';
    return sLabel + "\n";
}
} // namespace

void LightsDriver_SystemMessage::Set(const LightsState& state)
{
    CStdStr sText = LightsModeToString(LIGHTSMAN->GetLightsMode()) + "\n" + FormatRow("Cabinet: ", state.cabinet);
    // The index of the start button serves as a count: the rows hold the buttons before it.
    const int iNumPanels = GAMESTATE->GetCurrentGame()->GetStartButton();
    for (int i = 0; i < NUM_GAME_CONTROLLERS; ++i)
        sText += FormatRow(FormatString("Controller%d: ", i + 1), std::span(state.gameButtons[i]).first(iNumPanels));
    SCREENMAN->SystemMessageStatic(sText);
}
