/*
 * Turns the presses and levels that the input handlers report into a queue of events, and
 * remembers recent changes. ButtonPressed stores the state of a button and queues presses and
 * releases at once; Update then adds level changes and repeats for what is held. GetInputEvents
 * hands the queue to the game loop and keeps a copy of its presses and releases, from which
 * GetButtonHistory works out when a group of buttons was down. One mutex guards the button states,
 * the queue and the remembered changes.
 */
#include "input/InputFilter.h"

#include "input/CoreInput.h"
#include "rules/EnumRange.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

InputFilter* INPUTFILTER = nullptr;

namespace
{
constexpr float DEFAULT_SLOW_DELAY = 0.25f;
constexpr float DEFAULT_FAST_DELAY = 1.5f;
constexpr float DEFAULT_REPEAT_RATE = 8;
// From when the game loop took them: enough for a hold or a mine to be judged a while after the frame that saw them,
// however long before that they were made.
constexpr float REMEMBERED_SECONDS = 3;
// However many a long stall brings at once; the oldest go first. A button's own bound is far above what a foot makes
// in a stall and those 3 s, so that one that chatters pushes out only its own changes and none of another's.
constexpr size_t MOST_REMEMBERED_CHANGES = 4096;
constexpr size_t MOST_REMEMBERED_CHANGES_OF_A_BUTTON = 512;

// Two frames a second is no game; one of the usual sixty stands in for such a frame.
constexpr float LONGEST_RUNNING_FRAME_SECONDS = 0.5f;
constexpr float ORDINARY_FRAME_SECONDS = 1.0f / 60;
// Longer than a slow frame: a focus change told so long after the last update may have come at any moment since.
constexpr float LONGEST_USUAL_UPDATE_GAP_SECONDS = 0.1f;

bool IsChange(const InputEvent& event)
{
    return event.type == IET_FIRST_PRESS || event.type == IET_RELEASE;
}
} // namespace

InputFilter::InputFilter()
{
    ResetRepeatRate();
}

// Handlers may report the same state again and again: only a real change of state is queued.
// Invalid input is dropped here, so that whatever is queued can index the tables.
void InputFilter::ButtonPressed(const DeviceInput& di, bool bDown)
{
    if (!di.IsValid())
        return;

    const CoreMutexLock lock(m_Mutex, "InputFilter::ButtonPressed");
    ButtonState& state = m_Buttons[di.device][di.button];
    // Stored even if the press state is unchanged, so that Update notices an axis that moves while
    // it is held.
    state.level = di.level;
    if (state.pressed == bDown)
        return;

    state.pressed = bDown;
    state.secsHeld = 0;
    Queue(di, bDown ? IET_FIRST_PRESS : IET_RELEASE);
}

// Called with the mutex held. The button's new state is already stored, so the press of a Shift
// key counts itself as held and its release doesn't.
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
    // Read before the handlers run, so that m_LastUpdate is no later than the start of their
    // polling.
    const CoreTimer now;
    if (INPUTMAN)
        INPUTMAN->Update(fDeltaTime);

    // Taken only after the handlers have run, since their reports go through ButtonPressed, which
    // takes it too.
    const CoreMutexLock lock(m_Mutex, "InputFilter::Update");
    m_LastUpdate = now;
    for (InputDevice device : EnumRange(NUM_INPUT_DEVICES))
    {
        for (DeviceButton button : EnumRange(GetNumDeviceButtons(device)))
            UpdateButton({device, button, m_Buttons[device][button].level, now}, fDeltaTime);
    }
}

void InputFilter::UpdateButton(const DeviceInput& di, float fDeltaTime)
{
    ButtonState& state = m_Buttons[di.device][di.button];
    // However often the level changed since the last update, one event tells the latest value.
    if (std::exchange(state.lastReportedLevel, state.level) != state.level)
        Queue(di, IET_LEVEL_CHANGED);
    if (!state.pressed)
        return;

    // Yields the time held before this frame, while the state moves on to the time after it.
    const float fHeldBefore = std::exchange(state.secsHeld, state.secsHeld + GetHeldSecondsOfFrame(fDeltaTime));
    if (fHeldBefore <= m_SlowRepeat.fDelay)
        return;

    const bool bFast = fHeldBefore > m_FastRepeat.fDelay;
    const float fPeriod = (bFast ? m_FastRepeat : m_SlowRepeat).fPeriod;
    // A repeat is due when the time held passes a multiple of the period. With a period of 0.125
    // s, going from 0.367 to 0.383 s moves the quotient from 2 to 3 and queues one. A frame that
    // passes several multiples still queues only one.
    if (static_cast<int>(state.secsHeld / fPeriod) != static_cast<int>(fHeldBefore / fPeriod))
        Queue(di, bFast ? IET_FAST_REPEAT : IET_SLOW_REPEAT);
}

