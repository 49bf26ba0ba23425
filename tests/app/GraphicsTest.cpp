/*
 * Checks how the game picks its video settings, starts a display, switches its mode and saves
 * screenshots. The tests on GraphicsTest do without a running screen, while the other two fixtures
 * build on ScreenFixture. Input goes in mostly through the fields of PREFSMAN, and results are
 * read from return values, changed preferences, thrown messages and the log.
 */
#include "app/Graphics.h"

#include "app/Screenshot.h"
#include "app/VideoCardDefaults.h"
#include "core/CoreException.h"
#include "core/PrefsManager.h"
#include "display/CoreDisplay.h"
#include "display/CoreTextureManager.h"
#include "image/CoreSurfaceUtils.h"
#include "image/CoreSurface_Load.h"
#include "support/GameRoot.h"
#include "support/ScreenFixture.h"
#include "support/TestDisplay.h"
#include "support/TestTheme.h"

using testing::HasSubstr;

namespace
{
class GraphicsTest : public testing::Test
{
protected:
    GameRoot m_Root;
    // Must come after m_Root, in which it is made: members are built in the order they are
    // declared, and destroyed in reverse.
    TestTheme m_Theme{m_Root, "[Common]\nWindowTitle=A title\n"};
    TestDisplay m_Display;
};

using RunningGraphicsTest = ScreenFixture;

class ScreenshotTest : public ScreenFixture
{
protected:
    ScreenshotTest() : ScreenFixture(TestDisplay::OPENGL) {}
};
} // namespace

TEST_F(GraphicsTest, CardDefaultsApplyOnlyWhenTheCardIsNew)
{
    ApplyVideoCardDefaults("NVIDIA GeForce4");
    EXPECT_EQ(PREFSMAN->m_sVideoRenderers, "opengl,d3d");
    EXPECT_EQ(PREFSMAN->m_iTextureColorDepth, 32);

    PREFSMAN->m_sVideoRenderers = "null";
    PREFSMAN->m_iDisplayWidth = 800;
    // The same card again: the width of 800 stays, and the changed renderer list is warned of but
    // kept.
    ApplyVideoCardDefaults("NVIDIA GeForce4");
    EXPECT_EQ(PREFSMAN->m_iDisplayWidth, 800);
    EXPECT_THAT(m_Root.GetWarnings(), HasSubstr("changed from 'opengl,d3d' to 'null'"));

    // A new name resets even the width that was set by hand, from 800 to 640. As it matches no
    // known card, the textures get 16 bits in place of 32.
    ApplyVideoCardDefaults("Something else");
    EXPECT_EQ(PREFSMAN->m_iDisplayWidth, 640);
    EXPECT_EQ(PREFSMAN->m_iTextureColorDepth, 16);
    EXPECT_THAT(m_Root.GetLog(), HasSubstr("Card matches '(unknown card)'."));
}

TEST_F(GraphicsTest, RendererListIsWalkedUntilOneStarts)
{
    // No window can be had from this driver.
    setenv("SDL_VIDEODRIVER", "absent", true);
    PREFSMAN->m_sLastSeenVideoDriver = "OpenGL";
    // The empty name before the comma is skipped, OPENGL is known in capitals too but gets no
    // window, and null starts. The walk ends there, so the unknown last name does no harm.
    PREFSMAN->m_sVideoRenderers = ",OPENGL,null,unheard of";
    EXPECT_EQ(StartDisplay()->GetVideoModeParams().sWindowTitle, "A title");

    // Each list comes with a part of the error it must give. An unknown name ends the walk at
    // once: glide throws although null, which would start, comes after it.
    const std::pair<const char*, const char*> failures[] = {
        {",", "No video renderers attempted."},
        {"opengl,glide,null", "Unknown video renderer value: glide"},
        {"opengl", "Video Driver: OpenGL\n\nInitializing OpenGL...\nSDL_INIT_VIDEO failed: "},
    };
    for (const auto& [szList, szError] : failures)
    {
        PREFSMAN->m_sVideoRenderers = szList;
        // StartDisplay is passed and not called, as ThrowsMessage makes the call itself and
        // catches what it throws.
        EXPECT_THAT(StartDisplay, testing::ThrowsMessage<CoreException>(HasSubstr(szError)));
    }
    unsetenv("SDL_VIDEODRIVER");
}

