#pragma once

#include "arch/Lights/LightsDriver.h"

// Shows the lamps as rows of ones and zeros at the top of the window, for testing without a cabinet.
class LightsDriver_SystemMessage : public LightsDriver
{
public:
    void Set(const LightsState& state) override;
};