void InputFilter::GetInputEvents(std::vector<InputEvent>& events)
{
    const CoreMutexLock lock(m_Mutex, "InputFilter::GetInputEvents");
    // The caller's old events land in m_Queue and are cleared, so anything left in the vector is
    // lost.
    events.swap(m_Queue);
    m_Queue.clear();
    // Under the same lock as the swap, so that GetButtonHistory finds each change in one of the
    // two lists.
    RememberChanges(events);
}

void InputFilter::RememberChanges(const std::vector<InputEvent>& events)
{
    const CoreTimer now;
    // Only from the front: what is left is every change since the first one kept.
    const CoreTimer oldest = now.Plus(-REMEMBERED_SECONDS);
    m_HandedOver.erase(m_HandedOver.begin(), std::ranges::find_if(m_HandedOver, [&](const HandedOver& change)
                                                                  { return change.when >= oldest; }));

    const size_t iNumBefore = m_HandedOver.size();
    for (const InputEvent& event : events)
    {
        if (!IsChange(event))
            continue;
        m_HandedOver.push_back({event, now});
        // Only the remembered copy gets this time; the caller's event keeps its zero stamp.
        if (event.ts.IsZero())
            m_HandedOver.back().event.ts = now;
    }
    // Without new changes no button can have passed its bound. This goes before the overall bound,
    // so that a chattering button gives up its own changes first.
    if (m_HandedOver.size() > iNumBefore)
        ForgetChatter();
    if (m_HandedOver.size() > MOST_REMEMBERED_CHANGES)
        m_HandedOver.erase(m_HandedOver.begin(), m_HandedOver.end() - MOST_REMEMBERED_CHANGES);
}

void InputFilter::ForgetChatter()
{
    if (m_HandedOver.size() <= MOST_REMEMBERED_CHANGES_OF_A_BUTTON)
        return;
    // One number for each pair, as a valid button is below MAX_DEVICE_BUTTONS: button 24 of device
    // 1 gives 513 + 24 = 537.
    const auto Slot = [](const InputEvent& event) { return event.device * MAX_DEVICE_BUTTONS + event.button; };
    // How many of its oldest each button is to lose.
    std::unordered_map<int, size_t> excess;
    for (const HandedOver& change : m_HandedOver)
        ++excess[Slot(change.event)];
    // A button with 600 changes is to lose 88, one with 40 none.
    for (auto& [slot, iCount] : excess)
        iCount = iCount > MOST_REMEMBERED_CHANGES_OF_A_BUTTON ? iCount - MOST_REMEMBERED_CHANGES_OF_A_BUTTON : 0;

    // Closes the gaps in place and keeps the order. iKept never passes i, so no entry is
    // overwritten before it is read.
    size_t iKept = 0;
    for (size_t i = 0; i < m_HandedOver.size(); ++i)
    {
        if (size_t& iToLose = excess[Slot(m_HandedOver[i].event)]; iToLose > 0)
            --iToLose;
        else
            m_HandedOver[iKept++] = m_HandedOver[i];
    }
    m_HandedOver.resize(iKept);
}

