/*
 * Makes screens by class name, delivers their delayed messages, sorts input into menu calls and
 * lets players join for coins. Classes enter a shared table through ScreenRegistration, and Create
 * looks them up there. Each Update ages the queued messages and hands those that are due to
 * HandleScreenMessage. Input passes a button to the handler that takes a press type, whose default
 * here decides whether the plain handler is called.
 */
#include "screen/Screen.h"

#include "actor/Transition.h"
#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "profile/ProfileManager.h"
#include "rules/CoinMode.h"
#include "rules/GameState.h"
#include "rules/Premium.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <map>

namespace
{
// What is left of a delay in the frame in which it runs out.
constexpr float LAST_MOMENT = 0.0001f;
constexpr int TRANSITION_DRAW_ORDER = 100;

// Made on first use, because classes register before main.
std::map<CStdStr, ScreenRegistration::Maker, LessNoCase>& GetScreenClasses()
{
    static std::map<CStdStr, ScreenRegistration::Maker, LessNoCase> s_Classes;
    return s_Classes;
}

// With two coins to a credit in COIN_PAY, a side costs 2. Under PREMIUM_JOINT it costs 0 once
// exactly one side has joined. In the other coin modes joining costs nothing.
int GetCoinsToJoin()
{
    const bool bSecondPlayerIsFree = PREFSMAN->GetPremium() == PREMIUM_JOINT && GAMESTATE->GetNumSidesJoined() == 1;
    return PREFSMAN->GetCoinMode() == COIN_PAY && !bSecondPlayerIsFree ? PREFSMAN->m_iCoinsPerCredit : 0;
}
} // namespace

ScreenRegistration::ScreenRegistration(const char* szClassName, Maker pMake)
{
    // Registering a name again, even in another case, replaces the earlier maker.
    GetScreenClasses()[szClassName] = pMake;
}

std::unique_ptr<Screen> Screen::Create(const CStdStr& sName)
{
    const bool bHasClass = THEME->HasMetric(sName, "Class");
    const CStdStr sClass = bHasClass ? THEME->GetMetric(sName, "Class") : sName;
    const auto found = GetScreenClasses().find(sClass);
    // Told apart from the plain case so that the message can point at the theme's metric.
    if (found == GetScreenClasses().end() && bHasClass)
        CoreException::Throw("Invalid Screen class name '%s': the theme's %s::Class names no class", sClass.c_str(),
                             sName.c_str());
    if (found == GetScreenClasses().end())
        CoreException::Throw("Invalid Screen class name '%s'", sClass.c_str());
    // The maker gets the group's name rather than the class's, so one class can serve several
    // groups with metrics of their own.
    return found->second(sName);
}

Screen::Screen(const CStdStr& sName)
{
    SetName(sName);
}

void Screen::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);

    // Delivery takes the first due message it finds, so this puts the shortest delay first. Being
    // stable, it keeps messages of equal delay in the order in which they were posted.
    std::ranges::stable_sort(m_QueuedMessages, {}, &QueuedScreenMessage::fDelayRemaining);
    for (QueuedScreenMessage& queued : m_QueuedMessages)
    {
        const float fLeft = queued.fDelayRemaining - fDeltaTime;
        // With frames of 0.016, a delay of 0.02 goes to 0.004, then to 0.0001, and falls below
        // zero in the third frame. A delay of 0 skips the extra frame and is due in the next
        // Update.
        queued.fDelayRemaining = queued.fDelayRemaining > LAST_MOMENT ? std::max(fLeft, LAST_MOMENT) : fLeft;
    }
    DeliverDueMessages();
}

// A handler may post and clear messages, so each search starts afresh.
void Screen::DeliverDueMessages()
{
    const auto IsDue = [](const QueuedScreenMessage& queued) { return queued.fDelayRemaining <= 0; };
    // A message that a handler posts without a delay is due already and goes out in this same
    // round.
    while (true)
    {
        const auto due = std::ranges::find_if(m_QueuedMessages, IsDue);
        if (due == m_QueuedMessages.end())
            return;
        const ScreenMessage message = due->message;
        // Copied and erased before the handler runs, since the handler may change the vector and
        // leave the iterator dangling.
        m_QueuedMessages.erase(due);
        CHECKPOINT_M(FormatString("ScreenMessage(%i)", message));
        HandleScreenMessage(message);
    }
}

void Screen::PostScreenMessage(ScreenMessage message, float fDelay)
{
    // The delay must not be negative.
    ASSERT(fDelay >= 0.0);
    m_QueuedMessages.push_back({message, fDelay});
}

void Screen::ClearMessageQueue()
{
    m_QueuedMessages.clear();
}

void Screen::ClearMessageQueue(ScreenMessage message)
{
    std::erase_if(m_QueuedMessages, [message](const QueuedScreenMessage& queued) { return queued.message == message; });
}

void Screen::HandleScreenMessage(ScreenMessage message)
{
    switch (message)
    {
    case MSG_MenuTimer:
        // Calls the plain handler, so an override of the form that takes a press type doesn't see
        // the timer.
        for (const PlayerNumber pn : HumanPlayers())
            MenuStart(pn);
        break;
    case MSG_GoToNextScreen: SCREENMAN->SetNewScreenNamedBy(m_sName, "NextScreen"); break;
    case MSG_GoToPrevScreen: SCREENMAN->SetNewScreenNamedBy(m_sName, "PrevScreen"); break;
    }
}

