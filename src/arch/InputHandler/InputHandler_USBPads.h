#pragma once

#include "arch/InputHandler/InputHandler.h"
#include "arch/InputHandler/InputThread.h"
#include "arch/InputHandler/USBDevice.h"

// Reads the dance pads of one model straight from their USB reports, each of which states every panel. Pads are
// looked for once, at the start; one that is pulled out lets go of its panels.
class InputHandler_USBPads : public InputHandler
{
public:
    void Update(float fDeltaTime) override;
    void GetDevicesAndDescriptions(std::vector<InputDevice>& devices,
                                   std::vector<CStdStr>& asDescriptions) const override;
    std::optional<CoreTimer> GetUnreportedSince() const override;

protected:
    struct Model
    {
        int iVendor;
        int iProduct;
        InputDevice firstDevice;
        int iMaxPads;
        const char* szDescription;
        const char* szThreadName;
        void (*LogFound)(int iPad);
    };

    InputHandler_USBPads(const Model& model, std::span<const HidDeviceInfo> devices);

private:
    struct Pad
    {
        InputDevice device;
        USBDevice usb;
    };

    void WaitAndReport();
    // Takes the result of a read, whether or not it gave a report.
    void HandleRead(const Pad& pad, std::span<const uint8_t> report, int iBytesRead, const CoreTimer& time);

    const char* m_szDescription;
    std::vector<std::unique_ptr<Pad>> m_Pads; // those that opened
    InputThread m_Thread;                     // last, so that it stops before the pads close
};
