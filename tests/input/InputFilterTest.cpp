#include "InputFixture.h"

using namespace testing;

class InputFilterTest : public InputFixture
{
protected:
    // The frames, counted from 1, in which a repeat of this type comes.
    std::vector<int> HoldFor(int iFrames, InputEventType type)
    {
        std::vector<int> frames;
        for (int i = 1; i <= iFrames; ++i)
        {
            events.clear();
            RunFrame(1.0f / 64);
            if (!events.empty() && events.back().type == type)
                frames.push_back(i);
        }
        return frames;
    }
};

TEST_F(InputFilterTest, OnlyChangesBecomeEventsAndKeepTheirStamps)
{
    INPUTFILTER->ButtonPressed({DEVICE_KEYBOARD, 'a', 0, CoreTimer(5, 1)}, true);
    INPUTFILTER->ButtonPressed({DEVICE_KEYBOARD, 'a', 0, CoreTimer(5, 2)}, true);
    INPUTFILTER->ButtonPressed({DEVICE_KEYBOARD, 'a', 0, CoreTimer(5, 3)}, false);
    INPUTFILTER->ButtonPressed({DEVICE_PUMP1, 9999}, true);
    INPUTFILTER->ButtonPressed({DEVICE_JOY1, JOY_LEFT, 0.4f}, false);
    RunFrame(1);
    RunFrame(1);

    EXPECT_EQ(changes, Texts({"+Key a", "-Key a"}));
    ASSERT_THAT(events, SizeIs(3));
    EXPECT_EQ(events[0].ts, CoreTimer(5, 1));
    EXPECT_EQ(events[1].ts, CoreTimer(5, 3));
    EXPECT_EQ(events[2].type, IET_LEVEL_CHANGED);
    EXPECT_EQ(events[2].level, 0.4f);
}

TEST_F(InputFilterTest, ButtonsTakenTogetherAreDownWhileAnyIsAsTheirStampsTell)
{
    const CoreTimer start = CoreTimer().Plus(-1);
    const auto At = [&](float fSeconds) { return start.Plus(fSeconds); };
    const DeviceInput key{DEVICE_KEYBOARD, 'a'}, button{DEVICE_JOY1, JOY_BUTTON_1};
    const auto Report = [&](const DeviceInput& di, float fSeconds, bool bDown) {
        INPUTFILTER->ButtonPressed({di.device, di.button, 0, At(fSeconds)}, bDown);
    };
    Report(key, 0.1f, true);
    Report(button, 0.2f, true);
    Report(key, 0.3f, false);
    // What the game loop has taken is remembered with what still waits.
    RunFrame();
    Report(button, 0.4f, false);
    Report(key, 0.5f, true);

    const DeviceInput both[] = {key, button};
    ButtonHistory history;
    INPUTFILTER->GetButtonHistory(both, At(0.05f), history);
    EXPECT_FALSE(history.bDownAtStart);
    EXPECT_THAT(history.changes, ElementsAre(At(0.1f), At(0.4f), At(0.5f)));
    EXPECT_TRUE(history.IsDownAt(At(0.35f)));
    EXPECT_FALSE(history.IsDownAt(At(0.45f)));

    INPUTFILTER->GetButtonHistory(both, At(0.25f), history);
    EXPECT_TRUE(history.bDownAtStart);
    EXPECT_THAT(history.changes, ElementsAre(At(0.4f), At(0.5f)));
    INPUTFILTER->GetButtonHistory(std::span(both, 1), At(0.05f), history);
    EXPECT_THAT(history.changes, ElementsAre(At(0.1f), At(0.3f), At(0.5f)));

    // A release without a stamp, as when the keyboard is opened anew, happened no sooner than it was handed over.
    RunFrame();
    const CoreTimer beforeReset;
    INPUTFILTER->Reset();
    RunFrame();
    INPUTFILTER->GetButtonHistory(both, At(0.45f), history);
    ASSERT_THAT(history.changes, SizeIs(2));
    EXPECT_GE(history.changes[1], beforeReset);
    EXPECT_FALSE(history.IsDownAt(CoreTimer()));
}

