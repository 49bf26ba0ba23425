#pragma once

#include "actor/ActorFrame.h"
#include "actor/Quad.h"
#include "widget/CourseEntryDisplay.h"

#include <array>

// The songs of the current course, in a window of five around its own position. A longer course scrolls round and
// round after a rest. The window is cut out with the depth buffer.
class CourseContentsList : public ActorFrame
{
public:
    CourseContentsList();

    void SetFromGameState();
    // Back to the first song; the entries fan out from the top.
    void TweenOnScreen();

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;

private:
    static constexpr int MAX_ENTRIES = 56;

    Quad m_quadMask;
    int m_iNumEntries = 0;
    std::array<CourseEntryDisplay, MAX_ENTRIES> m_Entries;
    float m_fEntryHeight = 0;
    float m_fSecondsUntilScroll = 0;
    float m_fTopEntry = 0; // fractional while scrolling
};
