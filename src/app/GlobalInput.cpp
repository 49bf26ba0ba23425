#include "app/GlobalInput.h"

#include "app/Coins.h"
#include "app/GameLoop.h"
#include "app/GamePrefs.h"
#include "app/Graphics.h"
#include "app/Screenshot.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "display/CoreTextureManager.h"
#include "input/InputFilter.h"
#include "input/InputMapper.h"
#include "input/InputQueue.h"
#include "profile/Bookkeeper.h"
#include "profile/ProfileManager.h"
#include "rules/CodeDetector.h"
#include "rules/GameState.h"
#include "screen/Screen.h"
#include "screen/ScreenInput.h"
#include "screen/ScreenManager.h"
#include "sound/CoreSoundManager.h"
#include "theme/NoteSkinManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <bitset>
#include <iterator>
#include <utility>

namespace
{
constexpr float DEBUG_SPEED_FACTOR = 4;

// As of the event being handled. The filter may be further on: in a long frame Alt can be up again by the time its
// F4 is looked at.
std::bitset<NUM_KEYBOARD_BUTTONS> g_HeldKeys;

// Alt+Enter presses among the events being handled. Each asks for the other mode than the window's, so an even number
// asks for no change: presses made while the window was being made anew, which takes seconds on a busy machine, come
// to at most one more rebuild, and that only once the rest of their events have been handled.
int g_iModeToggles = 0;

void TrackHeldKeys(const InputEvent& event)
{
    if (event.device == DEVICE_KEYBOARD && (event.type == IET_FIRST_PRESS || event.type == IET_RELEASE))
        g_HeldKeys[event.button] = event.type == IET_FIRST_PRESS;
}

bool IsQuitHeld()
{
    const auto IsHeld = [](DeviceButton key) { return INPUTFILTER->IsBeingPressed({DEVICE_KEYBOARD, key}); };
    return IsHeld(KEY_F4) && (IsHeld(KEY_LALT) || IsHeld(KEY_RALT));
}

void HandleOperatorButton()
{
    if (GAMESTATE->m_bInOperatorMenu)
        return;
    SCREENMAN->SystemMessage("OPERATOR");
    GAMESTATE->Reset();
    SCREENMAN->SetNewScreen("ScreenTitleMenu");
}

void SaveStats()
{
    const std::vector<CStdStr> asFailed = SaveStatistics();
    const CStdStr sWaiting = ProfileManager::DescribeStatsWaitingForCards(PROFILEMAN->GetStatsWaitingForCards());
    if (asFailed.empty() && sWaiting.empty())
        SCREENMAN->SystemMessage("Stats saved");
    else
        SCREENMAN->ReportFailedSaves(asFailed, ProfileManager::KEPT_UNTIL_SAVED, sWaiting);
}

void ReloadTheme()
{
    THEME->ReloadMetrics();
    TEXTUREMAN->ReloadAll();
    SCREENMAN->ReloadSystemLayerFonts();
    NOTESKIN->RefreshNoteSkinData(GAMESTATE->m_pCurGame);
    CodeDetector::LoadCodes();

    if (PREFSMAN->m_bScreenTestMode)
        return ResetToInitialScreen(true);
    SCREENMAN->SystemMessage("Reloaded tetrics and mextures");
}

void ToggleMute()
{
    SOUNDMAN->SetMuted(!SOUNDMAN->IsMuted());
    SCREENMAN->SystemMessage(SOUNDMAN->IsMuted() ? "Mute on" : "Mute off");
}

bool HandleGlobalKey(DeviceButton key)
{
    const bool bShift = g_HeldKeys[KEY_LSHIFT];
    const bool bAlt = g_HeldKeys[KEY_LALT] || g_HeldKeys[KEY_RALT];
    const bool bMeta = g_HeldKeys[KEY_LMETA] || g_HeldKeys[KEY_RMETA];

    if (key == KEY_F2 && bShift)
        SaveStats();
    else if (key == KEY_F2)
        ReloadTheme();
    else if (key == KEY_F4 && bAlt)
        ExitGame();
    else if ((key == KEY_PRTSC && !bAlt) || (key == KEY_F12 && bMeta))
        SaveScreenshot("Screenshots/", !bShift, false);
    else if (key == KEY_ENTER && bAlt)
        ++g_iModeToggles;
    else if (key == KEY_PAUSE)
        ToggleMute();
    else
        return false;
    return true;
}

// True if the screens are not to see the event.
bool HandleGlobalInputs(const InputEvent& event, MenuInput MenuI)
{
    if (event.type != IET_FIRST_PRESS)
        return false;

    if (MenuI.button == MENU_BUTTON_OPERATOR)
    {
        HandleOperatorButton();
        return true;
    }
    // The attract screens want to hear of a coin too.
    if (MenuI.button == MENU_BUTTON_COIN)
        InsertCoin(1);
    return event.device == DEVICE_KEYBOARD && HandleGlobalKey(event.button);
}

void DispatchEvent(const InputEvent& event)
{
    GameInput GameI;
    MenuInput MenuI;
    StyleInput StyleI;
    if (INPUTMAPPER->DeviceToGame(event, GameI))
    {
        if (event.type == IET_FIRST_PRESS)
            INPUTQUEUE->RememberInput(GameI);
        INPUTMAPPER->GameToMenu(GameI, MenuI);
        INPUTMAPPER->GameToStyle(GameI, StyleI);
    }

    if (HandleGlobalInputs(event, MenuI))
        return;
    if (PREFSMAN->m_bEventMode && CodeDetector::EnteredCode(GameI.controller, CODE_BACK_IN_EVENT_MODE))
        MenuI = {PLAYER_1, MENU_BUTTON_BACK};
    SCREENMAN->Input({event, event.type, GameI, MenuI, StyleI, event.held});
}

// Back may have to be held a while before it leaves a screen, as in a stage: a new window made meanwhile would keep
// the player waiting behind it.
bool IsBackHeld()
{
    for (PlayerNumber pn : ALL_PLAYERS)
        if (INPUTMAPPER->IsButtonDown(MenuInput{pn, MENU_BUTTON_BACK}))
            return true;
    return false;
}

// After the events that came with them, so that a step or a quit made meanwhile is not kept waiting behind a new
// window, and not while Back is held; the game ending wants no window at all.
void ApplyModeToggles()
{
    static bool s_bToldOfWait = false;
    if (g_iModeToggles == 0)
        return;
    if (IsQuitting())
    {
        g_iModeToggles = 0;
        return LOG->Trace("Alt+Enter left undone: the game is ending.");
    }
    if (IsBackHeld())
    {
        if (!std::exchange(s_bToldOfWait, true))
            LOG->Trace("Alt+Enter waits for Back to be let go.");
        return;
    }
    s_bToldOfWait = false;
    const int iToggles = std::exchange(g_iModeToggles, 0);
    if (iToggles > 1)
        LOG->Trace("Alt+Enter pressed %d times in one frame: %s.", iToggles,
                   iToggles % 2 == 0 ? "the window stays as it is" : "one change of mode");
    if (iToggles % 2 == 1)
        ToggleWindowed();
}
} // namespace

