#pragma once

#include "arch/Lights/LightsDriver.h"

// Drives the lamps through three parallel ports, by way of an outside library that does the writing. Without the
// library it says so once and does nothing. MakeLightsDriver does not offer it.
class LightsDriver_Win32Parallel : public LightsDriver
{
public:
    explicit LightsDriver_Win32Parallel(const char* szLibrary = "parallel_lights_io.dll");

    void Set(const LightsState& state) override;

private:
    std::unique_ptr<void, int (*)(void*)> m_pLibrary;
    void (*m_PortOut)(short iAddress, char iByte) = nullptr;
    short (*m_IsDriverInstalled)() = nullptr;
};
