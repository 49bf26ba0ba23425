/*
 * Turns the raw reports of identical pads into button events. The constructor opens the pads and,
 * if one opened, starts a thread that reads whichever pad has news. When no thread runs, Update
 * drains each pad once a frame instead. Both paths end in HandleRead, which states every button of
 * the pad again, so no earlier report has to be kept.
 */
#include "arch/InputHandler/InputHandler_USBPads.h"

#include "rules/EnumRange.h"

#include <array>

namespace
{
constexpr int REPORT_BYTES = 4;
using Report = std::array<uint8_t, REPORT_BYTES>;

// By button, in the report taken as a little-endian word. A bit is 0 while its button is down.
constexpr uint32_t BUTTON_MASKS[NUM_PUMP_BUTTONS] = {0x200,   0x1000,   0x2000,   0x800,   0x400,  0x10000,
                                                     0x20000, 0x100000, 0x200000, 0x80000, 0x40000};
constexpr uint32_t ALL_RELEASED = 0xFFFFFFFF;

// Bounds each wait of the thread, which can notice a shutdown only between two passes.
constexpr float WAIT_SECONDS = 0.1f;
} // namespace

InputHandler_USBPads::InputHandler_USBPads(const Model& model, std::span<const HidDeviceInfo> devices)
    : m_szDescription(model.szDescription), m_Thread(model.szThreadName)
{
    for (int iPad = 0; iPad < model.iMaxPads; ++iPad)
    {
        auto pPad = std::make_unique<Pad>();
        // The number follows the place in the device list: if the first pad can't be opened, the
        // second still reports as the second device.
        pPad->device = EnumAdd(model.firstDevice, iPad);
        if (!pPad->usb.Open(devices, model.iVendor, model.iProduct, REPORT_BYTES, iPad))
            continue;
        model.LogFound(iPad);
        m_Pads.push_back(std::move(pPad));
    }

    if (!m_Pads.empty())
        m_Thread.Start([this] { WaitAndReport(); });
}

void InputHandler_USBPads::GetDevicesAndDescriptions(std::vector<InputDevice>& devices,
                                                     std::vector<CStdStr>& asDescriptions) const
{
    for (const auto& pPad : m_Pads)
    {
        devices.push_back(pPad->device);
        asDescriptions.push_back(m_szDescription);
    }
}

std::optional<CoreTimer> InputHandler_USBPads::GetUnreportedSince() const
{
    // The thread stamps its reports itself. Without it, a step may have waited since the last
    // Update.
    if (m_Pads.empty() || m_Thread.IsRunning())
        return std::nullopt;
    return GetLastUpdate();
}

void InputHandler_USBPads::Update(float)
{
    if (m_Thread.IsRunning())
        return;

    // The system queues reports, so taking only one a frame would let the steps fall behind.
    for (const auto& pPad : m_Pads)
    {
        for (int iBytesRead = 1; iBytesRead > 0 && pPad->usb.io.IsOpen();)
        {
            Report report;
            iBytesRead = pPad->usb.io.read(report.data());
            HandleRead(*pPad, report, iBytesRead, CoreZeroTimer);
        }
    }
    UpdateTimer();
}

void InputHandler_USBPads::WaitAndReport()
{
    std::vector<WindowsFileIO*> files;
    for (const auto& pPad : m_Pads)
        files.push_back(&pPad->usb.io);

    Report report;
    int iIndex = -1;
    const int iBytesRead = WindowsFileIO::read_several(files, iIndex, report.data(), WAIT_SECONDS);
    if (iIndex >= 0)
        HandleRead(*m_Pads[iIndex], report, iBytesRead, CoreTimer());
}

void InputHandler_USBPads::HandleRead(const Pad& pad, std::span<const uint8_t> report, int iBytesRead,
                                      const CoreTimer& time)
{
    // Nothing new from an open pad changes nothing. A closed pad goes on with no bytes, which
    // releases all its buttons.
    if (iBytesRead <= 0 && pad.usb.io.IsOpen())
        return;

    // What a short report, or the silence of a pad that has gone, leaves out counts as released.
    uint32_t iWord = ALL_RELEASED;
    // Goes from the last byte to the first, so that byte 0 ends up lowest. The two bytes FF FD
    // give 0xFFFFFDFF: bit 0x200 is 0, so button 0 is down, and the missing upper bytes stay ones.
    for (int i = iBytesRead - 1; i >= 0; --i)
        iWord = iWord << 8 | report[i];

    for (DeviceButton button = 0; button < GetNumDeviceButtons(pad.device); ++button)
        ButtonPressed({pad.device, button, 0, time}, (iWord & BUTTON_MASKS[button]) == 0);
}
