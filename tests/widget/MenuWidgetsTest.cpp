/*
 * Drives small menu widgets by hand, with Update calls of chosen lengths in place of real frames.
 * Most tests need only the theme that ScreenFixture sets up. The first also opens a screen,
 * because a timer reports its end as a message to the top screen.
 */
#include "support/ScreenFixture.h"
#include "widget/HelpDisplay.h"
#include "widget/MenuTimer.h"
#include "widget/MusicSortDisplay.h"
#include "widget/RankingListScroller.h"
#include "widget/SnapDisplay.h"

namespace
{
using MenuWidgetsTest = ScreenFixture;

TEST_F(MenuWidgetsTest, AConcealedTimerRunsOutOnceAndAStoppedOneNever)
{
    Open("ScreenProbe");
    MenuTimer concealed, stopped;
    concealed.SetConcealed(true);
    stopped.Stop();
    concealed.SetSeconds(3);
    // Ten seconds pass, far more than the three on the timer, so a second message would have time
    // to appear.
    for (int i = 0; i < 20; ++i)
    {
        concealed.Update(0.5f);
        stopped.Update(0.5f);
    }
    Run();
    EXPECT_THAT(GetTop<ScreenProbe>().received, testing::ElementsAre(MSG_GainFocus, MSG_MenuTimer));
}

TEST_F(MenuWidgetsTest, GraceHoldsTheTimerForThirtySecondsInAll)
{
    MenuTimer timer;
    timer.SetSeconds(150);
    // Of the 40 seconds, 30 are held and 10 count. The 89 left show that the timer starts from 99
    // at most, not from 150. Asking twice a frame must not add up.
    for (int i = 0; i < 400; ++i)
    {
        timer.AddGrace();
        timer.AddGrace();
        timer.Update(0.1f);
    }
    EXPECT_NEAR(timer.GetShownSeconds(), 89, 1);
}

TEST_F(MenuWidgetsTest, HelpShowsItsTipsInTurn)
{
    HelpDisplay help;
    help.SetName("HelpDisplay");
    help.Load();
    std::string sShown;
    for (int i = 0; i < 4; ++i)
    {
        // Giving the same tips again must not start over at the first, or this would show "aaaa".
        help.SetTips({"a", "b", "c"});
        sShown += help.GetShownTip();
        help.Update(60);
    }
    EXPECT_EQ(sShown, "abca");
}

TEST_F(MenuWidgetsTest, EverySortAndSnapHasItsPicture)
{
    MusicSortDisplay sort;
    for (int i = 0; i < NUM_SORT_ORDERS; ++i)
        sort.Set(static_cast<SortOrder>(i));

    SnapDisplay snap;
    // The display starts at the first snap, so there is none before it, and the loop runs on to
    // the last.
    EXPECT_FALSE(snap.PrevSnapMode());
    while (snap.NextSnapMode())
        continue;
    EXPECT_EQ(snap.GetNoteType(), NOTE_TYPE_64TH);
}

TEST_F(MenuWidgetsTest, AListScrollsInFromBelowAndPausesAtEachItem)
{
    Actor items[3];
    RankingListScroller scroller;
    scroller.Load({&items[0], &items[1], &items[2]}, 2, 100, 20, false, 1, 1, false);
    // Agrees with 3 items + 2 visible rows = 5 steps, each of one second's scrolling and one
    // second's pause.
    EXPECT_EQ(scroller.GetSecondsForCompleteScrollThrough(), 10);
    // The steps add up to 0.5, 1.5 and 2.5 seconds: resting one row down, halfway through the
    // move, and resting at the top.
    for (const auto& [fSeconds, fY] : {std::pair{0.5f, 20}, {1.0f, 10}, {1.0f, 0}})
    {
        scroller.Update(fSeconds);
        scroller.Draw();
        EXPECT_EQ(items[0].GetY(), fY);
    }
}
} // namespace
