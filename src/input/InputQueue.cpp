/*
 * Keeps a short, timed list of presses for each controller and compares its newest end with button
 * codes. A successful match empties the list.
 */
#include "input/InputQueue.h"

#include <algorithm>

InputQueue* INPUTQUEUE = nullptr;

namespace
{
constexpr size_t MAX_PRESSES = 16;
} // namespace

void InputQueue::RememberInput(GameInput GameI)
{
    std::deque<Press>& presses = m_Presses.at(GameI.controller);
    // Dropping the oldest press keeps the list bounded, so a sequence of more than MAX_PRESSES
    // buttons can't match.
    if (presses.size() == MAX_PRESSES)
        presses.pop_front();
    presses.push_back({GameI.button, CoreTimer()});
}

bool InputQueue::MatchesSequence(GameController controller, std::span<const GameButton> buttons, float fMaxSecondsBack)
{
    if (controller == GAME_CONTROLLER_INVALID)
        return false;

    std::deque<Press>& presses = m_Presses[controller];
    const auto IsRecentPress = [=](GameButton button, const Press& press)
    { return press.button == button && press.time.SecondsSince() <= fMaxSecondsBack; };
    // Compares backwards from the newest press: after Up, Left, Right, the code Left, Right
    // matches. The size test keeps std::equal from running past the oldest press.
    if (presses.size() < buttons.size() ||
        !std::equal(buttons.rbegin(), buttons.rend(), presses.rbegin(), IsRecentPress))
        return false;

    presses.clear();
    return true;
}

bool InputQueue::AllPressedRecently(GameController controller, std::span<const GameButton> buttons,
                                    float fMaxSecondsBack)
{
    if (controller == GAME_CONTROLLER_INVALID)
        return false;

    std::deque<Press>& presses = m_Presses[controller];
    // Presses are stored in order of time, so everything from the first recent one onwards is
    // recent too.
    const auto firstRecent =
        std::ranges::find_if(presses, [=](const Press& press) { return press.time.SecondsSince() <= fMaxSecondsBack; });
    for (GameButton button : buttons)
    {
        if (std::ranges::find(firstRecent, presses.end(), button, &Press::button) == presses.end())
            return false;
    }

    presses.clear();
    return true;
}
