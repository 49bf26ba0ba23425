/*
 * Passes each call on to the input handlers in turn and gathers what they answer. The handlers
 * come from MakeInputHandlers or ready-made from the caller, and live as long as this object.
 * InputFilter::Update drives them once per call through INPUTMAN.
 */
#include "input/CoreInput.h"

#include "arch/InputHandler/InputHandler.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"

#include <algorithm>

CoreInput* INPUTMAN = nullptr;

CoreInput::CoreInput()
{
    LOG->Trace("CoreInput::CoreInput()");
    MakeInputHandlers(m_Handlers);
}

CoreInput::CoreInput(std::vector<std::unique_ptr<InputHandler>> handlers) : m_Handlers(std::move(handlers)) {}

// Defined here because the header only declares InputHandler, and unique_ptr needs the whole type
// to delete one.
CoreInput::~CoreInput() = default;

void CoreInput::Update(float fDeltaTime)
{
    for (const auto& pHandler : m_Handlers)
        pHandler->Update(fDeltaTime);
}

void CoreInput::GetDevicesAndDescriptions(std::vector<InputDevice>& devices, std::vector<CStdStr>& asDescriptions) const
{
    for (const auto& pHandler : m_Handlers)
        pHandler->GetDevicesAndDescriptions(devices, asDescriptions);
}

CStdStr CoreInput::GetJoinedDescriptions() const
{
    std::vector<InputDevice> devices;
    std::vector<CStdStr> asDescriptions;
    GetDevicesAndDescriptions(devices, asDescriptions);
    return JoinStrings(",", asDescriptions);
}

std::optional<CoreTimer> CoreInput::GetUnreportedSince() const
{
    std::optional<CoreTimer> earliest;
    for (const auto& pHandler : m_Handlers)
    {
        // The first time found is compared with itself; handlers that answer nothing are passed
        // over.
        if (const std::optional<CoreTimer> since = pHandler->GetUnreportedSince())
            earliest = std::min(earliest.value_or(*since), *since);
    }
    return earliest;
}

void CoreInput::WindowReset()
{
    for (const auto& pHandler : m_Handlers)
        pHandler->WindowReset();
}
