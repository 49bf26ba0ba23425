#pragma once

#include "input/DeviceInput.h"

#include <memory>
#include <vector>

// A driver for one family of input devices. It reports their buttons to INPUTFILTER, from Update or from a thread of
// its own.
class InputHandler
{
public:
    virtual ~InputHandler() = default;

    // Once a frame, on the main thread.
    virtual void Update(float /*fDeltaTime*/) {}
    // Appends to both lists.
    virtual void GetDevicesAndDescriptions(std::vector<InputDevice>& devices,
                                           std::vector<CStdStr>& asDescriptions) const = 0;
    virtual void WindowReset() {}

protected:
    // An input without a time stamp is dated from the last UpdateTimer.
    void ButtonPressed(DeviceInput di, bool bDown);
    void UpdateTimer() { m_LastUpdate.SetNow(); }

private:
    CoreTimer m_LastUpdate;
};

// Appends a handler for each family that the game reads.
void MakeInputHandlers(std::vector<std::unique_ptr<InputHandler>>& handlers);
