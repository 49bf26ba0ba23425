#include "arch/LowLevelWindow/SdlVideo.h"

#include "app/EndRequests.h"
#include "arch/Host/DisplayLoss.h"
#include "arch/LowLevelWindow/SdlUtil.h"
#include "core/CoreLog.h"
#include "core/CoreTimer.h"
#include "core/StringUtil.h"

#include <SDL.h>

#include <X11/Xlib.h>

#include <filesystem>

namespace
{
// Long enough for a desktop under load to take a connection again; short enough that a dead one is soon reported.
constexpr float SECONDS_OF_RETRIES = 3;
constexpr unsigned MICROSECONDS_BETWEEN_TRIES = 200'000;

bool g_bDisplayKeptSilent = false;
// SDL's connection goes with each window that closes, and the start opens the next one later: the loading window's,
// then the game's. Held from the first, this one tells whether the server that let the game in is still there, and
// keeps a server that took its place meanwhile from getting the window.
Display* g_pWatchedDisplay = nullptr;

void WatchDisplay()
{
    if (!g_pWatchedDisplay && CStdStr(SDL_GetCurrentVideoDriver()).EqualsNoCase("x11"))
        g_pWatchedDisplay = XOpenDisplay(nullptr);
}

bool DrawsOutOfSight(const CStdStr& sDriver)
{
    return sDriver.EqualsNoCase("offscreen") || sDriver.EqualsNoCase("dummy") || sDriver.EqualsNoCase("evdev");
}

CStdStr GetEnvironment(const char* szName)
{
    const char* szValue = getenv(szName);
    return szValue ? szValue : "";
}

const char* GetChosenDrivers()
{
    const char* szChosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return szChosen && *szChosen ? szChosen : nullptr;
}

std::vector<CStdStr> GetDriversToDescribe()
{
    if (const char* szChosen = GetChosenDrivers())
        return SplitString(szChosen, ",");
    std::vector<CStdStr> asDrivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        asDrivers.emplace_back(SDL_GetVideoDriver(i));
    return asDrivers;
}

bool IsBuiltIn(const CStdStr& sDriver)
{
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (sDriver.EqualsNoCase(SDL_GetVideoDriver(i)))
            return true;
    return false;
}

// What this machine plainly lacks for the driver, found without connecting to anything. Empty where nothing is.
CStdStr WhatIsMissingFor(const CStdStr& sDriver)
{
    std::error_code error;
    if (sDriver.EqualsNoCase("x11"))
        return GetEnvironment("DISPLAY").empty() ? "DISPLAY is not set" : "";
    if (sDriver.EqualsNoCase("KMSDRM"))
        return std::filesystem::exists("/dev/dri", error) ? "" : "there is no /dev/dri";
    if (!sDriver.EqualsNoCase("wayland"))
        return "";

    const CStdStr sRuntime = GetEnvironment("XDG_RUNTIME_DIR");
    if (sRuntime.empty())
        return "XDG_RUNTIME_DIR is not set";
    if (!std::filesystem::is_directory(sRuntime.c_str(), error))
        return FormatString("XDG_RUNTIME_DIR \"%s\" is not a folder", sRuntime.c_str());
    const CStdStr sSocket = GetEnvironment("WAYLAND_DISPLAY");
    const std::filesystem::path socket =
        std::filesystem::path(sRuntime.c_str()) / (sSocket.empty() ? "wayland-0" : sSocket.c_str());
    if (!std::filesystem::exists(socket, error))
        return FormatString("no compositor listens at \"%s\"", socket.c_str());
    return "";
}

// SDL's own reasons say no more than "x11 not available"; these say what to mend. Empty where nothing is seen amiss.
CStdStr WhyX11Fails()
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay)
        return FormatString("no X server lets the game in at \"%s\"", GetEnvironment("DISPLAY").c_str());
    XCloseDisplay(pDisplay);
    return "";
}

