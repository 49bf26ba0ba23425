/*
 * Tests the display's shared logic on top of the null display: the order of video mode fallbacks,
 * the matrix stacks, the cameras and the frame statistics. RefusingDisplay records and refuses
 * each mode, so SetVideoMode runs through its fallbacks, while Project sends a point through the
 * current matrices to show their combined effect.
 */
#include "core/CoreException.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay_Null.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>

namespace
{
class RefusingDisplay : public CoreDisplay_Null
{
public:
    std::vector<CStdStr> m_asAttempts;

protected:
    CStdStr TryVideoMode(const VideoModeParams& p, bool&) override
    {
        // The returned text is the reason for the refusal, and the one for the first attempt must
        // end up in the exception.
        return m_asAttempts.emplace_back(
            FormatString("%s %ix%ix%i", p.windowed ? "window" : "full", p.width, p.height, p.bpp));
    }
};

class CoreDisplayTest : public testing::Test
{
protected:
    // Where a point lands, from -1 to 1 with y upwards.
    CoreVector3 Project(CoreVector3 point) const
    {
        for (const CoreMatrix* pMatrix :
             {m_Display.GetWorldTop(), m_Display.GetViewTop(), m_Display.GetProjectionTop()})
            Vec3TransformCoord(point, point, *pMatrix);
        return point;
    }

    GameRoot m_Root;
    RefusingDisplay m_Display;
};
} // namespace

TEST_F(CoreDisplayTest, VideoModeFallsBackAndThrowsTheFirstReason)
{
    const auto SetMode = [this] { m_Display.SetVideoMode({.width = 1024, .height = 768, .bpp = 32}); };
    EXPECT_THAT(SetMode, testing::ThrowsMessage<CoreException>("SetVideoMode failed: window 1024x768x32"));
    EXPECT_THAT(m_Display.m_asAttempts,
                testing::ElementsAre("window 1024x768x32", "full 1024x768x32", "full 1024x768x16", "full 640x480x16"));
}

TEST_F(CoreDisplayTest, LocalTransformsActFirstAndWorldTransformsLast)
{
    m_Display.PushMatrix();
    m_Display.Scale(2, 2, 1);
    m_Display.Translate(10, 0, 0);
    m_Display.TranslateWorld(0, 5, 0);
    // The translation acts first, (1, 1) to (11, 1), then the scale gives (22, 2), and the world
    // translation adds 5 to y unscaled.
    EXPECT_EQ(Project({1, 1, 0}), CoreVector3(22, 7, 0));

    m_Display.PopMatrix();
    EXPECT_EQ(Project({1, 1, 0}), CoreVector3(1, 1, 0));
}

TEST_F(CoreDisplayTest, EveryCameraHasYDownwards)
{
    for (float fFov : {0, 45, 200})
    {
        m_Display.LoadMenuPerspective(fFov, 100, 400);
        EXPECT_NEAR(Project({640, 0, 0}).x, 1, 0.001) << fFov;
        EXPECT_NEAR(Project({640, 0, 0}).y, 1, 0.001) << fFov;
    }

    // From 10 away, 90 degrees reach 10 up and down; at 4:3 the same 10 sideways is 0.75 of the
    // half width.
    m_Display.LoadLookAt(90, {0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    EXPECT_NEAR(Project({10, 10, 0}).x, 0.75, 0.001);
    EXPECT_NEAR(Project({10, 10, 0}).y, -1, 0.001);
}

TEST_F(CoreDisplayTest, StatisticsArePublishedAfterASecond)
{
    const CoreSpriteVertex v[8];
    int iFrames = 0;
    for (; m_Display.GetFPS() == 0; ++iFrames)
    {
        m_Display.DrawQuads(v, 8);
        m_Display.DrawQuadStrip(v, 2);
        m_Display.DrawCircle(v[0], 1);
        SleepMicroseconds(50'000);
        m_Display.EndFrame();
    }
    // The first report covers the whole run, so both rates equal the frame count; the draws make
    // 42 vertices per frame.
    EXPECT_THAT(m_Root.GetLog(), testing::HasSubstr(FormatString("FPS: %d, CFPS %d, VPF: 42", iFrames, iFrames)));

    m_Display.ResetStats();
    EXPECT_EQ(m_Display.GetFPS(), 0);
    EXPECT_EQ(m_Display.GetCumFPS(), iFrames);
}
