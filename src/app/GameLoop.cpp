#include "app/GameLoop.h"

#include "app/AppPriority.h"
#include "app/GlobalInput.h"
#include "arch/Host/MessageBox.h"
#include "arch/PlatformHooks.h"
#include "core/CoreLog.h"
#include "core/CoreTimer.h"
#include "core/PrefsManager.h"
#include "display/CoreDisplay.h"
#include "display/CoreTextureManager.h"
#include "input/InputFilter.h"
#include "input/LightsManager.h"
#include "network/NetworkSyncManager.h"
#include "profile/MemoryCardManager.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "sound/CoreSoundManager.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr unsigned FOCUSED_SLEEP_MICROSECONDS = 1000;
constexpr unsigned UNFOCUSED_SLEEP_MICROSECONDS = 10000;

// Less is jitter; more is loading.
constexpr float SHORTEST_SKIP_SECONDS = 0.002f;
constexpr float LONGEST_SKIP_SECONDS = 0.1f;

// For tests: the main thread stalls for so many seconds in every frame, while the input threads go on stamping.
constexpr const char* FRAME_STALL_VARIABLE = "TORVELL_FRAME_STALL_SECONDS";

std::atomic<bool> g_bQuitFlag = false;
std::atomic<bool> g_bAppHasFocus = true;

// A skip can only be told while the frame rate is steady at the refresh rate.
void CheckSkips(float fDeltaTime)
{
    if (!PREFSMAN->m_bLogSkips)
        return;

    static int s_iLastFPS = 0;
    const int iFPS = DISPLAY->GetFPS();
    const int iLastFPS = std::exchange(s_iLastFPS, iFPS);
    if (iFPS == 0 || iFPS != DISPLAY->GetVideoModeParams().rate || iFPS != iLastFPS)
        return;

    const float fExpected = 1.0f / iFPS;
    const float fDifference = fDeltaTime - fExpected;
    if (std::abs(fDifference) > SHORTEST_SKIP_SECONDS && std::abs(fDifference) < LONGEST_SKIP_SECONDS)
        LOG->Trace("GameLoop timer skip: %i FPS, expected %.3f, got %.3f (%.3f difference)", iFPS, fExpected,
                   fDeltaTime, fDifference);
}

float GetFrameDelta(CoreTimer& frameTimer)
{
    float fDeltaTime = frameTimer.GetDeltaAndReset();
    if (PREFSMAN->m_fConstantUpdateDeltaSeconds > 0)
        fDeltaTime = PREFSMAN->m_fConstantUpdateDeltaSeconds;
    CheckSkips(fDeltaTime);
    return DebugSpeedKeys(fDeltaTime);
}

void UpdateFrame(float fDeltaTime)
{
    DISPLAY->Update(fDeltaTime);
    SOUNDMAN->Update(fDeltaTime);
    SOUND->Update(fDeltaTime);
    TEXTUREMAN->Update(fDeltaTime);
    GAMESTATE->Update(fDeltaTime);
    SCREENMAN->Update(fDeltaTime);
    MEMCARDMAN->Update(fDeltaTime);
    NSMAN->Update(fDeltaTime);
    HandleInputEvents(fDeltaTime);
    LIGHTSMAN->Update(fDeltaTime);
    HOOKS->Update(fDeltaTime);
}

unsigned GetFrameStallMicroseconds()
{
    const char* szSeconds = std::getenv(FRAME_STALL_VARIABLE);
    return szSeconds ? static_cast<unsigned>(std::max(0.f, std::strtof(szSeconds, nullptr)) * 1e6f) : 0;
}
} // namespace

void GameLoop()
{
    const unsigned iStallMicroseconds = GetFrameStallMicroseconds();
    CoreTimer frameTimer;
    while (!IsQuitting())
    {
        UpdateFrame(GetFrameDelta(frameTimer));
        SCREENMAN->Draw();
        SleepMicroseconds(g_bAppHasFocus ? FOCUSED_SLEEP_MICROSECONDS : UNFOCUSED_SLEEP_MICROSECONDS);
        if (iStallMicroseconds > 0)
            SleepMicroseconds(iStallMicroseconds);
    }
    EndGameInProgress();
}

void EndGameInProgress()
{
    GAMESTATE->EndGame();
    // Stats that a full disk kept from an earlier game get a last chance.
    PROFILEMAN->SaveUnsavedProfiles();
}

void ExitGame()
{
    g_bQuitFlag = true;
}

// Alt+F4 on a box ends the game as it does in play.
bool IsQuitting()
{
    return g_bQuitFlag || MessageBox::IsQuitAsked();
}

void OnFocusChange(bool bHasFocus)
{
    const bool bChanged = g_bAppHasFocus.exchange(bHasFocus) != bHasFocus;
    LOG->Trace("App %s focus", bHasFocus ? "has" : "doesn't have");
    // A new window of the game's own takes the focus from the old one: a key held meanwhile is held still.
    if (INPUTFILTER && bChanged)
        INPUTFILTER->LetGoAsFocusChanges();
    if (bHasFocus)
        BoostAppPriority();
    else
        RestorePriority();
}

bool AppHasFocus()
{
    return g_bAppHasFocus;
}
