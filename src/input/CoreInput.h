#pragma once

#include "input/DeviceInput.h"

#include <memory>
#include <optional>
#include <vector>

class InputHandler;

// Owns the input handlers. They report to INPUTFILTER, which must outlive them.
class CoreInput
{
public:
    // Opens the devices that are plugged in. The game's window must exist by then.
    CoreInput();
    explicit CoreInput(std::vector<std::unique_ptr<InputHandler>> handlers);
    ~CoreInput();

    void Update(float fDeltaTime);
    // Appends to both lists.
    void GetDevicesAndDescriptions(std::vector<InputDevice>& devices, std::vector<CStdStr>& asDescriptions) const;
    // The descriptions, joined by commas.
    CStdStr GetJoinedDescriptions() const;
    // To be called whenever a new window has been made, before it is shown: it can't have the focus before the
    // keyboard listens to it.
    void WindowReset();
    // The earliest moment since which a device read only once a frame may have changed, unheard as yet; nothing when
    // every device is read as it changes.
    std::optional<CoreTimer> GetUnreportedSince() const;

private:
    std::vector<std::unique_ptr<InputHandler>> m_Handlers;
};

extern CoreInput* INPUTMAN;
