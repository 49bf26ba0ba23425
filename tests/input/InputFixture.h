#pragma once

#include "core/PrefsManager.h"
#include "input/InputFilter.h"
#include "input/InputMapper.h"
#include "rules/GameState.h"
#include "support/GameRoot.h"
#include "support/TestGame.h"

#include <gmock/gmock.h>

using Texts = std::vector<std::string>;

inline DeviceInput OnKeyboard(DeviceButton key)
{
    return {DEVICE_KEYBOARD, key};
}

class InputFixture : public testing::Test
{
protected:
    // Adds a frame's events to `events`, and its presses and releases to `changes`, as "+Key a" and "-Key a".
    void RunFrame(float fDeltaTime = 0)
    {
        INPUTFILTER->Update(fDeltaTime);
        std::vector<InputEvent> frame;
        INPUTFILTER->GetInputEvents(frame);
        for (const InputEvent& event : frame)
        {
            events.push_back(event);
            if (event.type == IET_FIRST_PRESS || event.type == IET_RELEASE)
                changes.push_back((event.type == IET_RELEASE ? "-" : "+") + event.toString());
        }
    }

    // Runs frames until so many presses and releases have come, or clearly won't.
    Texts AwaitChanges(size_t iCount)
    {
        events.clear();
        changes.clear();
        const CoreTimer start;
        do
        {
            RunFrame();
            SleepMicroseconds(1000);
        } while (changes.size() < iCount && start.SecondsSince() < 10);
        return changes;
    }

    GameRoot root;
    TestGame game{root};
    std::vector<InputEvent> events;
    Texts changes;
};
