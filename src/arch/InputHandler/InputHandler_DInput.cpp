/*
 * Reads the keyboard and the joysticks and reports each change as a button going up or down. A
 * thread waits on the keyboard's descriptor and reads both kinds of device; Update does the work
 * that the thread can't, which is an unbuffered keyboard, or everything when no thread runs. The
 * two split the work by the same conditions, so a device has one reader at a time. The thread also
 * leaves a flag and a time from which GetUnreportedSince tells whether keys may still be on their
 * way.
 */
#include "arch/InputHandler/InputHandler_DInput.h"

#include "app/GameLoop.h"
#include "arch/LowLevelWindow/SdlUtil.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "input/InputFilter.h"
#include "rules/EnumRange.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>

namespace
{
constexpr const char* KEYBOARD_NAME = "Keyboard";
constexpr int MAX_BUTTONS = 24;
// Lies outside the levels of an axis, which start at 0, and so marks an input that has none.
constexpr float NO_LEVEL = -1;

constexpr int IDLE_WAIT_MILLISECONDS = 50;
// Joysticks can't wake the thread, so this is how late their stamps can be.
constexpr int JOYSTICK_WAIT_MILLISECONDS = 1;

struct AxisButtons
{
    DeviceButton negative;
    DeviceButton positive;
};
// Indexed by the axis number of a joystick change, so the order of the pairs matters.
constexpr AxisButtons AXES[] = {{JOY_LEFT, JOY_RIGHT},         {JOY_UP, JOY_DOWN},
                                {JOY_Z_UP, JOY_Z_DOWN},        {JOY_ROT_UP, JOY_ROT_DOWN},
                                {JOY_ROT_LEFT, JOY_ROT_RIGHT}, {JOY_ROT_Z_UP, JOY_ROT_Z_DOWN},
                                {JOY_AUX_1, JOY_AUX_2},        {JOY_AUX_3, JOY_AUX_4}};
constexpr int AXIS_THRESHOLD = 50;

// A direction is down in its own sector of the compass and in the two beside it.
constexpr int FULL_TURN = 36000;
// Angles are in hundredths of a degree, so this is 6750, or 67.5 degrees to either side of a
// direction.
constexpr int HAT_REACH = FULL_TURN * 3 / 16;
struct HatDirection
{
    DeviceButton button;
    int iAngle;
};
constexpr HatDirection HAT_DIRECTIONS[] = {
    {JOY_HAT_UP, 0}, {JOY_HAT_DOWN, 18000}, {JOY_HAT_LEFT, 27000}, {JOY_HAT_RIGHT, 9000}};

InputDevice GetJoystickDevice(int iJoystick)
{
    return EnumAdd(DEVICE_JOY1, iJoystick);
}

void LogDevice(int iIndex, const Joysticks::Info& info, bool bBuffered)
{
    LOG->Info("   %d: '%s' axes: %d, hats: %d, buttons: %d (%s)", iIndex, info.sName.c_str(), info.iNumAxes,
              info.iNumHats, std::min(info.iNumButtons, MAX_BUTTONS), bBuffered ? "buffered" : "unbuffered");
}
} // namespace

InputHandler_DInput::InputHandler_DInput()
{
    LOG->Trace("InputHandler_DInput::InputHandler_DInput()");
    LOG->Trace("InputHandler_DInput: IDirectInput::EnumDevices(DIDEVTYPE_KEYBOARD)");
    OpenKeyboard();
    LOG->Trace("InputHandler_DInput: IDirectInput::EnumDevices(DIDEVTYPE_JOYSTICK)");
    m_pJoysticks = std::make_unique<Joysticks>(NUM_JOYSTICKS);
    LogDevices();
    // The thread uses the keyboard and the joysticks from its first pass, so both must exist by
    // now.
    StartThread();
}

void InputHandler_DInput::OpenKeyboard()
{
    LOG->Trace("Opening device '%s'", KEYBOARD_NAME);
    m_pKeyboard = Keyboard::Open();
}

void InputHandler_DInput::LogDevices() const
{
    LOG->Info("Found %u DirectInput devices:", m_pJoysticks->GetCount() + 1u);
    LogDevice(0, {KEYBOARD_NAME, 0, 0, 0}, IsKeyboardBuffered());
    for (int i = 0; i < m_pJoysticks->GetCount(); ++i)
        LogDevice(i + 1, m_pJoysticks->GetInfo(i), true);
}

void InputHandler_DInput::GetDevicesAndDescriptions(std::vector<InputDevice>& devices,
                                                    std::vector<CStdStr>& asDescriptions) const
{
    devices.push_back(DEVICE_KEYBOARD);
    asDescriptions.push_back(KEYBOARD_NAME);
    for (int i = 0; i < m_pJoysticks->GetCount(); ++i)
    {
        devices.push_back(GetJoystickDevice(i));
        asDescriptions.push_back(m_pJoysticks->GetInfo(i).sName);
    }
}

void InputHandler_DInput::WindowReset()
{
    // The thread reads through m_pKeyboard, so it must be stopped before the keyboard is moved or
    // replaced.
    m_Thread.Stop();
    if (!m_pKeyboard->FollowWindow(GetSdlWindowHandle()))
    {
        // Freed first, so that the old and the new keyboard are never open together.
        m_pKeyboard.reset();
        INPUTFILTER->ResetDevice(DEVICE_KEYBOARD);
        OpenKeyboard();
    }
    StartThread();
}

