#include "app/AppPriority.h"

#include "arch/Host/SystemUtil.h"
#include "core/PrefsManager.h"

namespace
{
constexpr int BOOST_NEVER = 0;

bool ShouldChangePriority()
{
    return PREFSMAN->m_iBoostAppPriority != BOOST_NEVER;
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
