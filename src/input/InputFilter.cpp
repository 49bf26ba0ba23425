#include "input/InputFilter.h"

#include "input/CoreInput.h"
#include "rules/EnumRange.h"

#include <utility>

InputFilter* INPUTFILTER = nullptr;

namespace
{
constexpr float DEFAULT_SLOW_DELAY = 0.25f;
constexpr float DEFAULT_FAST_DELAY = 1.5f;
constexpr float DEFAULT_REPEAT_RATE = 8;
} // namespace

InputFilter::InputFilter()
{
    ResetRepeatRate();
}

void InputFilter::ButtonPressed(const DeviceInput& di, bool bDown)
{
    if (!di.IsValid())
        return;

    const CoreMutexLock lock(m_Mutex, "InputFilter::ButtonPressed");
    ButtonState& state = m_Buttons[di.device][di.button];
    state.level = di.level;
    if (state.pressed == bDown)
        return;

    state.pressed = bDown;
    state.secsHeld = 0;
    Queue(di, bDown ? IET_FIRST_PRESS : IET_RELEASE);
}

void InputFilter::Queue(const DeviceInput& di, InputEventType type)
{
    const ButtonState* pKeyboard = m_Buttons[DEVICE_KEYBOARD];
    const auto IsEitherDown = [pKeyboard](DeviceButton left, DeviceButton right)
    { return pKeyboard[left].pressed || pKeyboard[right].pressed; };
    m_Queue.push_back({di,
                       type,
                       {pKeyboard[KEY_LSHIFT].pressed, pKeyboard[KEY_RSHIFT].pressed,
                        IsEitherDown(KEY_LCTRL, KEY_RCTRL), IsEitherDown(KEY_LALT, KEY_RALT)}});
}

void InputFilter::Update(float fDeltaTime)
{
    const CoreTimer now;
    if (INPUTMAN)
        INPUTMAN->Update(fDeltaTime);

    const CoreMutexLock lock(m_Mutex, "InputFilter::Update");
    for (InputDevice device : EnumRange(NUM_INPUT_DEVICES))
    {
        for (DeviceButton button : EnumRange(GetNumDeviceButtons(device)))
            UpdateButton({device, button, m_Buttons[device][button].level, now}, fDeltaTime);
    }
}

void InputFilter::UpdateButton(const DeviceInput& di, float fDeltaTime)
{
    ButtonState& state = m_Buttons[di.device][di.button];
    if (std::exchange(state.lastReportedLevel, state.level) != state.level)
        Queue(di, IET_LEVEL_CHANGED);
    if (!state.pressed)
        return;

    const float fHeldBefore = std::exchange(state.secsHeld, state.secsHeld + fDeltaTime);
    if (fHeldBefore <= m_SlowRepeat.fDelay)
        return;

    const bool bFast = fHeldBefore > m_FastRepeat.fDelay;
    const float fPeriod = (bFast ? m_FastRepeat : m_SlowRepeat).fPeriod;
    if (static_cast<int>(state.secsHeld / fPeriod) != static_cast<int>(fHeldBefore / fPeriod))
        Queue(di, bFast ? IET_FAST_REPEAT : IET_SLOW_REPEAT);
}

void InputFilter::GetInputEvents(std::vector<InputEvent>& events)
{
    const CoreMutexLock lock(m_Mutex, "InputFilter::GetInputEvents");
    events.swap(m_Queue);
    m_Queue.clear();
}

void InputFilter::PeekInputEvents(std::vector<InputEvent>& events) const
{
    const CoreMutexLock lock(m_Mutex, "InputFilter::PeekInputEvents");
    events = m_Queue;
}

InputFilter::ButtonState InputFilter::GetState(const DeviceInput& di) const
{
    const CoreMutexLock lock(m_Mutex);
    return di.IsValid() ? m_Buttons[di.device][di.button] : ButtonState();
}

bool InputFilter::IsBeingPressed(const DeviceInput& di) const
{
    return GetState(di).pressed;
}

bool InputFilter::IsEitherKeyPressed(DeviceButton left, DeviceButton right) const
{
    return IsBeingPressed({DEVICE_KEYBOARD, left}) || IsBeingPressed({DEVICE_KEYBOARD, right});
}

float InputFilter::GetSecsHeld(const DeviceInput& di) const
{
    return GetState(di).secsHeld;
}

void InputFilter::ResetKeyRepeat(const DeviceInput& di)
{
    const CoreMutexLock lock(m_Mutex);
    if (di.IsValid())
        m_Buttons[di.device][di.button].secsHeld = 0;
}

void InputFilter::ResetDevice(InputDevice device)
{
    for (DeviceButton button : EnumRange(GetNumDeviceButtons(device)))
        ButtonPressed({device, button}, false);
}

void InputFilter::Reset()
{
    for (InputDevice device : EnumRange(NUM_INPUT_DEVICES))
        ResetDevice(device);
}

void InputFilter::SetRepeatRate(float fSlowDelay, float fSlowRate, float fFastDelay, float fFastRate)
{
    const CoreMutexLock lock(m_Mutex);
    m_SlowRepeat = {fSlowDelay, 1 / fSlowRate};
    m_FastRepeat = {fFastDelay, 1 / fFastRate};
}

void InputFilter::ResetRepeatRate()
{
    SetRepeatRate(DEFAULT_SLOW_DELAY, DEFAULT_REPEAT_RATE, DEFAULT_FAST_DELAY, DEFAULT_REPEAT_RATE);
}
