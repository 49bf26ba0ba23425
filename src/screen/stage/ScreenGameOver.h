#pragma once

#include "actor/BGAnimation.h"
#include "actor/Transition.h"
#include "screen/Screen.h"

// The last page of a game, shown for as long as its background lasts or until Start.
class ScreenGameOver : public Screen
{
public:
    explicit ScreenGameOver(const CStdStr& sName);

    void HandleScreenMessage(ScreenMessage message) override;
    void MenuStart(PlayerNumber pn) override;

private:
    BGAnimation m_Background;
    Transition m_In;
    Transition m_Out;
};
