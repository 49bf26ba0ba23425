#pragma once

#include "screen/ScreenWithMenuElements.h"

// Starts with nobody joined and lets each side join with Start or Down, paying as on any other screen. Once one side
// has, the other gets a second; when time runs out on an empty screen, player 1 is joined if there is a credit.
class ScreenEz2SelectPlayer : public ScreenWithMenuElements
{
public:
    explicit ScreenEz2SelectPlayer(const CStdStr& sName);

    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;
    void MenuStart(PlayerNumber pn) override;
    void MenuBack(PlayerNumber pn) override;

private:
    void AddSideSprite(Sprite& sprite, PlayerNumber pn, const char* szElement, const char* szName);
    void WaitForOtherSide();
    void Leave();
    void TweenOnScreen();
    void TweenOffScreen();

    PerPlayer<Sprite> m_sprJoinMessages;
    PerPlayer<Sprite> m_sprJoinFrames;
    BGAnimation m_JoinBackground;
};