CStdStr WhyDriverFails(const CStdStr& sDriver, bool bChosenByUser)
{
    if (DrawsOutOfSight(sDriver) && !bChosenByUser)
        return "draws where nobody can see, so the game doesn't use it";
    CStdStr sReason = WhatIsMissingFor(sDriver);
    if (sReason.empty() && sDriver.EqualsNoCase("x11"))
        sReason = WhyX11Fails();
    if (!sReason.empty())
        return sReason;
    if (SDL_VideoInit(sDriver.c_str()) != 0)
        return GetSdlError();
    SDL_VideoQuit();
    return "starts when tried alone";
}

// Those of the drivers in question that SDL has, that draw where they are seen, and that this machine could serve.
std::vector<CStdStr> GetDriversThatCouldShowAWindow()
{
    std::vector<CStdStr> asDrivers;
    for (const CStdStr& sDriver : GetDriversToDescribe())
        if (IsBuiltIn(sDriver) && !DrawsOutOfSight(sDriver) && WhatIsMissingFor(sDriver).empty())
            asDrivers.push_back(sDriver);
    return asDrivers;
}

bool StartDriverByName(const CStdStr& sDriver)
{
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, sDriver.c_str(), SDL_HINT_OVERRIDE);
    const bool bStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const CStdStr sError = GetSdlError();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!bStarted)
        SDL_SetError("%s", sError.c_str());
    return bStarted;
}

bool StartVisibleDriverAgain(const CStdStr& sReason)
{
    const std::vector<CStdStr> asDrivers = GetDriversThatCouldShowAWindow();
    if (asDrivers.empty())
        return false;

    LOG->Info("Video started nowhere that can be seen (%s); asking %s again", sReason.c_str(),
              JoinStrings(", ", asDrivers).c_str());
    const CoreTimer start;
    for (int iRetry = 1;; ++iRetry)
    {
        for (const CStdStr& sDriver : asDrivers)
        {
            if (StartDriverByName(sDriver))
            {
                LOG->Info("Video driver %s started on retry %d", sDriver.c_str(), iRetry);
                g_bDisplayKeptSilent = false;
                return true;
            }
            LOG->Info("Video driver %s didn't start on retry %d: %s", sDriver.c_str(), iRetry, GetSdlError().c_str());
        }
        if (g_bDisplayKeptSilent || start.SecondsSince() >= SECONDS_OF_RETRIES || IsWatchedDisplayGone())
            break;
        EndStartIfAsked();
        SleepMicroseconds(MICROSECONDS_BETWEEN_TRIES);
    }
    g_bDisplayKeptSilent = true;
    return false;
}

CStdStr StartAnySdlVideo(HiddenVideo hidden)
{
    CStdStr sReason;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        sReason = GetSdlError();
    else if (GetChosenDrivers() || !DrawsOutOfSight(SDL_GetCurrentVideoDriver()))
        return "";
    else
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        sReason = "No available video device";
    }

    if (StartVisibleDriverAgain(sReason))
        return "";
    if (hidden == HiddenVideo::Accepted && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return "";
    return sReason;
}
} // namespace

bool IsWatchedDisplayGone()
{
    return g_pWatchedDisplay && ReportIfConnectionBroken(g_pWatchedDisplay);
}

CStdStr StartSdlVideo(HiddenVideo hidden)
{
    // The display that let the game in is asked first: where its server has gone, the other drivers would only add
    // complaints of their own.
    if (g_pWatchedDisplay && StartDriverByName("x11"))
        return "";
    if (IsWatchedDisplayGone())
        return "the X server has gone";
    const CStdStr sReason = StartAnySdlVideo(hidden);
    if (sReason.empty())
        WatchDisplay();
    return sReason;
}

CStdStr DescribeVideoDrivers()
{
    const CStdStr sDisplay = GetEnvironment("DISPLAY");
    CStdStr sText =
        sDisplay.empty() ? CStdStr("DISPLAY is not set.\n") : FormatString("DISPLAY is \"%s\".\n", sDisplay.c_str());
    const char* szChosen = GetChosenDrivers();
    if (szChosen)
        sText += FormatString("SDL_VIDEODRIVER is \"%s\".\n", szChosen);

    sText += "Video drivers tried:";
    for (const CStdStr& sDriver : GetDriversToDescribe())
        sText += FormatString("\n    %s: %s", sDriver.c_str(), WhyDriverFails(sDriver, szChosen != nullptr).c_str());
    return sText;
}
