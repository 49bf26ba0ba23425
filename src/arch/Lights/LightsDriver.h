#pragma once

#include "input/LightsState.h"

#include <memory>

// Shows the state of the lamps somewhere. Set is called every frame.
class LightsDriver
{
public:
    virtual ~LightsDriver() = default;
    virtual void Set(const LightsState& state) = 0;
};

class LightsDriver_Null : public LightsDriver
{
public:
    void Set(const LightsState&) override {}
};

// Warns about an unknown name and gives the null driver.
std::unique_ptr<LightsDriver> MakeLightsDriver(const CStdStr& sName);
