#include "arch/Host/EventClock.h"

#include <gtest/gtest.h>

namespace
{
CoreTimer At(double fMilliseconds)
{
    return CoreTimer::FromMicroseconds(static_cast<int64_t>(fMilliseconds * 1000));
}

double Milliseconds(const CoreTimer& time)
{
    return static_cast<double>(time.GetMicroseconds()) / 1000;
}

// A source whose clock reads iStart at our 10 s, and runs fRate times as fast as ours. The reading thread looks
// for events every 5 ms, and finds each one fLatency ms after it was made.
struct Source
{
    uint32_t iStart = 5000;
    double fRate = 1;
    EventClock clock;

    // Our time of an event made at fMade and read at fRead; the thread last found nothing at fQuiet.
    double Send(double fMade, double fRead, double fQuiet)
    {
        clock.NoteQuiet(At(fQuiet));
        const auto iSource = static_cast<uint32_t>(iStart + static_cast<int64_t>((fMade - 10000) * fRate));
        return Milliseconds(clock.Date(iSource, At(fRead)));
    }
    double SendOnTime(double fMade, double fLatency = 0.3) { return Send(fMade, fMade + fLatency, fMade - 4); }
};
} // namespace

TEST(EventClock, KeepsOurStampsUnlessTheEventWasClearlyEarlier)
{
    Source source;
    // Our stamps are finer than the source's milliseconds, and a wait of a few of them is the thread's own.
    for (const auto& [fMade, fLatency] : {std::pair{10000.0, 0.9}, {10400.2, 0.1}, {10800.7, 2.5}, {11200.5, 0.4}})
        EXPECT_DOUBLE_EQ(source.SendOnTime(fMade, fLatency), fMade + fLatency) << fMade;

    // The whole program stopped: one event made while it was, and one made after it but read with it.
    EXPECT_NEAR(source.Send(11600, 11900, 11550), 11600, 1.5);
    EXPECT_NEAR(source.Send(11895, 11900, 11550), 11895, 1.5);
}

TEST(EventClock, FollowsTheSourceThroughItsWrapAndAsItDrifts)
{
    // The source's clock wraps after the first second, and runs 0.05 % slow against ours.
    Source source;
    source.iStart = UINT32_MAX - 999;
    source.fRate = 0.9995;
    for (double fMade = 10000; fMade < 70000; fMade += 500)
        ASSERT_DOUBLE_EQ(source.SendOnTime(fMade), fMade + 0.3) << fMade;
    EXPECT_NEAR(source.Send(70000, 70300, 69990), 70000, 2);
}

TEST(EventClock, TiesAgainWhenAnEventWouldComeBeforeAQuietMoment)
{
    Source source;
    source.SendOnTime(10000);
    // The source's clock went back a second, say because another server answers now.
    source.iStart -= 1000;
    EXPECT_DOUBLE_EQ(source.SendOnTime(10500), 10500.3);
    EXPECT_DOUBLE_EQ(source.SendOnTime(11000), 11000.3);
    EXPECT_NEAR(source.Send(11500, 11800, 11450), 11500, 1.5);
}