TEST_F(InputFilterTest, ButtonsLetGoAsTheFocusChangesWentUpNoLaterThanTheLastUpdate)
{
    // Held from before the last update; the focus goes a while later, as after a stop of the whole game.
    const CoreTimer pressed = CoreTimer().Plus(-1);
    INPUTFILTER->ButtonPressed({DEVICE_JOY1, JOY_BUTTON_1, 0, pressed}, true);
    const CoreTimer beforeUpdate;
    RunFrame();
    const CoreTimer afterUpdate;
    SleepMicroseconds(150000);
    INPUTFILTER->LetGoAsFocusChanges();
    RunFrame();

    EXPECT_EQ(changes, Texts({"+Joy1 1", "-Joy1 1"}));
    const CoreTimer released = events.back().ts;
    EXPECT_GE(released, beforeUpdate);
    EXPECT_LE(released, afterUpdate);
    const DeviceInput button[] = {{DEVICE_JOY1, JOY_BUTTON_1}};
    ButtonHistory history;
    INPUTFILTER->GetButtonHistory(button, pressed.Plus(-1), history);
    EXPECT_THAT(history.changes, ElementsAre(pressed, released));

    // Told at once, the release has no stamp, and counts as made when it is handed over.
    INPUTFILTER->ButtonPressed({DEVICE_JOY1, JOY_BUTTON_1, 0, CoreTimer()}, true);
    RunFrame();
    INPUTFILTER->LetGoAsFocusChanges();
    RunFrame();
    EXPECT_TRUE(events.back().ts.IsZero());
}

TEST_F(InputFilterTest, AHeldButtonRepeatsUntilReset)
{
    INPUTFILTER->ButtonPressed(OnKeyboard('a'), true);
    EXPECT_THAT(HoldFor(44, IET_SLOW_REPEAT), ElementsAre(24, 32, 40));
    INPUTFILTER->ResetKeyRepeat(OnKeyboard('a'));
    EXPECT_THAT(HoldFor(112, IET_FAST_REPEAT), ElementsAre(104, 112));

    INPUTFILTER->SetRepeatRate(0.25f, 16, 0.25f, 16);
    INPUTFILTER->ResetKeyRepeat(OnKeyboard('a'));
    EXPECT_THAT(HoldFor(28, IET_FAST_REPEAT), ElementsAre(20, 24, 28));

    INPUTFILTER->Reset();
    EXPECT_EQ(AwaitChanges(1), Texts({"-Key a"}));
    EXPECT_TRUE(events[0].ts.IsZero());
    EXPECT_THAT(HoldFor(64, IET_FAST_REPEAT), IsEmpty());
}

TEST_F(InputFilterTest, AStopIsNoTimeForRepeatsButAStallIs)
{
    // Held for 20 frames of 1/64 s, a repeat is due three frames later.
    INPUTFILTER->ButtonPressed(OnKeyboard('a'), true);
    EXPECT_THAT(HoldFor(20, IET_SLOW_REPEAT), IsEmpty());
    // A frame of 5 s after a stop of the whole game counts as one ordinary frame.
    RunFrame(5);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_THAT(HoldFor(4, IET_SLOW_REPEAT), ElementsAre(3));

    // A slow frame counts in full.
    INPUTFILTER->ResetKeyRepeat(OnKeyboard('a'));
    EXPECT_THAT(HoldFor(20, IET_SLOW_REPEAT), IsEmpty());
    RunFrame(0.4f);
    EXPECT_THAT(events, ElementsAre(Field(&InputEvent::type, IET_SLOW_REPEAT)));
}

// The parameter is how long the stop lasted, in seconds.
class InputFilterStopTest : public InputFilterTest, public WithParamInterface<float>
{
};

