/*
 * Runs one page of the attract loop as a chain of messages. The constructor loads the background
 * and the transitions and posts a delayed MSG_BeginFadingOut; that starts the out transition,
 * which ends in MSG_GoToNextScreen, and that opens the screen named by the theme's NextScreen
 * metric. Left and Right enter the chain early, while Start, Back and Coin leave it for the title
 * menu if the credit suffices. A derived page can move the first message with ShowFor and keep the
 * rest.
 */
#include "screen/attract/ScreenAttract.h"

#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "rules/CoinMode.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenAttract);

namespace
{
// Outside COIN_PAY there is no price to check. In COIN_PAY, with 2 coins per credit, a count of 1
// is refused and 2 is enough; nothing is deducted here.
bool HasCreditToLeave()
{
    if (PREFSMAN->GetCoinMode() != COIN_PAY)
        return true;
    LOG->Trace("ScreenAttract::AttractInput: COIN_PAY (%i/%i)", GAMESTATE->m_iCoinCount, PREFSMAN->m_iCoinsPerCredit);
    return GAMESTATE->m_iCoinCount >= PREFSMAN->m_iCoinsPerCredit;
}

void LeaveLoop(MenuButton button)
{
    SOUND->StopMusic();
    // A coin has made its own sound.
    if (button != MENU_BUTTON_COIN)
        SCREENMAN->PlayCoinSound();
    SCREENMAN->SendMessageToTopScreen(MSG_StopMusic);

    const float fPauseSeconds = std::max(THEME->GetMetricF("Common", "JoinPauseSeconds"), 0.0f);
    // Blocks the calling thread for the pause, so the music has to be stopped before it. The clamp
    // above matters for the cast, as a negative float has no defined unsigned value; 1.5 seconds
    // become 1500000 microseconds.
    SleepMicroseconds(static_cast<unsigned>(fPauseSeconds * 1e6f));
    LOG->Trace("ScreenAttract::AttractInput: go to ScreenTitleMenu");
    SCREENMAN->SetNewScreen("ScreenTitleMenu");
}
} // namespace

ScreenAttract::ScreenAttract(const CStdStr& sName, bool bResetGameState) : Screen(sName)
{
    LOG->Trace("ScreenAttract::ScreenAttract(%s)", sName.c_str());
    if (sName == THEME->GetMetric("Common", "InitialScreen"))
        ++GAMESTATE->m_iAttractLoops;
    if (bResetGameState)
        GAMESTATE->Reset();

    m_Background.LoadFromAniDir(THEME->GetPathB(m_sName, "background"));
    AddChild(&m_Background);
    AddTransition(m_In, THEME->GetPathB(m_sName, "in"));
    AddTransition(m_Out, THEME->GetPathB(m_sName, "out"));
    m_In.StartTransitioning(MSG_None);

    SOUND->PlayOnceFromAnnouncer(m_sName);
    // The delay is worked out from the lengths of m_Background and m_Out, so both must be loaded
    // by now.
    PostScreenMessage(MSG_BeginFadingOut, GetSecondsToShow());
}

ScreenAttract::~ScreenAttract()
{
    LOG->Trace("ScreenAttract::~ScreenAttract()");
}

float ScreenAttract::GetSecondsToShow() const
{
    const float fBackground = m_Background.GetLengthSeconds();
    const float fOut = m_Out.GetLengthSeconds();
    // The fade should end together with the background: 10 seconds of background and a fade of 2
    // give a delay of 8.
    if (fOut <= fBackground)
        return fBackground - fOut;
    LOG->Warn("Screen '%s' Out BGAnimation (%f seconds) is longer than Background BGAnimation (%f seconds); "
              "background BGA will be truncated",
              m_sName.c_str(), fOut, fBackground);
    return 0;
}

void ScreenAttract::ShowFor(float fSeconds)
{
    // Otherwise the constructor's message would stay queued, and would start the fade at the old
    // time if that came first.
    ClearMessageQueue(MSG_BeginFadingOut);
    PostScreenMessage(MSG_BeginFadingOut, std::max(fSeconds, 0.0f));
    SortByDrawOrder();
}

void ScreenAttract::Update(float fDeltaTime)
{
    // A silent round has to stop the music, not just start none, because HandleScreenMessage lets
    // a track run on when two pages share it.
    if (IsFirstUpdate() && GAMESTATE->IsTimeForAttractSounds())
        PlayScreenMusic();
    else if (IsFirstUpdate())
        SOUND->StopMusic();
    Screen::Update(fDeltaTime);
}

void ScreenAttract::Input(const ScreenInput& input)
{
    AttractInput(input, m_In.IsTransitioning() || m_Out.IsTransitioning());
}

// Static, so that ScreenJukebox can use it without being a ScreenAttract. bTransitioning holds
// back Left and Right only; the other buttons work during a fade too.
void ScreenAttract::AttractInput(const ScreenInput& input, bool bTransitioning)
{
    HandleBlockedKey(input);
    if (!input.IsFirstPress() || !input.MenuI.IsValid())
        return;

    switch (input.MenuI.button)
    {
    case MENU_BUTTON_START:
    case MENU_BUTTON_BACK:
    case MENU_BUTTON_COIN:
        // Without enough credit Start alone is answered with the invalid sound. A coin may be just
        // one of several that a credit needs.
        if (HasCreditToLeave())
            LeaveLoop(input.MenuI.button);
        else if (input.MenuI.button == MENU_BUTTON_START)
            SCREENMAN->PlayInvalidSound();
        break;
    case MENU_BUTTON_LEFT:
    case MENU_BUTTON_RIGHT:
        if (!bTransitioning)
            SCREENMAN->PostMessageToTopScreen(MSG_BeginFadingOut);
        break;
    default: break;
    }
}

void ScreenAttract::HandleScreenMessage(ScreenMessage message)
{
    if (message == MSG_BeginFadingOut)
        m_Out.StartTransitioning(MSG_GoToNextScreen);
    else if (message == MSG_GoToNextScreen)
    {
        // A branch or a demonstration has no music of its own to compare with.
        const CStdStr sNext = THEME->GetMetric(m_sName, "NextScreen");
        if (THEME->GetPathS(m_sName, "music") != THEME->GetPathS(sNext, "music", true))
            SOUND->StopMusic();
        SCREENMAN->SetNewScreenNamedBy(m_sName, "NextScreen");
    }
}
