#pragma once

#include "actor/BGAnimation.h"
#include "actor/Transition.h"
#include "screen/Screen.h"

// A page of the loop that runs while nobody plays. It lasts as long as its background, by a MSG_BeginFadingOut that
// the constructor posts; a page that knows better clears that message and posts its own.
//
// A derived page adds its own children and then calls SortByDrawOrder, which puts the transitions back on top.
class ScreenAttract : public Screen
{
public:
    explicit ScreenAttract(const CStdStr& sName, bool bResetGameState = true);
    ~ScreenAttract() override;

    void Update(float fDeltaTime) override;
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;

    // Start, Back and Coin leave for the title menu, given a credit; Left and Right post MSG_BeginFadingOut.
    static void AttractInput(const ScreenInput& input, bool bTransitioning);

protected:
    // For the end of a constructor: replaces the time that the page lasts, and puts the transitions back on top.
    void ShowFor(float fSeconds);

    BGAnimation m_Background;
    Transition m_In;
    Transition m_Out;

private:
    float GetSecondsToShow() const;
};
