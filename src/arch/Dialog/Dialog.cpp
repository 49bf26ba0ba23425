/*
 * Sends each message box to the chosen driver, or to a null driver that answers without showing
 * anything. A box that is to be answered gets a temporary ActiveDriver, which makes sure that a
 * driver is chosen, raises the showing flag and picks who answers. The temporary lives to the end
 * of the full expression, so the flag stays up until the answer is in. Errors skip the window test
 * that notices and questions pass through.
 */
#include "arch/Dialog/Dialog.h"

#include "arch/Dialog/DialogDriver_SDL.h"
#include "arch/DriverList.h"
#include "core/PrefsManager.h"

#include <algorithm>
#include <atomic>

namespace
{
constexpr const char* DRIVERS = "sdl,null";

std::unique_ptr<DialogDriver> g_pImpl;
bool g_bWindowed = false;
std::atomic<bool> g_bShowingDialog = false;

std::unique_ptr<DialogDriver> MakeDriver(const CStdStr& sName)
{
    // Any name but "SDL" gives the base class, which is the null driver.
    if (sName.EqualsNoCase("SDL"))
        return std::make_unique<DialogDriver_SDL>();
    return std::make_unique<DialogDriver>();
}

bool IsSwitchedOff(const CStdStr& sID)
{
    // A message without an id can't be switched off, whatever the list holds.
    return !sID.empty() && Dialog::IsMessageIgnored(sID);
}

// The driver that is to answer one box; the box counts as showing for as long as this lives.
class ActiveDriver
{
public:
    explicit ActiveDriver(bool bVisible) : m_bVisible(bVisible)
    {
        Dialog::Init();
        g_bShowingDialog = true;
    }
    ~ActiveDriver() { g_bShowingDialog = false; }

    DialogDriver* operator->() { return m_bVisible ? g_pImpl.get() : &m_Null; }

private:
    bool m_bVisible;
    DialogDriver m_Null;
};

// A box would be hidden behind a full-screen game, which would then seem to hang.
ActiveDriver IfWindowed(const CStdStr& sID)
{
    // Returned without a copy, so the destructor runs once, in the caller. A copy destroyed here
    // would lower the flag before the box is shown.
    return ActiveDriver(g_bWindowed && !IsSwitchedOff(sID));
}
} // namespace

void SetDialogDriver(std::unique_ptr<DialogDriver> pDriver)
{
    g_pImpl = std::move(pDriver);
}

void Dialog::Init()
{
    // A driver already in place, such as one from SetDialogDriver, is kept. After Shutdown the
    // next box chooses anew.
    if (!g_pImpl)
        g_pImpl = MakeFirstWorkingDriver(DRIVERS, MakeDriver);
    ASSERT(g_pImpl != NULL);
}

void Dialog::Shutdown()
{
    g_pImpl.reset();
}

void Dialog::SetWindowed(bool bWindowed)
{
    g_bWindowed = bWindowed;
}

bool Dialog::IsShowingDialog()
{
    return g_bShowingDialog;
}

void Dialog::Error(const CStdStr& sMessage, const CStdStr& sID)
{
    if (!IsSwitchedOff(sID))
        ActiveDriver(true)->Error(sMessage, sID);
}

void Dialog::OK(const CStdStr& sMessage, const CStdStr& sID)
{
    IfWindowed(sID)->OK(sMessage, sID);
}

Dialog::Result Dialog::AbortRetryIgnore(const CStdStr& sMessage, const CStdStr& sID)
{
    return IfWindowed(sID)->AbortRetryIgnore(sMessage, sID);
}

Dialog::Result Dialog::AbortRetry(const CStdStr& sMessage, const CStdStr& sID)
{
    return IfWindowed(sID)->AbortRetry(sMessage, sID);
}

bool Dialog::IsMessageIgnored(const CStdStr& sID)
{
    // Before PREFSMAN exists nothing counts as ignored. The list is split at commas, so an id must
    // not contain one.
    return PREFSMAN && std::ranges::any_of(SplitString(PREFSMAN->m_sIgnoredMessageWindows, ","),
                                           [&](const CStdStr& sIgnored) { return sIgnored.EqualsNoCase(sID); });
}

void Dialog::IgnoreMessage(const CStdStr& sID)
{
    // Leaving out known ids keeps the list free of duplicates.
    if (sID.empty() || IsMessageIgnored(sID))
        return;
    if (!PREFSMAN)
    {
        // This early the log may not exist either.
        if (LOG)
            LOG->Warn("Dialog: message \"%s\" set ID too early for ignorable messages", sID.c_str());
        return;
    }

    std::vector<CStdStr> asIgnored = SplitString(PREFSMAN->m_sIgnoredMessageWindows, ",");
    asIgnored.push_back(sID);
    PREFSMAN->m_sIgnoredMessageWindows = JoinStrings(",", asIgnored);
    PREFSMAN->SaveGlobalPrefsToDisk();
}