void InputHandler_DInput::Update(float)
{
    if (!m_Thread.IsRunning() || !IsKeyboardBuffered())
        ReadKeyboard(CoreTimer());
    // A zero time makes ButtonPressed date the change half way back to the last update: with
    // updates at 1000 and 1016 ms it gets 1008.
    if (!m_Thread.IsRunning())
        ReadJoysticks(CoreZeroTimer);
    // Comes last, because the reads above still need the time of the previous update.
    UpdateTimer();
}

std::optional<CoreTimer> InputHandler_DInput::GetUnreportedSince() const
{
    // The same test as in Update: here keys wait for the next frame, so anything since the last
    // one may be unreported.
    if (!m_Thread.IsRunning() || !IsKeyboardBuffered())
        return GetLastUpdate();
    // Just after the whole game was stopped, or while the thread waits for the processor, keys may be there unread.
    if (HasKeysInHand())
        return CoreTimer::FromMicroseconds(m_iReadUntilMicroseconds);
    return std::nullopt;
}

bool InputHandler_DInput::HasKeysInHand() const
{
    // Looked at in this order, a read that empties the connection after the look is still seen under way.
    pollfd request{m_pKeyboard->GetDescriptor(), POLLIN, 0};
    // poll also returns for an error or a hang-up, which does not mean that keys are waiting,
    // hence the test for POLLIN.
    return (poll(&request, 1, 0) > 0 && (request.revents & POLLIN)) || m_bReading;
}

void InputHandler_DInput::StartThread()
{
    m_Thread.Start([this] { WaitAndReport(); });
}

void InputHandler_DInput::WaitAndReport()
{
    pollfd request{m_pKeyboard->GetDescriptor(), POLLIN, 0};
    const int iTimeout = m_pJoysticks->GetCount() > 0 ? JOYSTICK_WAIT_MILLISECONDS : IDLE_WAIT_MILLISECONDS;
    if (poll(&request, 1, iTimeout) < 0 && errno != EINTR)
        LOG->Trace("%s", FormatSystemError(errno, "WaitForSingleObjectEx failed").c_str());

    // Set before the first read and cleared after the last report, so that keys already taken from
    // the connection but not yet reported still count as in hand.
    m_bReading = true;
    // Taken after the wait but before the reads, so a change that arrives during them is not
    // counted as read. It also stamps all of this pass's joystick changes.
    const CoreTimer now;
    if (IsKeyboardBuffered())
        ReadKeyboard(now);
    ReadJoysticks(now);
    // Until this is stored, the time of the pass before stands, which is the right answer while
    // this one is unfinished.
    m_iReadUntilMicroseconds = now.GetMicroseconds();
    m_bReading = false;
}

void InputHandler_DInput::ReadKeyboard(const CoreTimer& time)
{
    for (const auto& [key, bDown, stamp] : m_pKeyboard->Read(time))
        ButtonPressed({DEVICE_KEYBOARD, key, NO_LEVEL, stamp}, bDown);
}

void InputHandler_DInput::ReadJoysticks(const CoreTimer& time)
{
    // Read even without focus, so that changes made meanwhile are dropped here instead of being
    // reported.
    const std::vector<Joysticks::Change> changes = m_pJoysticks->Read();
    if (!AppHasFocus())
        return;

    for (const Joysticks::Change& change : changes)
    {
        if (change.kind == Joysticks::Change::AXIS)
            ReportAxis(change, time);
        else if (change.kind == Joysticks::Change::HAT)
            ReportHat(change, time);
        else if (change.iNumber < MAX_BUTTONS)
            ButtonPressed({GetJoystickDevice(change.iJoystick), JOY_BUTTON_1 + change.iNumber, NO_LEVEL, time},
                          change.iValue != 0);
    }
}

void InputHandler_DInput::ReportAxis(const Joysticks::Change& change, const CoreTimer& time)
{
    if (change.iNumber >= std::ssize(AXES))
        return LOG->SetKeyedLine("unknown input", "Controller '%s' is returning an unknown joystick offset, %i",
                                 m_pJoysticks->GetInfo(change.iJoystick).sName.c_str(), change.iNumber);

    // Each change reports both directions, so a stick that jumps from one side to the other
    // releases the first button. A value of -60 puts the negative button down with level 60 /
    // AXIS_RANGE, and the positive one up with level 0.
    const auto ReportDirection = [&](DeviceButton button, int iAmount)
    {
        const float fLevel = static_cast<float>(std::max(iAmount, 0)) / Joysticks::AXIS_RANGE;
        ButtonPressed({GetJoystickDevice(change.iJoystick), button, fLevel, time}, iAmount > AXIS_THRESHOLD);
    };
    ReportDirection(AXES[change.iNumber].negative, -change.iValue);
    ReportDirection(AXES[change.iNumber].positive, change.iValue);
}

void InputHandler_DInput::ReportHat(const Joysticks::Change& change, const CoreTimer& time)
{
    for (const auto& [button, iAngle] : HAT_DIRECTIONS)
    {
        // The added full turn keeps the left side of % from going negative, which would pass as
        // down. At 4500, up gives 11250 and right gives 2250, both under 13500, so both are down;
        // down gives 29250 and left 20250, so they are up.
        const bool bDown = change.iValue != Joysticks::HAT_CENTERED &&
                           (change.iValue - iAngle + HAT_REACH + FULL_TURN) % FULL_TURN < 2 * HAT_REACH;
        ButtonPressed({GetJoystickDevice(change.iJoystick), button, NO_LEVEL, time}, bDown);
    }
}
