#pragma once

#include "core/CoreTimer.h"
#include "input/GameInput.h"

#include <array>
#include <deque>
#include <span>

// The latest presses on each controller, for recognising button codes. A match forgets the controller's presses, so
// the same presses never match twice. Nothing matches on the invalid controller.
class InputQueue
{
public:
    void RememberInput(GameInput GameI);

    // The newest presses are these buttons, in this order, and none is older than the limit.
    bool MatchesSequence(GameController controller, std::span<const GameButton> buttons, float fMaxSecondsBack);
    // Each of the buttons was pressed within the limit, in any order.
    bool AllPressedRecently(GameController controller, std::span<const GameButton> buttons, float fMaxSecondsBack);

private:
    struct Press
    {
        GameButton button;
        CoreTimer time;
    };

    std::array<std::deque<Press>, NUM_GAME_CONTROLLERS> m_Presses; // oldest first
};

extern InputQueue* INPUTQUEUE;
