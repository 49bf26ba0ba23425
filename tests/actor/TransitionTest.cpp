/*
 * Runs a Transition by hand with chosen frame times, and checks which message reaches the screen
 * on top and when. Load writes the file that sets the length, StartTransitioning takes the
 * message, Update spends the time, and Received reads what the probe now on top was sent.
 */
#include "actor/Transition.h"

#include "support/ScreenFixture.h"

namespace
{
class TransitionTest : public ScreenFixture
{
protected:
    TransitionTest()
    {
        StandInFor("First");
        StandInFor("Second");
        Open("First");
    }

    void Load(const std::string& sIni)
    {
        m_Root.WriteFile("Wipe/BGAnimation.ini", sIni);
        transition.Load("Wipe");
    }

    // Of the two messages that the transitions here are started with.
    static std::vector<ScreenMessage> Received()
    {
        std::vector<ScreenMessage> messages = GetTop<ScreenProbe>().received;
        // Whatever else the screen was sent is dropped, so that ElementsAre can compare the whole
        // list.
        std::erase_if(messages, [](ScreenMessage m) { return m != MSG_GoToNextScreen && m != MSG_GoToPrevScreen; });
        return messages;
    }

    Transition transition;
};
} // namespace

TEST_F(TransitionTest, ALengthOfNoTimeEndsInTheFirstUpdate)
{
    Load("[BGAnimation]\nLengthSeconds=0");
    transition.Update(1);
    EXPECT_FALSE(transition.IsTransitioning());

    transition.StartTransitioning(MSG_GoToNextScreen);
    EXPECT_TRUE(transition.IsTransitioning());
    EXPECT_FALSE(transition.EarlyAbortDraw());
    transition.Update(0);
    EXPECT_THAT(Received(), testing::ElementsAre(MSG_GoToNextScreen));
    EXPECT_TRUE(transition.IsFinished());
    EXPECT_TRUE(transition.EarlyAbortDraw());

    // A start after the end is ignored without a new Load: the list still holds one message.
    transition.StartTransitioning(MSG_GoToPrevScreen);
    transition.Update(1);
    EXPECT_THAT(Received(), testing::ElementsAre(MSG_GoToNextScreen));
}

TEST_F(TransitionTest, TheMessageGoesToTheScreenOnTopWhenTheTimeIsUp)
{
    Load("[BGAnimation]\nLengthSeconds=1");
    transition.StartTransitioning(MSG_GoToNextScreen);
    // Ignored too, as the first start is still running; its message is the one sent in the end.
    transition.StartTransitioning(MSG_GoToPrevScreen);
    transition.Update(0.6f);
    // 0.6 + 0.6 = 1.2 s is past the length of 1 s, yet the transition goes on: the next update, of
    // 0.1 s, ends it.
    transition.Update(0.6f);
    EXPECT_TRUE(transition.IsTransitioning());

    SCREENMAN->SetNewScreen("Second");
    Run();
    ASSERT_EQ(GetTopName(), "Second");
    transition.Update(0.1f);
    EXPECT_THAT(Received(), testing::ElementsAre(MSG_GoToNextScreen));
    EXPECT_FALSE(transition.IsTransitioning());
}
