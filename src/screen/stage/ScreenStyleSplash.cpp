/*
 * Shows one splash animation and leaves by whichever comes first: the timeout posted in the
 * constructor, Start or Back. Start and the timeout both begin the closing transition, which ends
 * in MSG_GoToNextScreen, while Back leads to the title menu. IsTransitioning keeps a second exit
 * from starting once one is under way.
 */
#include "screen/stage/ScreenStyleSplash.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/ScreenRequirements.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenStyleSplash);

namespace
{
constexpr ScreenMessage MSG_StartClosing = 92;
constexpr float SECONDS_TO_SHOW = 2;
} // namespace

ScreenStyleSplash::ScreenStyleSplash(const CStdStr& sName) : ScreenWithMenuElements(sName)
{
    // This has to come first, as the style's name is read through the pointer below.
    ScreenRequirements::RequireStyle(m_sName);
    SOUND->StopMusic();
    const Style* pStyle = GAMESTATE->GetCurrentStyle();
    LOG->Trace("ScreenStyleSplash: Displaying Splash for style: %s", pStyle->m_szName);

    // Player 1's difficulty wins if that side has joined, even when both have; otherwise player
    // 2's is used.
    const Difficulty dc = GAMESTATE->m_ChosenDifficulty[GAMESTATE->m_bSideJoined[PLAYER_1] ? PLAYER_1 : PLAYER_2];
    m_Splash.LoadFromAniDir(THEME->GetPathB(
        FormatString("ScreenStyleSplash-%s-%s-%d", GAMESTATE->GetCurrentGame()->m_szName, pStyle->m_szName, dc)));
    AddChild(&m_Splash);
    SortByDrawOrder();

    PostScreenMessage(MSG_StartClosing, SECONDS_TO_SHOW);
}

void ScreenStyleSplash::Input(const ScreenInput& input)
{
    if (!IsTransitioning())
        Screen::Input(input);
}

void ScreenStyleSplash::MenuStart(PlayerNumber /*pn*/)
{
    StartTransitioning(MSG_GoToNextScreen);
}

void ScreenStyleSplash::MenuBack(PlayerNumber /*pn*/)
{
    if (IsTransitioning())
        return;
    // Clearing the queue drops the pending timeout before the way back begins.
    ClearMessageQueue();
    Back(MSG_GoToPrevScreen);
    SOUND->PlayOnce(THEME->GetPathS("menu back"));
}

void ScreenStyleSplash::HandleScreenMessage(ScreenMessage message)
{
    // After Start the timeout is still queued, and it is ignored here if it arrives during the
    // transition.
    if (message == MSG_StartClosing && !IsTransitioning())
        StartTransitioning(MSG_GoToNextScreen);
    else if (message == MSG_GoToNextScreen)
        SCREENMAN->SetNewScreenNamedBy("ScreenStyleSplash", "NextScreen");
    else if (message == MSG_GoToPrevScreen)
        SCREENMAN->SetNewScreen("ScreenTitleMenu");
}
