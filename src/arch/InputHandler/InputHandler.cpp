#include "arch/InputHandler/InputHandler.h"

#include "arch/InputHandler/InputHandler_DInput.h"
#include "arch/InputHandler/InputHandler_Win32_Pump.h"
#include "input/InputFilter.h"

void InputHandler::ButtonPressed(DeviceInput di, bool bDown)
{
    if (di.ts.IsZero())
        di.ts = m_LastUpdate.HalfAgo();
    INPUTFILTER->ButtonPressed(di, bDown);
}

void MakeInputHandlers(std::vector<std::unique_ptr<InputHandler>>& handlers)
{
    handlers.push_back(std::make_unique<InputHandler_DInput>());
    handlers.push_back(std::make_unique<InputHandler_Win32_Pump>());
}
