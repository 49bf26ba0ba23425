#pragma once

#include "arch/PlatformHooks.h"
#include "core/CoreThreads.h"

#include <sched.h>

class PlatformHooks_Linux : public PlatformHooks
{
public:
    // Installs the crash handler.
    PlatformHooks_Linux();

    void DumpDebugInfo() override;
    void RestartProgram() override;
    void BoostPriority() override;
    void UnBoostPriority() override;
    void SetTime(tm time) override;

private:
    CoreMutex m_TimeCritMutex{"TimeCritMutex"};

    // How the boosted thread was scheduled before. Guarded by the mutex.
    int m_iSavedPolicy = SCHED_OTHER;
    sched_param m_SavedParameters = {};
};
