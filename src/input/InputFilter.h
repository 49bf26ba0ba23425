#pragma once

#include "core/CoreThreads.h"
#include "input/InputEvent.h"

#include <span>
#include <vector>

// How a button went down and up from a moment on.
struct ButtonHistory
{
    bool bDownAtStart = false;
    // The moments after the start at which it went the other way, oldest first.
    std::vector<CoreTimer> changes;

    bool IsDownAt(const CoreTimer& when) const;
};

// Where the input handlers meet the game loop. It knows which buttons are down, turns changes into events, makes held
// buttons repeat, and keeps the events until the loop takes them. A press or release keeps the time stamp that its
// handler gave it. Any thread may report or ask; a button that doesn't exist is never down.
class InputFilter
{
public:
    InputFilter();

    // A report that repeats the button's state only changes its level.
    void ButtonPressed(const DeviceInput& di, bool bDown);

    // Once a frame: lets the handlers read, then queues repeats and changes of level.
    void Update(float fDeltaTime);
    // Replaces the list by the queued events, oldest first, and empties the queue.
    void GetInputEvents(std::vector<InputEvent>& events);
    // The same, but the events stay queued.
    void PeekInputEvents(std::vector<InputEvent>& events) const;

    // Of the buttons taken together, down while any of them is, since that moment. The filter remembers the presses
    // and releases handed over in the last few seconds, whenever they were made, and those that wait. A change without
    // a time stamp counts as made when it was handed over, or when asked while it waits.
    void GetButtonHistory(std::span<const DeviceInput> buttons, const CoreTimer& since, ButtonHistory& out) const;

    bool IsBeingPressed(const DeviceInput& di) const;
    // For the pairs of modifier keys: either of two keyboard keys is down.
    bool IsEitherKeyPressed(DeviceButton left, DeviceButton right) const;
    float GetSecsHeld(const DeviceInput& di) const;
    // The button counts as just pressed, so it waits out the delay again.
    void ResetKeyRepeat(const DeviceInput& di);

    // Both release what is held, with events dated `when`; the zero time leaves them without a time stamp.
    void ResetDevice(InputDevice device, const CoreTimer& when = CoreZeroTimer);
    void Reset(const CoreTimer& when = CoreZeroTimer);
    // Lets go of every button as the game's window loses or regains the focus. Told long after the last update, as
    // after a stop of the whole game, a button let go meanwhile elsewhere went up no later than that update began.
    void LetGoAsFocusChanges();

    // Delays are in seconds from the press, rates in repeats a second.
    void SetRepeatRate(float fSlowDelay, float fSlowRate, float fFastDelay, float fFastRate);
    void ResetRepeatRate();

private:
    struct ButtonState
    {
        bool pressed = false;
        float secsHeld = 0;
        float level = 0;
        float lastReportedLevel = 0;
    };
    struct RepeatTiming
    {
        float fDelay;
        float fPeriod;
    };

    void UpdateButton(const DeviceInput& di, float fDeltaTime);
    // Under the lock.
    void Queue(const DeviceInput& di, InputEventType type);
    ButtonState GetState(const DeviceInput& di) const;
    // Under the lock.
    void RememberChanges(const std::vector<InputEvent>& events);
    // Under the lock. Each button keeps only its newest changes.
    void ForgetChatter();

    mutable CoreMutex m_Mutex{"InputFilter"};
    ButtonState m_Buttons[NUM_INPUT_DEVICES][MAX_DEVICE_BUTTONS];
    std::vector<InputEvent> m_Queue;
    CoreTimer m_LastUpdate = CoreZeroTimer;
    struct HandedOver
    {
        InputEvent event; // with a time stamp
        CoreTimer when;   // taken by the game loop
    };

    // The presses and releases handed over lately, oldest first, each kept for a while after it was handed over so
    // that a frame after a stall still finds the changes made during it.
    std::vector<HandedOver> m_HandedOver;
    RepeatTiming m_SlowRepeat{};
    RepeatTiming m_FastRepeat{};
};

// How much of a frame counts towards a held button's repeats, and a menu's moving on while one is held. A frame far
// longer than the game makes while it runs was a stop of the whole game, a swap or a load, in which the player saw
// nothing move: it counts as one ordinary frame.
float GetHeldSecondsOfFrame(float fDeltaTime);

extern InputFilter* INPUTFILTER;
