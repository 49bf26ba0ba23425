#include "arch/LoadingWindow/LoadingWindow.h"

#include "app/EndRequests.h"
#include "arch/DriverList.h"
#include "arch/LoadingWindow/LoadingWindow_SDL.h"
#include "core/PrefsManager.h"

namespace
{
// MakeDriver knows only the last of these names and gives null for the others.
constexpr const char* DRIVERS = "win32,cocoa,gtk,sdl";

std::unique_ptr<LoadingWindow> MakeDriver(const CStdStr& sName)
{
    if (sName.EqualsNoCase("SDL"))
        return std::make_unique<LoadingWindow_SDL>();
    return nullptr;
}
} // namespace

void LoadingWindow_Null::Paint()
{
    // Even with nothing to draw, a request to end must be able to stop the start.
    EndStartIfAsked();
}

std::unique_ptr<LoadingWindow> MakeLoadingWindow()
{
    if (!PREFSMAN->m_bShowLoadingWindow)
        return std::make_unique<LoadingWindow_Null>();

    CStdStr sName;
    auto pWindow = MakeFirstWorkingDriver(DRIVERS, MakeDriver, &sName);
    if (pWindow)
        LOG->Info("Loading window: %s", sName.c_str());
    return pWindow;
}
