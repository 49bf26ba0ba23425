/*
 * Turns menu buttons into moves on the RowMenu that the derived class hands out: up and down
 * change the row, left and right the value. GetActiveMenu is asked on each press, so a derived
 * class can switch between several menus. Back works in two steps: MenuBack starts it with
 * MSG_GoToPrevScreen, and HandleScreenMessage then opens the title menu.
 */
#include "screen/editor/ScreenRowMenu.h"

#include "actor/ActorUtil.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/editor/EditorSession.h"
#include "screen/editor/RowMenu.h"
#include "theme/ThemeManager.h"

ScreenRowMenu::ScreenRowMenu(const CStdStr& sName) : ScreenWithMenuElements(sName)
{
    EditorSession::JoinBothSides();
    m_textExplanation.LoadFromFont(THEME->GetPathF("Common normal"));
    ActorUtil::SetXYAndOnCommand(m_textExplanation, sName, "Explanation");
    m_textExplanation.SetText(THEME->GetMetric(sName, "ExplanationText"));
    AddChild(&m_textExplanation);
    PlayScreenMusic();
}

void ScreenRowMenu::Input(const ScreenInput& input)
{
    // Input during a transition is dropped, so no value changes once the screen is leaving.
    if (!IsTransitioning())
        ScreenWithMenuElements::Input(input);
}

void ScreenRowMenu::HandleScreenMessage(ScreenMessage message)
{
    if (message == MSG_GoToPrevScreen)
        SCREENMAN->SetNewScreen("ScreenTitleMenu");
}

void ScreenRowMenu::MenuUp(PlayerNumber)
{
    GetActiveMenu().MoveRow(-1);
}

void ScreenRowMenu::MenuDown(PlayerNumber)
{
    GetActiveMenu().MoveRow(+1);
}

void ScreenRowMenu::MenuLeft(PlayerNumber, InputEventType)
{
    GetActiveMenu().ChangeValue(-1);
}

void ScreenRowMenu::MenuRight(PlayerNumber, InputEventType)
{
    GetActiveMenu().ChangeValue(+1);
}

void ScreenRowMenu::MenuBack(PlayerNumber)
{
    Back(MSG_GoToPrevScreen);
    SOUND->StopMusic();
}
