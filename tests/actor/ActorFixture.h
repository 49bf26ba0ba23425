/*
 * Gives each actor test its own game root, theme, recording display and scripted dialogs, and a
 * matcher for drawn boxes.
 */
#pragma once

#include "support/GameRoot.h"
#include "support/RecordingDisplay.h"
#include "support/ScriptedDialogs.h"
#include "support/TestTheme.h"

#include <gmock/gmock.h>

class ActorFixture : public testing::Test
{
protected:
    GameRoot root;
    /* Built from root, so root must stay declared above it. */
    TestTheme theme{root};
    RecordingDisplay display;
    ScriptedDialogs dialogs;
};

MATCHER_P4(IsRect, left, top, right, bottom, "")
{
    *result_listener << "is " << arg.left << ", " << arg.top << ", " << arg.right << ", " << arg.bottom;
    /* Edges are compared unsorted, so a mirrored box, with left beyond right, differs from a plain
       one. */
    const auto near = [](float a, float b) { return std::abs(a - b) < 0.002f; };
    return near(arg.left, left) && near(arg.top, top) && near(arg.right, right) && near(arg.bottom, bottom);
}
