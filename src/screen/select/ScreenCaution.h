#pragma once

#include "actor/BGAnimation.h"
#include "actor/Transition.h"
#include "screen/Screen.h"

// A safety notice before play, for as long as its background lasts. The preference "Caution" turns it off.
class ScreenCaution : public Screen
{
public:
    explicit ScreenCaution(const CStdStr& sName);

    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;
    void MenuStart(PlayerNumber pn) override;
    void MenuBack(PlayerNumber pn) override;

private:
    void StartClosing();

    BGAnimation m_Background;
    Transition m_In;
    Transition m_Out;
    Transition m_Back;
};
