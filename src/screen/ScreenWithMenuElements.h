#pragma once

#include "actor/AutoActor.h"
#include "actor/BGAnimation.h"
#include "actor/Sprite.h"
#include "actor/Transition.h"
#include "screen/Screen.h"
#include "widget/HelpDisplay.h"
#include "widget/MemoryCardDisplay.h"
#include "widget/MenuTimer.h"

// A screen with what all menus have: background, header, footer, help line, timer, icons and the transitions in, out
// and back, all taken from the theme under the screen's name. It starts coming in as it is made.
//
// A derived screen adds its own children and then calls SortByDrawOrder, which puts the transitions back on top.
// It ignores input while IsTransitioning.
class ScreenWithMenuElements : public Screen
{
public:
    explicit ScreenWithMenuElements(const CStdStr& sName);

    // Counts down from the metric "TimerSeconds", unless timers are off.
    void ResetTimer();
    void StopTimer();

    // Both leave the screen, and send the message when their transition is over. Asking twice sends it once.
    void StartTransitioning(ScreenMessage message);
    void Back(ScreenMessage message);
    bool IsTransitioning() const override;

protected:
    bool m_bTimerEnabled = false; // without it the timer is no child, and stands still
    BGAnimation m_Background;
    AutoActor m_autoHeader;
    Sprite m_sprStyleIcon;
    PerPlayer<MemoryCardDisplay> m_MemoryCardDisplay;
    MenuTimer m_MenuTimer;
    AutoActor m_autoFooter;
    HelpDisplay m_textHelp;
    Transition m_In;
    Transition m_Out;
    Transition m_Back;

private:
    void AddElement(Actor& actor, const CStdStr& sName);
    void AddIcons();
    void AddHelp();
};
