#pragma once

#include "screen/ScreenWithMenuElements.h"

// The rules of the chosen play mode, as one picture. The regular mode is explained only to players of easy charts,
// and the preference "HowToPlay" turns the screen off.
class ScreenInstructions : public ScreenWithMenuElements
{
public:
    // Throws CoreException when no play mode has been chosen.
    explicit ScreenInstructions(const CStdStr& sName);

    void Input(const ScreenInput& input) override;
    void MenuStart(PlayerNumber pn) override;
    void MenuBack(PlayerNumber pn) override;

private:
    Sprite m_sprHowToPlay;
};
