#pragma once

#include "core/CStdStr.h"
#include "input/GameInput.h"
#include "input/MenuInput.h"
#include "rules/NoteScore.h"

#include <array>

// A kind of controller: its buttons, which of them work the menus and the keys they start out on. Games are
// constant rows of GameManager's table, so their addresses identify them.
struct Game
{
    static constexpr int NO_DEFAULT_KEY = -1;
    static constexpr int MAX_INPUTS_PER_MENU_BUTTON = 4;

    const char* m_szName;
    const char* m_szDescription;
    int m_iButtonsPerController;
    std::array<CStdStr, NUM_GAME_BUTTONS> m_szButtonNames;
    std::array<CStdStr, NUM_GAME_BUTTONS> m_szButtonMenuHints;
    std::array<GameButton, NUM_MENU_BUTTONS> m_MenuButtonPrimary;
    std::array<GameButton, NUM_MENU_BUTTONS> m_MenuButtonSecondary; // unless UseDedicatedMenuButtons is on
    int m_iDefaultKeys[NUM_GAME_CONTROLLERS][NUM_GAME_BUTTONS];     // any negative key means none
    std::array<TapNoteScore, 5> m_JudgmentMap; // what Marvelous, Perfect, Great, Good and Boo count as

    // Ignores case; GAME_BUTTON_INVALID when there is no such button.
    GameButton ButtonNameToIndex(const CStdStr& sName) const;
    GameButton GetStartButton() const;
    // What a step with this judgment counts as.
    TapNoteScore MapJudgment(TapNoteScore tns) const;

    // These depend on the current style and master player.
    // The buttons that act as a player's menu button; entries that are not needed are invalid.
    std::array<GameInput, MAX_INPUTS_PER_MENU_BUTTON> MenuInputToGameInput(MenuInput MenuI) const;
    MenuInput GameInputToMenuInput(GameInput GameI) const;
    CStdStr ColToButtonName(int iCol) const;
};
