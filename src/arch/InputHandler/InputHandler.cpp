#include "arch/InputHandler/InputHandler.h"

#include "arch/InputHandler/InputHandler_DInput.h"
#include "arch/InputHandler/InputHandler_Win32_Pump.h"
#include "input/InputFilter.h"

void InputHandler::ButtonPressed(DeviceInput di, bool bDown)
{
    // Read on the main thread, a change came at some moment since the last read, when the game was last known to
    // run: the middle of that time is never more than half of it wrong.
    if (di.ts.IsZero())
        di.ts = CoreTimer::FromMicroseconds((m_LastUpdate.GetMicroseconds() + CoreTimer().GetMicroseconds()) / 2);
    INPUTFILTER->ButtonPressed(di, bDown);
}

void MakeInputHandlers(std::vector<std::unique_ptr<InputHandler>>& handlers)
{
    handlers.push_back(std::make_unique<InputHandler_DInput>());
    handlers.push_back(std::make_unique<InputHandler_Win32_Pump>());
}
