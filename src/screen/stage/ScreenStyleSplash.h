#pragma once

#include "screen/ScreenWithMenuElements.h"

// Two seconds of an animation chosen by the game, the style and the preferred difficulty. Start cuts it short.
class ScreenStyleSplash : public ScreenWithMenuElements
{
public:
    explicit ScreenStyleSplash(const CStdStr& sName);

    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;
    void MenuStart(PlayerNumber pn) override;
    void MenuBack(PlayerNumber pn) override;

private:
    BGAnimation m_Splash;
};
