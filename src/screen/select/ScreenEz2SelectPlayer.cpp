/*
 * Empties both sides on arrival and then collects joins until both are in or time runs out. A
 * first join starts a short wait, which ends in MSG_MenuTimer just as the ordinary countdown does.
 * Leave is the one way forward: it slides the sprites out and starts the transition that opens the
 * next screen.
 */
#include "screen/select/ScreenEz2SelectPlayer.h"

#include "actor/ActorUtil.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "rules/CoinMode.h"
#include "rules/GameState.h"
#include "rules/ModeChoice.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenEz2SelectPlayer);

namespace
{
constexpr const char* GROUP = "ScreenEz2SelectPlayer";
constexpr int LAST_CHANCE_SECONDS = 1;
constexpr float BOUNCE_PERIOD = 0.5f;
constexpr float BOUNCE_HEIGHT = 10;
constexpr float SLIDE_SECONDS = 0.5f;
constexpr PerPlayer<float> ENTRANCE_OFFSET = {-320, 320};
constexpr PerPlayer<float> EXIT_OFFSET = {-640, 640};

// Whoever joined on the way here joins again on this screen and pays again, so what they paid goes back.
void ReturnCreditsPaid()
{
    // One credit paid at 3 coins per credit puts 3 coins back.
    if (PREFSMAN->GetCoinMode() == COIN_PAY)
        GAMESTATE->m_iCoinCount += ModeChoice::CreditsPaid() * PREFSMAN->m_iCoinsPerCredit;
}
} // namespace

ScreenEz2SelectPlayer::ScreenEz2SelectPlayer(const CStdStr& sName) : ScreenWithMenuElements(sName)
{
    ReturnCreditsPaid();
    GAMESTATE->m_bSideJoined.fill(false);
    GAMESTATE->m_MasterPlayer = PLAYER_INVALID;
    // Comes after the coins and the sides have changed, so that the text does not show the old
    // state.
    SCREENMAN->RefreshCreditsText();
    LOG->Trace("ScreenEz2SelectPlayer::ScreenEz2SelectPlayer()");

    m_JoinBackground.LoadFromAniDir(THEME->GetPathB(GROUP, "background"));
    AddChild(&m_JoinBackground);
    for (const PlayerNumber pn : ALL_PLAYERS)
    {
        AddSideSprite(m_sprJoinFrames[pn], pn, "join frame 1x2", "JoinFrame");
        AddSideSprite(m_sprJoinMessages[pn], pn, "join message 2x2", "JoinMessage");
        if (THEME->GetMetricB(GROUP, "BounceJoinMessage"))
            m_sprJoinMessages[pn].SetEffectBounce(BOUNCE_PERIOD, {0, BOUNCE_HEIGHT, 0});
    }

    SOUND->PlayOnceFromAnnouncer("select player intro");
    SOUND->PlayMusic(THEME->GetPathS("ScreenSelectPlayer music"));
    TweenOnScreen();
    SortByDrawOrder();
}

void ScreenEz2SelectPlayer::AddSideSprite(Sprite& sprite, PlayerNumber pn, const char* szElement, const char* szName)
{
    sprite.SetName(FormatString("%sP%d", szName, pn + 1));
    sprite.Load(THEME->GetPathG(GROUP, szElement));
    // The frames of the picture stand for sides and states, not for moments of an animation, so it
    // must hold still on the one chosen here.
    sprite.EnableAnimation(false);
    sprite.SetState(pn);
    ActorUtil::SetXYFromMetrics(sprite, GROUP);
    AddChild(&sprite);
}

void ScreenEz2SelectPlayer::Input(const ScreenInput& input)
{
    LOG->Trace("ScreenEz2SelectPlayer::Input()");
    if (IsTransitioning())
        return;

    // Screen::Input would ignore a side that has yet to join.
    if (input.IsPressOrRepeat() && input.MenuI.IsValid() && !input.IsKey(KEY_ESC))
    {
        switch (input.MenuI.button)
        {
        case MENU_BUTTON_START:
        // Down joins a side just like Start. Buttons not handled here fall through to
        // Screen::Input, as does Escape even when it is mapped to a menu button.
        case MENU_BUTTON_DOWN: return Screen::MenuStart(input.MenuI.player, input.type);
        case MENU_BUTTON_BACK: return Screen::MenuBack(input.MenuI.player, input.type);
        default: break;
        }
    }
    Screen::Input(input);
}

