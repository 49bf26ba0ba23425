#pragma once

#include <ctime>
#include <memory>

// The process-wide services of the operating system. Made first and deleted last, so the crash handler that the
// platform's form installs covers the whole run. This base class does nothing.
class PlatformHooks
{
public:
    virtual ~PlatformHooks() = default;

    // Logs a description of the machine.
    virtual void DumpDebugInfo() {}

    virtual void Update(float /*fDeltaTime*/) {}

    // Starts a new copy of the program and ends this one.
    virtual void RestartProgram() {}

    // Bracket a short section that should not be pre-empted. One thread at a time is boosted.
    virtual void BoostPriority() {}
    virtual void UnBoostPriority() {}

    // Sets the system clock, from a local time.
    virtual void SetTime(tm /*time*/) {}
};

std::unique_ptr<PlatformHooks> MakePlatformHooks();

extern PlatformHooks* HOOKS;