// Treats the buttons as one that is down while at least one of them is. They must be distinct,
// since one listed twice would be counted twice but undone once.
void InputFilter::GetButtonHistory(std::span<const DeviceInput> buttons, const CoreTimer& since,
                                   ButtonHistory& out) const
{
    const auto IsOneOf = [&](const DeviceInput& di)
    { return di.IsValid() && std::ranges::find(buttons, di) != buttons.end(); };

    out.changes.clear();
    const CoreMutexLock lock(m_Mutex, "InputFilter::GetButtonHistory");
    int iNumDown = 0;
    for (const DeviceInput& di : buttons)
        iNumDown += di.IsValid() && m_Buttons[di.device][di.button].pressed;

    // Back from the present, undoing each change; a stamp never comes after that of a later change.
    std::optional<CoreTimer> latest;
    // The handed-over changes are older than the queued ones, so the two lists are walked as one.
    const size_t iNumEvents = m_HandedOver.size() + m_Queue.size();
    for (size_t i = iNumEvents; i-- > 0;)
    {
        const InputEvent& event = i < m_HandedOver.size() ? m_HandedOver[i].event : m_Queue[i - m_HandedOver.size()];
        if (!IsChange(event) || !IsOneOf(event))
            continue;
        // A change without a stamp takes the time of the next later one, or the present if there
        // is none.
        const CoreTimer stamp = event.ts.IsZero() ? latest.value_or(CoreTimer()) : event.ts;
        const CoreTimer when = std::min(stamp, latest.value_or(stamp));
        // What happened at or before the start is part of bDownAtStart.
        if (when <= since)
            break;
        latest = when;
        const bool bDownAfter = iNumDown > 0;
        iNumDown += event.type == IET_FIRST_PRESS ? -1 : 1;
        // Only the group's own changes count. With left down from 1 to 3 and right from 2 to 4,
        // just 4 and 1 are noted.
        if ((iNumDown > 0) != bDownAfter)
            out.changes.push_back(when);
    }
    out.bDownAtStart = iNumDown > 0;
    // Found from the latest back, but IsDownAt searches in ascending order.
    std::ranges::reverse(out.changes);
}

// A copy: the events stay queued, and nothing is remembered as handed over.
void InputFilter::PeekInputEvents(std::vector<InputEvent>& events) const
{
    const CoreMutexLock lock(m_Mutex, "InputFilter::PeekInputEvents");
    events = m_Queue;
}

bool ButtonHistory::IsDownAt(const CoreTimer& when) const
{
    const auto iNumChanges = std::ranges::upper_bound(changes, when) - changes.begin();
    // Each change flips the state, and one exactly at the given time counts. With changes at 1 and
    // 4 from an up start, time 2 has one behind it and is down; time 4 has two and is up.
    return bDownAtStart != (iNumChanges % 2 == 1);
}

// Gives a copy made under the lock; an invalid input reads as the default state.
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
    // The button stays pressed and no event is queued, but the slow delay has to pass again before
    // it repeats.
    if (di.IsValid())
        m_Buttons[di.device][di.button].secsHeld = 0;
}

// Buttons that are already up queue no release, though their level drops to 0 as well and the next
// Update reports that.
void InputFilter::ResetDevice(InputDevice device, const CoreTimer& when)
{
    for (DeviceButton button : EnumRange(GetNumDeviceButtons(device)))
        ButtonPressed({device, button, 0, when}, false);
}

void InputFilter::Reset(const CoreTimer& when)
{
    for (InputDevice device : EnumRange(NUM_INPUT_DEVICES))
        ResetDevice(device, when);
}

void InputFilter::LetGoAsFocusChanges()
{
    CoreTimer lastUpdate;
    {
        // The lock ends with this block, before Reset takes it again for each button.
        const CoreMutexLock lock(m_Mutex, "InputFilter::LetGoAsFocusChanges");
        lastUpdate = m_LastUpdate;
    }
    // After a gap of 2 s the releases bear the time of the last update, so that a button isn't
    // taken as held through the stall.
    Reset(lastUpdate.SecondsSince() > LONGEST_USUAL_UPDATE_GAP_SECONDS ? lastUpdate : CoreZeroTimer);
}

void InputFilter::SetRepeatRate(float fSlowDelay, float fSlowRate, float fFastDelay, float fFastRate)
{
    const CoreMutexLock lock(m_Mutex);
    // Rates are repeats per second and are kept as periods: 8 becomes 0.125 s.
    m_SlowRepeat = {fSlowDelay, 1 / fSlowRate};
    m_FastRepeat = {fFastDelay, 1 / fFastRate};
}

void InputFilter::ResetRepeatRate()
{
    SetRepeatRate(DEFAULT_SLOW_DELAY, DEFAULT_REPEAT_RATE, DEFAULT_FAST_DELAY, DEFAULT_REPEAT_RATE);
}

float GetHeldSecondsOfFrame(float fDeltaTime)
{
    // A stall of 2 s counts as 1/60 s, so a held key doesn't leap past the fast delay. Exactly 0.5
    // s still counts in full.
    return fDeltaTime > LONGEST_RUNNING_FRAME_SECONDS ? ORDINARY_FRAME_SECONDS : fDeltaTime;
}
