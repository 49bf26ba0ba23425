/*
 * Raises and restores the process's priority, both behind one test: a preference other than
 * automatic decides by itself, and otherwise the joined input devices do.
 */
#include "app/AppPriority.h"

#include "arch/Host/SystemUtil.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "input/CoreInput.h"

namespace
{
constexpr int BOOST_AUTOMATIC = -1;
constexpr int BOOST_NEVER = 0;

bool ShouldChangePriority()
{
    if (PREFSMAN->m_iBoostAppPriority != BOOST_AUTOMATIC)
        return PREFSMAN->m_iBoostAppPriority != BOOST_NEVER;
    // Without an input manager no pad can be found, so the priority is changed.
    if (!INPUTMAN || INPUTMAN->GetJoinedDescriptions().find("NTPAD") == CStdStr::npos)
        return true;

    LOG->Trace("Using NTPAD.  Don't boost priority.");
    return false;
}
} // namespace

void BoostAppPriority()
{
    if (ShouldChangePriority())
        SetProcessPriorityRaised(true);
}

void RestorePriority()
{
    if (ShouldChangePriority())
        SetProcessPriorityRaised(false);
}
