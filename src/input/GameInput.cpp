/*
 * Turns a game button into a number pair and back; text that doesn't parse resets it to an invalid
 * input.
 */
#include "input/GameInput.h"

#include "input/NumberPair.h"

CStdStr GameInput::ToString() const
{
    return FormatNumberPair(controller, button);
}

bool GameInput::FromString(const CStdStr& sText)
{
    const auto numbers = ParseNumberPair(sText);
    *this = numbers ? GameInput{static_cast<GameController>(numbers->first), numbers->second} : GameInput();
    return numbers.has_value();
}