TEST_F(GraphicsTest, AVideoFailureSaysWhereTheGameLookedAndWhyEachDriverFailed)
{
    // Copied to a string, since the setenv below may spoil what getenv's pointer leads to. An
    // empty optional means that the variable was not set, so that it can be unset again at the
    // end.
    const char* szDisplay = getenv("DISPLAY");
    const std::optional<std::string> sDisplay = szDisplay ? std::optional<std::string>(szDisplay) : std::nullopt;
    setenv("DISPLAY", ":nowhere", true);
    setenv("SDL_VIDEODRIVER", "x11,absent", true);
    PREFSMAN->m_sLastSeenVideoDriver = "OpenGL";
    PREFSMAN->m_sVideoRenderers = "opengl";
    EXPECT_THAT(StartDisplay,
                testing::ThrowsMessage<CoreException>(testing::AllOf(
                    HasSubstr("PLEASE DO NOT FILE THIS ERROR AS A BUG!"), HasSubstr("SDL_INIT_VIDEO failed: "),
                    HasSubstr("\nDISPLAY is \":nowhere\".\nSDL_VIDEODRIVER is \"x11,absent\".\n"
                              "Video drivers tried:\n"
                              "    x11: no X server lets the game in at \":nowhere\"\n"
                              "    absent: "))));
    unsetenv("SDL_VIDEODRIVER");
    if (sDisplay)
        setenv("DISPLAY", sDisplay->c_str(), true);
    else
        unsetenv("DISPLAY");
}

TEST_F(RunningGraphicsTest, TogglingTheWindowAppliesEveryOption)
{
    PREFSMAN->m_bWindowed = true;
    PREFSMAN->m_iDisplayWidth = 800;
    PREFSMAN->m_iMaxTextureResolution = 256;
    PREFSMAN->m_iTextureColorDepth = 24;
    // Flips windowed to full screen, and takes up the width and texture settings changed above in
    // the same go.
    ToggleWindowed();
    EXPECT_FALSE(DISPLAY->GetVideoModeParams().windowed);
    EXPECT_EQ(TEXTUREMAN->m_Prefs.m_iMaxTextureResolution, 256);

    ReportVideoMode(true);
    // The width is the 800 set above, while the texture depth of 24 comes out as 32.
    EXPECT_THAT(m_Root.GetLog(), HasSubstr("Fullscreen 800x480 16 color 32 texture 0Hz Vsync NoAA"));
}

TEST_F(RunningGraphicsTest, ScreenshotsTakeTheNextNumber)
{
    EXPECT_EQ(SaveScreenshot("Screenshots/", true, false), "screen00000.jpg");
    for (const char* szName : {"screen00007.jpg", "screen00012.bmp", "screen99.jpg", "screenshot.jpg"})
        m_Root.WriteFile(std::string("Screenshots/") + szName, "");
    // The highest number counts whatever the format: 12 belongs to a bmp, and 13 is next. Were
    // screen99.jpg counted, this would be 100, but its number is too short.
    EXPECT_EQ(SaveScreenshot("Screenshots/", false, false), "screen00013.bmp");
    // A number that is asked for is used as it is, even below the highest one there.
    EXPECT_EQ(SaveScreenshot("Screenshots/", true, false, 3), "screen00003.jpg");
    EXPECT_TRUE(m_Root.ReadFile("Screenshots/screen00013.bmp").starts_with("BM"));

    // A file has this name, so no folder can: the empty result tells of the failure.
    EXPECT_EQ(SaveScreenshot("Screenshots/screenshot.jpg/", true, false), "");
}

TEST_F(ScreenshotTest, ShowsTheFrameWhateverTheBufferHeldAfterItWasShown)
{
    StandInFor("ScreenBlank");
    Open("ScreenBlank");
    // Once a frame is shown, what the buffer that is read holds is up to the driver: here, magenta.
    ASSERT_TRUE(DISPLAY->BeginFrame());
    // Covers the whole 640x480 of a frame that is begun but not ended. A screenshot that took the
    // buffer as it stands would be magenta at (320, 240), the middle.
    DrawTestRect({0, 0, 640, 480}, CoreColor(1, 0, 1, 1));

    ASSERT_EQ(SaveScreenshot("Screenshots/", false, false), "screen00000.bmp");
    CStdStr sError;
    const std::unique_ptr<CoreSurface> pShot = CoreSurface_Load::LoadFile("Screenshots/screen00000.bmp", sError);
    ASSERT_TRUE(pShot) << sError;
    EXPECT_THAT(CoreSurfaceUtils::GetRGBAVAt(*pShot, 320, 240), testing::Not(IsColor(255, 0, 255)));
}