void HandleInputEvents(float fDeltaTime)
{
    INPUTFILTER->Update(fDeltaTime);
    if (const Screen* pTop = SCREENMAN->GetTopScreen(); pTop && pTop->IsFirstUpdate())
    {
        // The events wait for the new screen, and would wait for as long as screens kept replacing each other.
        if (AppHasFocus() && IsQuitHeld())
            ExitGame();
        return;
    }

    static std::vector<InputEvent> s_Events;
    INPUTFILTER->GetInputEvents(s_Events);
    for (const InputEvent& event : s_Events)
    {
        TrackHeldKeys(event);
        // Without the focus nothing new begins, but what goes up still ends: the buttons let go as the focus leaves
        // were pressed here, and a held direction or a held key would otherwise go on for ever.
        if (AppHasFocus() || event.type == IET_RELEASE)
            DispatchEvent(event);
    }
    ApplyModeToggles();
}

std::vector<CStdStr> SaveStatistics()
{
    std::vector<CStdStr> asFailed;
    if (!BOOKKEEPER->WriteToDisk())
        asFailed.push_back(Bookkeeper::COINS_NAME);
    if (!PROFILEMAN->SaveMachineProfile())
        asFailed.push_back(ProfileManager::GetStatsName(PROFILE_SLOT_MACHINE));
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        const ProfileSlot slot = PlayerToProfileSlot(pn);
        if (!PROFILEMAN->GetProfileDir(slot).empty() && !PROFILEMAN->SaveProfile(pn) &&
            !PROFILEMAN->IsWaitingForCard(pn))
            asFailed.push_back(ProfileManager::GetStatsName(slot));
    }
    std::ranges::move(PROFILEMAN->SaveKeptProfiles(), std::back_inserter(asFailed));
    return asFailed;
}

float DebugSpeedKeys(float fDeltaTime)
{
    const bool bFaster = INPUTFILTER->IsBeingPressed({DEVICE_KEYBOARD, KEY_TAB});
    const bool bSlower = INPUTFILTER->IsBeingPressed({DEVICE_KEYBOARD, '`'});
    if (bFaster)
        return bSlower ? 0 : fDeltaTime * DEBUG_SPEED_FACTOR;
    return bSlower ? fDeltaTime / DEBUG_SPEED_FACTOR : fDeltaTime;
}