void ScreenEz2SelectPlayer::HandleScreenMessage(ScreenMessage message)
{
    switch (message)
    {
    case MSG_MenuTimer:
        Screen::HandleScreenMessage(message);
        // JoinSide may refuse player 1, so the sides are counted again after the attempt.
        if (GAMESTATE->GetNumSidesJoined() == 0)
            MenuStart(PLAYER_1);
        // Nobody can play without a credit.
        if (GAMESTATE->GetNumSidesJoined() == 0)
            return MenuBack(PLAYER_1);
        Leave();
        break;
    case MSG_GoToNextScreen: SCREENMAN->SetNewScreenNamedBy(GROUP, "NextScreen"); break;
    case MSG_GoToPrevScreen:
        SOUND->StopMusic();
        SCREENMAN->SetNewScreen("ScreenTitleMenu");
        break;
    }
}

void ScreenEz2SelectPlayer::MenuStart(PlayerNumber pn)
{
    if (!JoinSide(pn))
        return;

    // Of the four frames, 0 and 1 are for sides still to join and 2 and 3 for those that have:
    // player 2 goes from 1 to 3.
    m_sprJoinMessages[pn].SetState(int{pn} + NUM_PLAYERS);
    if (THEME->GetMetricB(GROUP, "FoldOnJoin"))
    {
        for (Sprite* pSprite : {&m_sprJoinMessages[pn], &m_sprJoinFrames[pn]})
            pSprite->RunCommands("linear,0.25;zoomy,0");
    }

    if (GAMESTATE->GetNumSidesJoined() == NUM_PLAYERS)
        Leave();
    else
        WaitForOtherSide();
}

// Both branches lead to MSG_MenuTimer after one second. With the timer disabled nothing would send
// that message, so it is posted by hand.
void ScreenEz2SelectPlayer::WaitForOtherSide()
{
    if (!m_bTimerEnabled)
        return PostScreenMessage(MSG_MenuTimer, LAST_CHANCE_SECONDS);
    m_MenuTimer.SetSeconds(LAST_CHANCE_SECONDS);
    m_MenuTimer.Start();
    m_MenuTimer.SetConcealed(THEME->GetMetricB(GROUP, "SilentWait"));
}

void ScreenEz2SelectPlayer::Leave()
{
    // The timer message can arrive when leaving has already begun, since joining player 1 on
    // timeout starts a new wait just before Leave is called. Without this check the sprites would
    // slide and the transition would start twice.
    if (m_Out.IsTransitioning() || m_Back.IsTransitioning())
        return;
    TweenOffScreen();
    StartTransitioning(MSG_GoToNextScreen);
}

void ScreenEz2SelectPlayer::MenuBack(PlayerNumber)
{
    SOUND->StopMusic();
    Back(MSG_GoToPrevScreen);
}

void ScreenEz2SelectPlayer::TweenOnScreen()
{
    for (const PlayerNumber pn : ALL_PLAYERS)
    {
        // Read before the loop, which moves the message first. Message and frame start from the
        // same point: with the message at home at x 160, player 1's pair comes in from -160.
        const float fFromX = m_sprJoinMessages[pn].GetX() + ENTRANCE_OFFSET[pn];
        for (Sprite* pSprite : {&m_sprJoinMessages[pn], &m_sprJoinFrames[pn]})
        {
            const float fHomeX = pSprite->GetX();
            // What is set before BeginTweening is the start of the slide, what is set after it the
            // destination. The home position therefore has to be read first.
            pSprite->SetX(fFromX);
            pSprite->BeginTweening(SLIDE_SECONDS, TWEEN_BOUNCE_END);
            pSprite->SetX(fHomeX);
        }
    }
}

void ScreenEz2SelectPlayer::TweenOffScreen()
{
    for (const PlayerNumber pn : ALL_PLAYERS)
    {
        // Taken once for both sprites, so they end at the same x: a message of player 1 at 160
        // leaves for -480.
        const float fToX = m_sprJoinMessages[pn].GetX() + EXIT_OFFSET[pn];
        for (Sprite* pSprite : {&m_sprJoinMessages[pn], &m_sprJoinFrames[pn]})
        {
            pSprite->BeginTweening(SLIDE_SECONDS, TWEEN_DECELERATE);
            pSprite->SetX(fToX);
        }
    }
}