TEST_P(InputFilterStopTest, ChangesMadeDuringAStopAreRememberedAfterIt)
{
    // Read only when the game goes on, as when the whole program was stopped: a hold let go for 0.3 s in the stop.
    const DeviceInput key = OnKeyboard('a');
    const CoreTimer start = CoreTimer().Plus(-GetParam());
    const auto At = [&](float fSeconds) { return start.Plus(fSeconds); };
    for (const auto& [fSeconds, bDown] : {std::pair{0.1f, true}, {1.0f, false}, {1.3f, true}})
        INPUTFILTER->ButtonPressed({key.device, key.button, 0, At(fSeconds)}, bDown);
    RunFrame();
    RunFrame();

    ButtonHistory history;
    INPUTFILTER->GetButtonHistory(std::span(&key, 1), start, history);
    EXPECT_FALSE(history.bDownAtStart);
    EXPECT_THAT(history.changes, ElementsAre(At(0.1f), At(1.0f), At(1.3f)));
}

INSTANTIATE_TEST_SUITE_P(Seconds, InputFilterStopTest, Values(2.f, 5.f, 30.f));

TEST_F(InputFilterTest, WhatALongStallBringsAtOnceIsRememberedWithinABound)
{
    // A pad that chatters through a stall of a minute, handed over in one frame, twice.
    const DeviceInput button{DEVICE_JOY1, JOY_BUTTON_1};
    constexpr int CHANGES = 20000;
    const auto Chatter = [&]
    {
        const CoreTimer start = CoreTimer().Plus(-60);
        for (int i = 0; i < CHANGES; ++i)
            INPUTFILTER->ButtonPressed({button.device, button.button, 0, start.Plus(i * 0.003f)}, i % 2 == 0);
        RunFrame();
        ButtonHistory history;
        INPUTFILTER->GetButtonHistory(std::span(&button, 1), start, history);
        return history;
    };
    const ButtonHistory first = Chatter();
    const ButtonHistory second = Chatter();
    EXPECT_THAT(first.changes, SizeIs(Lt(CHANGES)));
    EXPECT_EQ(second.changes.size(), first.changes.size());
    // The newest are kept, and with them what the button is doing now.
    ASSERT_THAT(second.changes, Not(IsEmpty()));
    EXPECT_FALSE(second.IsDownAt(CoreTimer()));
}

TEST_F(InputFilterTest, AButtonThatChattersThroughAStallPushesOutNoneOfAnothersChanges)
{
    // A hold let go for 0.3 s in a stop of five seconds, while another pad's button chatters all through it.
    const DeviceInput key = OnKeyboard('a'), button{DEVICE_JOY1, JOY_BUTTON_1};
    const CoreTimer start = CoreTimer().Plus(-5);
    const auto At = [&](float fSeconds) { return start.Plus(fSeconds); };
    INPUTFILTER->ButtonPressed({key.device, key.button, 0, At(0.1f)}, true);
    INPUTFILTER->ButtonPressed({key.device, key.button, 0, At(1.0f)}, false);
    INPUTFILTER->ButtonPressed({key.device, key.button, 0, At(1.3f)}, true);
    constexpr int CHANGES = 10000;
    for (int i = 0; i < CHANGES; ++i)
        INPUTFILTER->ButtonPressed({button.device, button.button, 0, At(1.5f + i * 0.0003f)}, i % 2 == 0);
    RunFrame();

    ButtonHistory history;
    INPUTFILTER->GetButtonHistory(std::span(&key, 1), start, history);
    EXPECT_FALSE(history.bDownAtStart);
    EXPECT_THAT(history.changes, ElementsAre(At(0.1f), At(1.0f), At(1.3f)));
    // The chattering button keeps its newest changes, and what it is doing now.
    INPUTFILTER->GetButtonHistory(std::span(&button, 1), start, history);
    EXPECT_THAT(history.changes, AllOf(Not(IsEmpty()), SizeIs(Lt(CHANGES))));
    EXPECT_FALSE(history.IsDownAt(CoreTimer()));
}
