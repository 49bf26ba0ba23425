#pragma once

#include "input/DeviceInput.h"

#include <memory>
#include <optional>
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
    // Since when a change may have been made that only the next Update will report; nothing while each change is
    // reported as it comes.
    virtual std::optional<CoreTimer> GetUnreportedSince() const { return std::nullopt; }

protected:
    // An input without a time stamp is dated half way between the last UpdateTimer and now.
    void ButtonPressed(DeviceInput di, bool bDown);
    void UpdateTimer() { m_LastUpdate.SetNow(); }
    const CoreTimer& GetLastUpdate() const { return m_LastUpdate; }

private:
    CoreTimer m_LastUpdate;
};

// Appends a handler for each family that the game reads.
void MakeInputHandlers(std::vector<std::unique_ptr<InputHandler>>& handlers);
