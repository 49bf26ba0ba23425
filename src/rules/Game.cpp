/*
 * Translates between a game's own buttons and the menu buttons, and looks buttons up by name. The
 * primary and secondary maps are indexed by menu button, so one direction reads an entry and the
 * other searches for it. Which player a controller belongs to comes from the current style in
 * GAMESTATE.
 */
#include "rules/Game.h"

#include "core/Assert.h"
#include "core/PrefsManager.h"
#include "rules/GameState.h"
#include "rules/Style.h"

#include <algorithm>

namespace
{
MenuButton FindMenuButton(const std::array<GameButton, NUM_MENU_BUTTONS>& map, GameButton button)
{
    const auto it = std::ranges::find(map, button);
    return it == map.end() ? MENU_BUTTON_INVALID : static_cast<MenuButton>(it - map.begin());
}
} // namespace

GameButton Game::ButtonNameToIndex(const CStdStr& sName) const
{
    for (GameButton button = 0; button < m_iButtonsPerController; ++button)
    {
        if (m_szButtonNames[button].EqualsNoCase(sName))
            return button;
    }
    return GAME_BUTTON_INVALID;
}

GameButton Game::GetStartButton() const
{
    const GameButton iIndexOfStart = ButtonNameToIndex("Start");
    ASSERT(iIndexOfStart != GAME_BUTTON_INVALID);
    return iIndexOfStart;
}

TapNoteScore Game::MapJudgment(TapNoteScore tns) const
{
    // Each entry sees the result of the one before, so a judgment may drop several steps.
    for (int i = 0; i < std::ssize(m_JudgmentMap); ++i)
    {
        // If the map began with Perfect, Great, a Marvelous would become Perfect at i = 0 and
        // Great at i = 1. Scores below Boo match no entry and pass through.
        if (tns == EnumAdd(TNS_MARVELOUS, -i))
            tns = m_JudgmentMap[i];
    }
    return tns;
}

std::array<GameInput, Game::MAX_INPUTS_PER_MENU_BUTTON> Game::MenuInputToGameInput(MenuInput MenuI) const
{
    ASSERT(MenuI.IsValid());

    std::array<GameInput, MAX_INPUTS_PER_MENU_BUTTON> inputs;
    int iNext = 0;
    for (GameController controller : EnumRange(NUM_GAME_CONTROLLERS))
    {
        // Unless one player has both sides, a controller serves the player of the same number. A
        // skipped controller uses up no slots, so the valid inputs start at 0.
        if (!GAMESTATE->IsPlayerUsingBothSides() && static_cast<PlayerNumber>(controller) != MenuI.player)
            continue;
        inputs[iNext] = {controller, m_MenuButtonPrimary[MenuI.button]};
        if (!PREFSMAN->m_bUseDedicatedMenuButtons)
            inputs[iNext + 1] = {controller, m_MenuButtonSecondary[MenuI.button]};
        iNext += 2;
    }
    return inputs;
}

MenuInput Game::GameInputToMenuInput(GameInput GameI) const
{
    MenuButton button = FindMenuButton(m_MenuButtonPrimary, GameI.button);
    // The primary map wins; the secondary is a fallback for buttons it lacks.
    if (button == MENU_BUTTON_INVALID && !PREFSMAN->m_bUseDedicatedMenuButtons)
        button = FindMenuButton(m_MenuButtonSecondary, GameI.button);
    if (button == MENU_BUTTON_INVALID)
        return {};

    const Style* pStyle = GAMESTATE->GetCurrentStyle();
    return {pStyle ? pStyle->ControllerToPlayerNumber(GameI.controller) : static_cast<PlayerNumber>(GameI.controller),
            button};
}

CStdStr Game::ColToButtonName(int iCol) const
{
    return m_szButtonNames[GAMESTATE->GetCurrentStyle()->StyleInputToGameInput({PLAYER_1, iCol}).button];
}
