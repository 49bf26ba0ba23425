/*
 * Drives actors with command scripts and fixed time steps, then checks their state, the quads they
 * draw or the errors they report. State is read through the actor's getters, while effects that
 * change just the drawing are checked on what the fixture's display records. Listener stands in
 * where a test has to see which commands were played. The scripted dialogs collect the messages
 * about bad commands, so several tests end by expecting none.
 */
#include "actor/Actor.h"

#include "actor/ActorFixture.h"
#include "actor/ActorScroller.h"
#include "actor/ActorUtil.h"
#include "actor/Quad.h"

using namespace testing;

namespace
{
using ActorTest = ActorFixture;

// Notes the commands that it is told to play, and answers them with a script.
struct Listener : Actor
{
    void PlayCommand(const CStdStr& sName) override
    {
        played.push_back(sName);
        // The answer runs inside the command being played, so an answer that queues the same
        // command again never comes to an end by itself.
        RunCommands(sAnswer);
    }

    std::vector<std::string> played;
    CStdStr sAnswer;
};

TEST_F(ActorTest, TweensFollowTheirCurves)
{
    // Where x stands after one of two seconds on the way from 0 to 100. Accelerate squares the
    // time, 0.5 * 0.5 = 0.25, and decelerate mirrors it to 0.75. The two bounces mirror each other
    // as well, 4.21 + 95.79 = 100. Spring is past its goal at this point, and sleep holds x until
    // its time is up.
    const std::pair<CStdStr, float> HALF_WAY[] = {
        {"linear", 50},        {"accelerate", 25},  {"decelerate", 75}, {"bouncebegin", 4.21f},
        {"bounceend", 95.79f}, {"spring", 128.28f}, {"sleep", 0},
    };
    for (const auto& [sTween, fX] : HALF_WAY)
    {
        Actor actor;
        actor.RunCommands(sTween + ",2;x,100");
        actor.Update(1);
        EXPECT_NEAR(actor.GetCurrentX(), fX, 0.02f) << sTween;
        // Slightly more than the second that is left, so that rounding can't leave the tween
        // unfinished.
        actor.Update(1.01f);
        EXPECT_EQ(actor.GetCurrentX(), 100) << sTween;
    }
}

TEST_F(ActorTest, AScriptRunsAlikeAtAnyFrameRate)
{
    for (const int iRate : {30, 240})
    {
        Listener actor;
        // The tweens end at 0.33, 0.54, 0.55 and 1.45 seconds. After one second the last has run
        // 0.45 of its 0.9, so x is half way from 100 to 200. At 30 updates a second a step is
        // longer than the tween of 0.01, so the time left over must carry on into the next one.
        actor.RunCommands("x,10;spring,0.33;addx,90;sleep,0.21;zoom,2;queuecommand,playcommand,Next;"
                          "decelerate,0.01;y,5;linear,0.9;x,200;diffusealpha,0");
        for (int i = 0; i < iRate; ++i)
            actor.Update(1.f / iRate);
        EXPECT_NEAR(actor.GetCurrentX(), 150, 0.01f);
        for (int i = 0; i < iRate; ++i)
            actor.Update(1.f / iRate);
        EXPECT_EQ(actor.GetCurrentState().pos, CoreVector3(200, 5, 0));
        EXPECT_EQ(actor.GetCurrentState().scale, CoreVector3(2, 2, 1));
        EXPECT_EQ(actor.GetDiffuse().a, 0);
        // Played once at either rate, and the name arrives in lower case.
        EXPECT_THAT(actor.played, ElementsAre("next"));
    }
}

TEST_F(ActorTest, AQueuedCommandMayChangeTheQueue)
{
    Listener actor;
    // The queued finishtweening empties the queue while that queue is being worked through. It
    // moves x straight to 7, and the command queued behind it is dropped without being played.
    actor.RunCommands("queuecommand,finishtweening;linear,5;x,7;queuecommand,playcommand,dropped");
    actor.Update(0);
    EXPECT_EQ(actor.GetCurrentX(), 0);
    actor.Update(0.1f);
    EXPECT_EQ(actor.GetCurrentX(), 7);
    EXPECT_THAT(actor.played, IsEmpty());

    actor.sAnswer = "queuecommand,playcommand,again";
    // From here each play queues the next. The single update must run more than one of them and
    // still stop at some limit.
    actor.PlayCommand("again");
    actor.Update(0.1f);
    EXPECT_THAT(actor.played.size(), AllOf(Gt(2), Lt(1000))) << "an endless script must not hang the frame";
}

TEST_F(ActorTest, CommandsShapeWhatIsDrawn)
{
    // Every box starts as 20 by 10 around the origin, {-10, -5, 10, 5}. To fit 100 by 100 it grows
    // by 5 to 100 by 50, hence 25 to 75 down; to cover it grows by 10 to 200 by 100, hence -50 to
    // 150 across. Cropping 0.1 of the width of 20 moves the left edge by 2 to -8. Turns by 180
    // degrees swap edges, so left can be greater than right. The unknown alignment "sideways"
    // leaves the earlier "right" in force.
    const std::pair<const char*, RectF> CASES[] = {
        {"X,100;Y,50;addy,5", {90, 50, 110, 60}},
        {"zoomx,2;zoomy,3", {-20, -15, 20, 15}},
        {"zoomtowidth,8;zoomtoheight,4", {-4, -2, 4, 2}},
        {"horizalign,left;vertalign,bottom", {0, -10, 20, 0}},
        {"horizalign,right;vertalign,top;horizalign,sideways", {-20, 0, 0, 10}},
        {"stretchto,1,2,3,4", {1, 2, 3, 4}},
        {"scaletofit,0,0,100,100", {0, 25, 100, 75}},
        {"scaletocover,0,0,100,100", {-50, 0, 150, 100}},
        {"cropleft,0.1;croptop,0.2;cropright,0.3;cropbottom,0.4", {-8, -3, 4, 1}},
        {"x,100;zoomx,2;rotationz,90", {110, -10, 90, 10}},
        {"rotationx,180", {-10, 5, 10, -5}},
        {"rotationy,180", {10, -5, -10, 5}},
        {"x,100;heading,90;heading,90", {-90, -5, -110, 5}},
        {"pitch,180;roll,180", {10, -5, -10, 5}},
        {"bounce;effectmagnitude,0,-10.4,0;effectoffset,1", {-10, -15, 10, -5}},
        {"bob;effectmagnitude,3,0,0;effectoffset,1.5", {-13, -5, 7, 5}},
        {"wag;effectmagnitude,0,0,180;effectoffset,0.5", {10, 5, -10, -5}},
        {"pulse", {-5, -2.5f, 5, 2.5f}},
        {"pulse;effectperiod,0", {-5, -2.5f, 5, 2.5f}},
        {"pulse;effectclock,bgm", {-10, -5, 10, 5}},
        {"vibrate;stopeffect", {-10, -5, 10, 5}},
    };
    for (const auto& [szCommands, box] : CASES)
    {
        Quad quad;
        quad.SetWidth(20);
        quad.SetHeight(10);
        quad.RunCommands(szCommands);
        // Read by the bgm case alone: at beat 41 its pulse is at full size, while the other pulses
        // stand at half size at time 0.
        Actor::SetSongBeatForEffects(41);
        // No time passes, so effectoffset alone sets how far into its period an effect is.
        quad.Update(0);
        EXPECT_THAT(display.Record(quad).at(0).GetBox(), IsRect(box.left, box.top, box.right, box.bottom))
            << szCommands;
    }
    // Shows too that an unknown alignment is passed over without a message.
    EXPECT_THAT(dialogs.shown, IsEmpty());
}

TEST_F(ActorTest, AStoppedTweenStaysWhereItWas)
{
    Actor actor;
    // Stopped half way: z is between 10 and 30, at 20, and its zoom between 1 and 3, at 2. The
    // five seconds that follow must not move it on.
    actor.RunCommands("z,10;linear,2;addz,20;zoomz,3");
    actor.Update(1);
    actor.RunCommands("stoptweening");
    actor.Update(5);
    EXPECT_EQ(actor.GetCurrentState().pos, CoreVector3(0, 0, 20));
    EXPECT_EQ(actor.GetCurrentState().scale, CoreVector3(1, 1, 2));
}

TEST_F(ActorTest, VibrationStaysWithinItsMagnitude)
{
    Quad quad;
    quad.RunCommands("stretchto,0,0,10,10;vibrate;effectmagnitude,4,0,0");
    std::set<float> lefts;
    for (int i = 0; i < 20; ++i)
    {
        quad.Update(0.1f);
        lefts.insert(display.Record(quad).at(0).GetBox().left);
    }
    // More than one distinct edge proves that the quad moves at all; the limit alone would also
    // hold for one that stands still.
    EXPECT_GT(lefts.size(), 1u);
    // The magnitude counts in the quad's own units, so the zoom from stretchto scales it.
    EXPECT_THAT(lefts, Each(FloatNear(0, 4 * quad.GetZoomX())));
}

TEST_F(ActorTest, CommandsColourWhatIsDrawn)
{
    // The top left corner of the last pass, a quarter of a second in.
    const std::pair<const char*, CoreColor> CASES[] = {
        {"diffuse,#FF000080", {1, 0, 0, 128 / 255.f}},
        {"diffusealpha,0.5;diffusecolor,0,1,0,1", {0, 1, 0, 0.5f}},
        {"diffuseleftedge,#0000ff;diffuserightedge,#000000;diffusebottomedge,#000000", {0, 0, 1, 1}},
        {"diffusetopedge,0,1,1,1", {0, 1, 1, 1}},
        {"linear,1;diffuse,0,0,0,0", {0.75f, 0.75f, 0.75f, 0.75f}},
        {"glow,1,1,0,0.25;glowmode,brighten", {1, 1, 0, 0.25f}},
        {"diffuseblink", {1, 1, 1, 1}},
        {"diffuseblink;effectperiod,0.1;effectdelay,1;effectcolor1,#ff0000", {1, 0, 0, 1}},
        {"diffuseshift;effectperiod,0.5;effectcolor2,#00ff00", {0, 1, 0, 1}},
        {"diffusealpha,0.5;glowblink", {1, 1, 1, 0.4f}},
        {"glowshift;effectoffset,0.75", {1, 1, 1, 0.2f}},
        {"rainbow;effectoffset,1.75", {1, 0.25f, 0.25f, 1}},
    };
    for (const auto& [szCommands, color] : CASES)
    {
        Quad quad;
        quad.RunCommands(szCommands);
        // A quarter of linear,1, so white on its way to clear black is at 0.75 in each channel. It
        // is also half of the 0.5 period of diffuseshift, where the second colour is reached.
        quad.Update(0.25f);
        const CoreVertexColor drawn = display.Record(quad).back().v[0].c;
        const CoreVertexColor wanted = color;
        // Both colours have gone through CoreVertexColor, so the tolerance is one step of a
        // channel and takes up the rounding.
        EXPECT_THAT((std::array<float, 4>{1.f * drawn.r, 1.f * drawn.g, 1.f * drawn.b, 1.f * drawn.a}),
                    Pointwise(FloatNear(1), {wanted.r, wanted.g, wanted.b, wanted.a}))
            << szCommands;
    }
    EXPECT_THAT(dialogs.shown, IsEmpty());
}

TEST_F(ActorTest, CommandsSetTheRenderStates)
{
    // Derives from Actor to reach its render state members, and hands them out as one tuple for
    // comparison.
    struct Probe : Actor
    {
        auto Get() const
        {
            return std::tuple(m_BlendMode, m_ZTestMode, m_bZWrite, m_CullMode, m_bClearZBuffer, m_bTextureWrap);
        }
    } actor;
    // The single command zbuffer switches on both the test and the writing.
    actor.RunCommands("additiveblend,1;zbuffer,1;backfacecull,1;clearzbuffer,1;texturewrapping,1");
    EXPECT_EQ(actor.Get(), std::tuple(BLEND_ADD, ZTEST_WRITE_ON_PASS, true, CULL_BACK, true, true));
    // Of ztest and ztestmode the later one wins. Clearing and wrapping are not mentioned and so
    // stay on from the script before, until Reset.
    actor.RunCommands("blend,noeffect;ztest,0;ztestmode,writeonfail;zwrite,0;cullmode,front");
    EXPECT_EQ(actor.Get(), std::tuple(BLEND_NO_EFFECT, ZTEST_WRITE_ON_FAIL, false, CULL_FRONT, true, true));
    actor.Reset();
    EXPECT_EQ(actor.Get(), std::tuple(BLEND_NORMAL, ZTEST_OFF, false, CULL_NONE, false, false));
}

TEST_F(ActorTest, SpinTurnsTheStateItself)
{
    Actor actor;
    actor.RunCommands("spin");
    // 2.5 seconds at 36 degrees a second make 90. The getter sees the turn, so it is in the
    // actor's state and not just in what is drawn.
    actor.Update(2.5f);
    EXPECT_FLOAT_EQ(actor.GetRotationZ(), 90);
}

TEST_F(ActorTest, MistakenCommandsAreReported)
{
    Actor actor;
    // Empty commands between semicolons pass without a message, and a mistake doesn't stop the
    // commands after it. The space belongs to the name ' y', which is therefore unknown.
    actor.RunCommands(";;scaletoclipped,1;x;diffuse,1,0,0; y,1;,");
    EXPECT_THAT(dialogs.shown,
                ElementsAre(HasSubstr("command 'x'.  Expected 2 but there are 1."),
                            HasSubstr("Expected 5 but there are 4"), HasSubstr("Unrecognized command name ' y'"),
                            HasSubstr("Expected 1 but there are 2"), HasSubstr("name ''"), HasSubstr("command ','")));
    // The diffuse with too few arguments still took effect, with 0 for the missing alpha.
    EXPECT_EQ(actor.GetDiffuse(), CoreColor(1, 0, 0, 0));
}

TEST_F(ActorTest, AFramePassesOnSomeThingsAndHoldsBackOthers)
{
    ActorFrame frame;
    Quad& child = frame.AddOwnedChild(std::make_unique<Quad>());
    child.RunCommands("linear,4;x,10");
    frame.RunCommands("hurrytweening,0.5;diffusealpha,0.5;x,100;hibernate,1");
    // The child's 4 seconds are halved to 2 by hurrytweening, and the frame's own hibernation adds
    // 1.
    EXPECT_EQ(frame.GetTweenTimeLeft(), 3);
    EXPECT_EQ(child.GetDiffuse().a, 0.5f);

    frame.Update(0.5f);
    EXPECT_THAT(display.Record(frame), IsEmpty());
    // A hibernating frame holds back its children's updates as well as their drawing.
    EXPECT_TRUE(child.IsFirstUpdate());

    frame.RunCommands("hibernate,0;hidden,1");
    // A hidden frame does update its children: the child covers half of its 2 seconds, to x 5,
    // which with the frame's 100 gives the 105 below.
    frame.Update(1);
    EXPECT_THAT(display.Record(frame), IsEmpty());
    frame.SetHidden(false);
    EXPECT_EQ(display.Record(frame).at(0).GetBox().GetCenterX(), 105);
}

TEST_F(ActorTest, AFrameOrdersItsChildren)
{
    Actor a, b, c;
    ActorFrame frame;
    for (Actor* pChild : {&a, &b, &c})
        frame.AddChild(pChild);
    // The order goes from a, b, c to c, a, b, and then to c, b, a.
    frame.MoveToHead(&c);
    frame.MoveToTail(&a);
    EXPECT_THAT(frame.GetChildren(), ElementsAre(&c, &b, &a));
    c.RunCommands("draworder,1");
    // c has the higher draw order and goes last; b and a are equal and keep their order.
    frame.SortByDrawOrder();
    EXPECT_THAT(frame.GetChildren(), ElementsAre(&b, &a, &c));
}

TEST_F(ActorTest, AScrollerDrawsAWindowOfItemsAlongItsPath)
{
    ActorScroller scroller;
    for (int i = 0; i < 10; ++i)
        scroller.AddOwnedChild(std::make_unique<Quad>());
    // An item that is t places from the current one is drawn at y = 5 + 10t + t * t. With item 0
    // current, t of 0, 1 and 2 give 5, 16 and 29.
    scroller.Load(0.25f, 7, {0, 0, 0}, {0, 5, 0}, {0, 10, 0}, {0, 1, 0});
    const auto drawnYs = [&]
    {
        std::vector<float> afY;
        for (const DrawnQuad& quad : display.Record(scroller))
            afY.push_back(quad.GetBox().GetCenterY());
        return afY;
    };
    EXPECT_THAT(drawnYs(), ElementsAre(5, 16, 29));

    scroller.SetDestinationItem(9);
    // At 0.25 seconds an item, one second covers four items.
    scroller.Update(1);
    EXPECT_EQ(scroller.GetCurrentItem(), 4);
    // More than the 1.25 seconds still needed, so the scroller rests on item 9, the last. The
    // items before it have t of -3 to -1, at -16, -11 and -4.
    scroller.Update(5);
    EXPECT_THAT(drawnYs(), ElementsAre(-16, -11, -4, 5));
}

TEST_F(ActorTest, MetricsPlaceAndStartAnActorByItsID)
{
    theme.AddMetrics("[Screen]\nTitleX=3\nTitleY=4\nTitleOnCommand=addx,10");
    Listener title, unnamed;
    // The metrics are looked up by the second name, the ID, as in TitleX, and not by "Heading".
    title.SetName("Heading", "Title");
    ActorUtil::SetXYAndOnCommand(title, "Screen");
    // Having neither a name nor metrics, this actor still plays its off command, and no error is
    // reported.
    ActorUtil::OffCommand(unnamed, "Screen");
    ActorUtil::OnCommandIfNotNull(nullptr, "Screen");

    EXPECT_EQ(title.GetCurrentState().pos, CoreVector3(13, 4, 0));
    EXPECT_THAT(title.played, ElementsAre("on"));
    EXPECT_THAT(unnamed.played, ElementsAre("off"));
    EXPECT_THAT(dialogs.shown, IsEmpty());
}
} // namespace