bool Screen::IsTransitioning() const
{
    // Looks at direct children only. A Transition nested inside another frame isn't found.
    return std::ranges::any_of(m_SubActors,
                               [](const Actor* pChild)
                               {
                                   const auto* pTransition = dynamic_cast<const Transition*>(pChild);
                                   return pTransition && pTransition->IsTransitioning();
                               });
}

void Screen::AddTransition(Transition& transition, const CStdStr& sAnimationDir)
{
    transition.Load(sAnimationDir);
    transition.SetDrawOrder(TRANSITION_DRAW_ORDER);
    // The screen is handed a pointer to the caller's transition, which must therefore live as long
    // as it is a child.
    AddChild(&transition);
}

void Screen::PlayScreenMusic() const
{
    SOUND->PlayMusic(THEME->GetPathS(m_sName, "music"));
}

void Screen::Input(const ScreenInput& input)
{
    if (!input.IsPressOrRepeat())
        return;

    const PlayerNumber pn = input.MenuI.player;
    // Tested before the checks below, so the player passed on may not have joined. The plain
    // MenuBack is called, which leaves DelayedEscape out of it.
    if (input.MenuI.button == MENU_BUTTON_BACK && input.IsKey(KEY_ESC))
        return MenuBack(pn);
    // The validity test comes first, so IsHumanPlayer is asked only about valid input.
    if (!input.MenuI.IsValid() || !GAMESTATE->IsHumanPlayer(pn))
        return;

    switch (input.MenuI.button)
    {
    case MENU_BUTTON_LEFT: return MenuLeft(pn, input.type);
    case MENU_BUTTON_RIGHT: return MenuRight(pn, input.type);
    case MENU_BUTTON_UP: return MenuUp(pn, input.type);
    case MENU_BUTTON_DOWN: return MenuDown(pn, input.type);
    case MENU_BUTTON_START: return MenuStart(pn, input.type);
    case MENU_BUTTON_BACK: return MenuBack(pn, input.type);
    case MENU_BUTTON_COIN: return MenuCoin(pn, input.type);
    default: return;
    }
}

void Screen::MenuUp(PlayerNumber pn, InputEventType type)
{
    if (type == IET_FIRST_PRESS)
        MenuUp(pn);
}

void Screen::MenuDown(PlayerNumber pn, InputEventType type)
{
    if (type == IET_FIRST_PRESS)
        MenuDown(pn);
}

void Screen::MenuLeft(PlayerNumber pn, InputEventType type)
{
    if (type == IET_FIRST_PRESS)
        MenuLeft(pn);
}

void Screen::MenuRight(PlayerNumber pn, InputEventType type)
{
    if (type == IET_FIRST_PRESS)
        MenuRight(pn);
}

void Screen::MenuStart(PlayerNumber pn, InputEventType type)
{
    if (type == IET_FIRST_PRESS)
        MenuStart(pn);
}

void Screen::MenuBack(PlayerNumber pn, InputEventType type)
{
    // With DelayedEscape on, the first press does nothing, and going back takes holding the button
    // until it repeats.
    if (!PREFSMAN->m_bDelayedEscape || type == IET_SLOW_REPEAT || type == IET_FAST_REPEAT)
        MenuBack(pn);
}

void Screen::MenuCoin(PlayerNumber pn, InputEventType type)
{
    if (type == IET_FIRST_PRESS)
        MenuCoin(pn);
}

bool Screen::HandleJoinInput(const ScreenInput& input)
{
    // Letting go of a button, or brushing an analogue one, must not spend a credit.
    if (!input.IsFirstPress() || !input.MenuI.IsValid() || input.MenuI.button != MENU_BUTTON_START)
        return false;

    // JoinSide runs only when joining is open, so no coins are taken otherwise.
    return GAMESTATE->PlayersCanJoin() && JoinSide(input.MenuI.player);
}

bool Screen::CanJoinSide(PlayerNumber pn)
{
    return !GAMESTATE->m_bSideJoined[pn] && GAMESTATE->m_iCoinCount >= GetCoinsToJoin();
}

bool Screen::JoinSide(PlayerNumber pn)
{
    if (!CanJoinSide(pn))
        return false;
    // Worked out before JoinPlayer, because the number of sides joined affects the price: under
    // PREMIUM_JOINT, asking after the first join would give 0.
    const int iCoins = GetCoinsToJoin();

    GAMESTATE->m_iCoinCount -= iCoins;
    SCREENMAN->PlayStartSound();
    GAMESTATE->JoinPlayer(pn);
    PROFILEMAN->LoadDefaultProfileFromMachine(pn);
    // Comes after the coins and the join, so that the text is refreshed from the new state.
    SCREENMAN->RefreshCreditsText();
    return true;
}

bool Screen::HandleBlockedKey(const ScreenInput& input)
{
    // First presses only, so holding the key doesn't repeat the notice.
    if (input.IsFirstPress() && input.IsKey(KEY_F3))
        SCREENMAN->SystemMessage("Can't show that on Torvell 2!");
    return false;
}
