/*
 * Start and Back both pass through Leave and a transition to HandleScreenMessage, which opens the
 * options menu for either. Derived pages place their texts with AddText.
 */
#include "screen/operator/ScreenOperatorPage.h"

#include "actor/BitmapText.h"
#include "rules/GameState.h"
#include "screen/ScreenManager.h"
#include "theme/ThemeManager.h"

ScreenOperatorPage::ScreenOperatorPage(const CStdStr& sName) : ScreenWithMenuElements(sName)
{
    // The operator may come straight here, when a theme opens with this page, before anybody has joined.
    GAMESTATE->m_bSideJoined.fill(true);
    PlayScreenMusic();
}

void ScreenOperatorPage::AddText(BitmapText& text, const char* szFont, float fX, float fY, float fZoom)
{
    text.LoadFromFont(THEME->GetPathF(szFont));
    text.SetXY(fX, fY);
    text.SetZoom(fZoom);
    // The text is added by its address, so it has to stay in place as long as the page uses it.
    AddChild(&text);
    SortByDrawOrder();
}

void ScreenOperatorPage::Input(const ScreenInput& input)
{
    // Releases are dropped as well, so a handler runs once for a short press.
    if (input.IsFirstPress() || input.type == IET_SLOW_REPEAT)
        Screen::Input(input);
}

void ScreenOperatorPage::MenuStart(PlayerNumber)
{
    Leave(MSG_GoToNextScreen);
}

void ScreenOperatorPage::MenuBack(PlayerNumber)
{
    Leave(MSG_GoToPrevScreen);
}

void ScreenOperatorPage::Leave(ScreenMessage message)
{
    // A second press during the transition would start it again.
    if (IsTransitioning())
        return;
    SCREENMAN->PlayStartSound();
    StartTransitioning(message);
}

void ScreenOperatorPage::HandleScreenMessage(ScreenMessage message)
{
    if (message == MSG_GoToNextScreen || message == MSG_GoToPrevScreen)
        SCREENMAN->SetNewScreen("ScreenOptionsMenu");
}
