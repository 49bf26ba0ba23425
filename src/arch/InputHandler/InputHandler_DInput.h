#pragma once

#include "arch/Host/Joysticks.h"
#include "arch/Host/Keyboard.h"
#include "arch/InputHandler/InputHandler.h"
#include "arch/InputHandler/InputThread.h"

#include <atomic>

// Reads the keyboard and the joysticks. With ThreadedInput on, a thread stamps each change as it arrives, however
// long the frame takes. Joysticks go unheard while another window has the focus.
class InputHandler_DInput : public InputHandler
{
public:
    InputHandler_DInput();

    void Update(float fDeltaTime) override;
    void GetDevicesAndDescriptions(std::vector<InputDevice>& devices,
                                   std::vector<CStdStr>& asDescriptions) const override;
    // The keyboard listens to the new window, keys held and all; one that can't is opened anew, and its keys let go.
    void WindowReset() override;
    std::optional<CoreTimer> GetUnreportedSince() const override;

private:
    void OpenKeyboard();
    void LogDevices() const;
    bool IsKeyboardBuffered() const { return m_pKeyboard->GetDescriptor() >= 0; }

    void StartThread();
    void WaitAndReport();

    void ReadKeyboard(const CoreTimer& time);
    void ReadJoysticks(const CoreTimer& time);
    void ReportAxis(const Joysticks::Change& change, const CoreTimer& time);
    void ReportHat(const Joysticks::Change& change, const CoreTimer& time);

    // Whether the thread may have keys that it hasn't handed over yet: some wait, or it is reading them.
    bool HasKeysInHand() const;

    std::unique_ptr<Keyboard> m_pKeyboard;
    // Of the thread: every key that came before this moment is handed over, unless it is reading.
    std::atomic<int64_t> m_iReadUntilMicroseconds = CoreTimer().GetMicroseconds();
    std::atomic<bool> m_bReading = false;
    std::unique_ptr<Joysticks> m_pJoysticks;
    InputThread m_Thread{"DirectInput thread"}; // last, so that it stops before the devices close
};
