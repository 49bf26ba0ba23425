/*
 * Puts a small menu on top of another screen and checks the timer and the way back that it
 * inherits from ScreenWithMenuElements. The menu records its messages and does not act on them, so
 * it stays on top to be examined.
 */
#include "core/PrefsManager.h"
#include "screen/ScreenWithMenuElements.h"
#include "support/ScreenFixture.h"

#include <algorithm>

namespace
{
// A menu that keeps its messages to itself.
struct ScreenPlainMenu : ScreenWithMenuElements
{
    using ScreenWithMenuElements::ScreenWithMenuElements;
    void HandleScreenMessage(ScreenMessage message) override { received.push_back(message); }

    const MenuTimer* FindTimer() const
    {
        // Gives null when the menu has no timer, which the test below counts as -1.
        const auto found = std::ranges::find(GetChildren(), "Timer", &Actor::GetName);
        return found == GetChildren().end() ? nullptr : dynamic_cast<const MenuTimer*>(*found);
    }

    std::vector<ScreenMessage> received;
};

class MenuElementsTest : public ScreenFixture
{
protected:
    MenuElementsTest() { Open("ScreenProbe"); }
};

TEST_F(MenuElementsTest, OnlyATimerOfSomeSecondsWithTimersOnCountsDown)
{
    // Only the last row counts down: after 1.5 of 30 seconds 28.5 are left, shown as 29. Zero
    // seconds or timers switched off leave 99 standing.
    for (const auto& [szSeconds, bMenuTimer, iShown] :
         {std::tuple{"-1", true, -1}, {"0", true, 99}, {"30", false, 99}, {"30", true, 29}})
    {
        AddMetrics(CStdStr("[Menu]\nFallback=ScreenWithMenuElements\nTimerSeconds=") + szSeconds);
        PREFSMAN->m_bMenuTimer = bMenuTimer;
        SCREENMAN->PushScreen(std::make_unique<ScreenPlainMenu>("Menu"));
        Run(1.5f);

        const MenuTimer* pTimer = GetTop<ScreenPlainMenu>().FindTimer();
        EXPECT_EQ(pTimer ? pTimer->GetShownSeconds() : -1, iShown) << szSeconds << " " << bMenuTimer;
        // Removes this menu so that the next round builds one from the new metrics.
        SCREENMAN->PopScreen(MSG_None);
    }
}

TEST_F(MenuElementsTest, BackingOutTwiceSendsItsMessageOnce)
{
    AddMetrics("[Menu]\nFallback=ScreenWithMenuElements");
    SCREENMAN->PushScreen(std::make_unique<ScreenPlainMenu>("Menu"));
    ScreenPlainMenu& menu = GetTop<ScreenPlainMenu>();
    Settle();

    menu.Back(MSG_GoToPrevScreen);
    Run(0.1f);
    // Comes 0.1 seconds into the closing transition and must not queue a second message.
    menu.Back(MSG_GoToPrevScreen);
    Run(1);
    EXPECT_FALSE(menu.IsTransitioning());
    EXPECT_EQ(std::ranges::count(menu.received, MSG_GoToPrevScreen), 1);
}
} // namespace
