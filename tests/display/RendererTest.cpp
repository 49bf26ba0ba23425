/*
 * Draws known shapes through the OpenGL and Direct3D displays and compares the pixels read back
 * with values worked out by hand. Scene holds one set of textures and meshes; its Draw paints them
 * in 640x480 coordinates, and ExpectScene scales its probe points to the real frame size. The
 * fixtures create a GameRoot for files and log and a TestDisplay, on which DISPLAY and TEXTUREMAN
 * then work, so a Scene has to be built after the display. ImageMagick makes and measures the
 * images, and xdotool and xprop act on the window from outside.
 */
#include "app/GameLoop.h"
#include "arch/LowLevelWindow/SdlUtil.h"
#include "core/CoreException.h"
#include "core/Rect.h"
#include "display/CoreCompiledGeometry.h"
#include "display/CoreDisplay.h"
#include "display/CoreTextureManager.h"
#include "image/CoreSurfaceUtils.h"
#include "support/GameRoot.h"
#include "support/TestDisplay.h"

#include <deque>

#include <SDL_events.h>

namespace
{
constexpr CoreColor WHITE{1, 1, 1, 1}, RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1};

ModelMesh MakeTriangle(float x, float y)
{
    ModelMesh mesh;
    for (const CoreVector3& corner : {CoreVector3(x, y, 0), {x + 80, y, 0}, {x, y + 80, 0}})
        mesh.Vertices.push_back({.p = corner, .n = {0, 0, 1}});
    mesh.Triangles = {{0, 1, 2}};
    return mesh;
}

// The name goes into the shell in single quotes, so it may hold spaces; words in it, such as "2x2"
// or "mipmaps", steer how the texture is loaded.
CoreTexture* MakeTexture(const GameRoot& root, const std::string& sName, const std::string& sArguments)
{
    EXPECT_EQ(root.Run("convert " + sArguments + " '" + sName + "'").iStatus, 0);
    return TEXTUREMAN->LoadTexture(CStdStr(sName));
}

class OpenGLTest : public testing::Test
{
protected:
    explicit OpenGLTest(TestDisplay::Renderer renderer = TestDisplay::OPENGL) : m_Display(renderer) {}

    // A new device loses its textures, so they are loaded again at once, whatever SetVideoMode
    // returns.
    void ChangeMode(const VideoModeParams& mode)
    {
        DISPLAY->SetVideoMode(mode);
        TEXTUREMAN->ReloadAll();
    }

    std::string GetWindow() const { return std::to_string(GetSdlWindowHandle()); }

    // Waits for what the window manager or the X server does in its own time. The bound is far above what any load
    // holds that back by: only a fault waits so long.
    bool UpdateUntil(const std::function<bool()>& IsDone)
    {
        constexpr float TIME_LIMIT = 60;
        for (const CoreTimer start; start.SecondsSince() < TIME_LIMIT; SleepMicroseconds(5000))
            if (DISPLAY->Update(0); IsDone())
                return true;
        return false;
    }

    // Declared before the display, so it is built first and outlives it.
    GameRoot m_Root;
    TestDisplay m_Display;
};

class RendererTest : public testing::WithParamInterface<TestDisplay::Renderer>, public OpenGLTest
{
protected:
    RendererTest() : OpenGLTest(GetParam()) {}
};

class Direct3DTest : public OpenGLTest
{
protected:
    Direct3DTest() : OpenGLTest(TestDisplay::DIRECT3D) {}
};

// One of everything that the actors draw.
class Scene
{
public:
    Scene(const GameRoot& root, TestDisplay& display) : m_Root(root), m_Display(display)
    {
        m_pGeometry->Set(m_vMeshes);
    }

    void Draw()
    {
        DISPLAY->ResetState();
        DISPLAY->SetTextureWrapping(false);
        DISPLAY->SetTextureModeModulate();
        DrawTestRect({0, 0, 100, 50}, WHITE, m_pPadded);
        // Frame 2 of the sheet, counted from 0 along the rows, is yellow; tinted with half red it
        // gives 128, 255, 0.
        DrawTestRect({120, 0, 160, 40}, {0.5f, 1, 1, 1}, m_pSheet, 2);
        DrawBlends();
        DrawMask();
        DrawInPerspective();
        DrawModel();

        // A width of 8 covers y 396 to 404, so 402 is inside and 406 outside; the round caps add 4
        // beyond each end, which the probe at x 501 hits.
        const CoreSpriteVertex line[] = {{{400, 400, 0}, {}, RED, {}}, {{500, 400, 0}, {}, RED, {}}};
        DISPLAY->DrawLineStrip(line, 2, 8);
    }

    void DrawBlends()
    {
        // Backdrop for the whole row. Half of green over it leaves 32, 128, 64; adding half of
        // yellow makes red 0.25 + 0.5, which is 191.
        DrawTestRect({0, 100, 200, 140}, {0.25f, 0, 0.5f, 1});
        DrawTestRect({0, 100, 40, 140}, {0, 1, 0, 0.5f});
        DISPLAY->SetBlendMode(BLEND_ADD);
        DrawTestRect({40, 100, 80, 140}, {1, 1, 0, 0.5f});
        DISPLAY->SetBlendMode(BLEND_NORMAL);
        DISPLAY->SetTexture(0, m_pHalfClear);
        DISPLAY->SetTextureModeGlow(GLOW_WHITEN);
        // Glow takes its colour from the vertices and only the alpha from the texture: over blue
        // texels red becomes 0.5 + 0.125, about 160, and over clear ones the backdrop stays.
        DrawTestQuad({80, 100, 120, 140}, {1, 1, 0, 0.5f}, {0, 0, 1, 1});
        DISPLAY->SetTextureModeModulate();
        DrawTestRect({120, 100, 160, 140}, WHITE, m_pMovie);
    }

    void DrawMask()
    {
        DISPLAY->SetZWrite(true);
        DISPLAY->SetBlendMode(BLEND_NO_EFFECT);
        // Leaves no colour, only depth. What follows lies at the same depth and must fail the test
        // there, so the green shows just right of x 40.
        DrawTestRect({0, 200, 40, 240}, RED);
        DISPLAY->SetBlendMode(BLEND_NORMAL);
        DISPLAY->SetZWrite(false);
        DISPLAY->SetZTestMode(ZTEST_WRITE_ON_PASS);
        DrawTestRect({0, 200, 80, 220}, GREEN);
        // Without this the blue rectangle would be missing left of x 40, where the mask reaches
        // down to y 240.
        DISPLAY->ClearZBuffer();
        DrawTestRect({0, 220, 80, 240}, BLUE);
        DISPLAY->SetZTestMode(ZTEST_OFF);
    }

    // The eye is 320 in front of the screen, so at 320 behind it things shrink by half towards the vanishing point.
    void DrawInPerspective()
    {
        DISPLAY->CameraPushMatrix();
        DISPLAY->LoadMenuPerspective(90, 400, 100);
        DISPLAY->PushMatrix();
        DISPLAY->Translate(0, 0, -320);
        // Halved towards (400, 100), the rectangle lands on 440 to 520 by 120 to 200, which the
        // probes check just inside and outside its edges.
        DrawTestRect({480, 140, 640, 300}, BLUE);
        DISPLAY->PopMatrix();
        DISPLAY->CameraPopMatrix();
    }

    void DrawModel()
    {
        // Unlit, the material's green shows as it is. Below, white under a light of (1, 0.5, 0)
        // that falls straight on the triangle gives 255, 128, 0.
        DISPLAY->SetMaterial({}, {}, GREEN, {}, 1);
        DISPLAY->DrawCompiledGeometry(m_pGeometry.get(), 1, m_vMeshes);

        DISPLAY->SetLighting(true);
        DISPLAY->SetLightDirectional(0, {}, {1, 0.5f, 0, 1}, {}, {0, 0, 1});
        DISPLAY->SetMaterial({}, {}, WHITE, {}, 1);
        DISPLAY->DrawCompiledGeometry(m_pGeometry.get(), 0, m_vMeshes);
        DISPLAY->SetLightOff(0);
        DISPLAY->SetLighting(false);
    }

    void ExpectScene(int iWidth, int iHeight)
    {
        const struct
        {
            const char* szWhat;
            int x, y, r, g, b;
        } probes[] = {
            {"padded texture, left", 1, 1, 255, 0, 0},
            {"padded texture, last corner", 99, 49, 0, 0, 255},
            {"beside it", 101, 25, 0, 0, 0},
            {"third frame, tinted", 140, 20, 128, 255, 0},
            {"normal blend", 20, 120, 32, 128, 64},
            {"additive blend", 60, 120, 191, 128, 128},
            {"glow over an opaque texel", 85, 120, 160, 128, 64},
            {"glow over a clear texel", 115, 120, 64, 0, 128},
            {"null movie", 140, 120, 64, 0, 128},
            {"masked", 20, 210, 0, 0, 0},
            {"beside the mask", 60, 210, 0, 255, 0},
            {"after the mask was cleared", 20, 230, 0, 0, 255},
            {"far rectangle, top left", 441, 121, 0, 0, 255},
            {"far rectangle, bottom right", 518, 198, 0, 0, 255},
            {"before it", 438, 150, 0, 0, 0},
            {"below it", 480, 202, 0, 0, 0},
            {"lit mesh", 10, 310, 255, 128, 0},
            {"second mesh", 110, 310, 0, 255, 0},
            {"line", 450, 402, 255, 0, 0},
            {"its round end", 501, 400, 255, 0, 0},
            {"beside the line", 450, 406, 0, 0, 0},
        };

        const CoreSurface& frame = m_Display.DrawFrame([this] { Draw(); });
        ASSERT_EQ(std::pair(frame.w, frame.h), std::pair(iWidth, iHeight));
        // Probes are scaled by integer division: at 1024x768 the corner (99, 49) is read at (158,
        // 78), still inside the 160x80 picture.
        for (const auto& [szWhat, x, y, r, g, b] : probes)
            EXPECT_THAT(m_Display.GetPixel(x * iWidth / 640, y * iHeight / 480), IsColor(r, g, b)) << szWhat;
    }

private:
    // Members are initialized in this order, and MakeTexture below reads m_Root, so it has to stay
    // above the textures. The meshes and the geometry are ready when the constructor body joins
    // them.
    const GameRoot& m_Root;
    TestDisplay& m_Display;
    CoreTexture* m_pPadded = MakeTexture(m_Root, "padded.png", "-size 50x50 xc:red xc:blue +append");
    CoreTexture* m_pSheet =
        MakeTexture(m_Root, "sheet 2x2.png",
                    "-size 10x10 '(' xc:red xc:blue +append ')' '(' xc:yellow xc:cyan +append ')' -append");
    CoreTexture* m_pHalfClear = MakeTexture(m_Root, "half 16bpp mipmaps.png", "-size 8x16 xc:blue xc:none +append");
    // No such file exists, so the null driver takes it and must leave the backdrop as it is.
    CoreTexture* m_pMovie = TEXTUREMAN->LoadTexture("missing.avi");
    std::vector<ModelMesh> m_vMeshes{MakeTriangle(0, 300), MakeTriangle(100, 300)};
    std::unique_ptr<CoreCompiledGeometry> m_pGeometry = DISPLAY->CreateCompiledGeometry();
};
} // namespace

INSTANTIATE_TEST_SUITE_P(, RendererTest, testing::Values(TestDisplay::OPENGL, TestDisplay::DIRECT3D),
                         [](const auto& info) { return info.param == TestDisplay::OPENGL ? "OpenGL" : "Direct3D"; });

TEST_F(OpenGLTest, SceneGivesTheComputedPixelsInEveryMode)
{
    // The scene lives through the mode changes. ChangeMode reloads the textures, but nothing sets
    // the geometry again, so the display has to bring it over to the new device.
    Scene scene(m_Root, m_Display);
    scene.ExpectScene(640, 480);

    EXPECT_TRUE(DISPLAY->SetVideoMode({})) << "a new device";
    ChangeMode({.width = 1024, .height = 768, .bpp = 16, .vsync = true, .bSmoothLines = true});
    EXPECT_EQ(DISPLAY->GetVideoModeParams().bpp, 16);
    scene.ExpectScene(1024, 768);

    // The screen has only one mode, and the picture fills it.
    ChangeMode({.windowed = false, .bpp = 32, .bTrilinearFiltering = true, .bAnisotropicFiltering = true});
    DISPLAY->Update(0);
    // The mode keeps the size that was asked for, although the frame comes out at the screen's
    // 1280x1024.
    EXPECT_EQ(DISPLAY->GetVideoModeParams().width, 640);
    scene.ExpectScene(1280, 1024);
}

TEST_F(OpenGLTest, ScreenshotsHoldTheLastFrame)
{
    Scene scene(m_Root, m_Display);
    ChangeMode({.width = 1024, .height = 768});
    m_Display.DrawFrame([&] { scene.Draw(); });
    ASSERT_TRUE(DISPLAY->SaveScreenshot("a.bmp", SAVE_LOSSLESS));
    ASSERT_TRUE(DISPLAY->SaveScreenshot("a.jpg", SAVE_LOSSY_HIGH_QUAL));
    // The lossless file keeps the frame's size, while the JPEG is scaled down to 640x480. Pixel
    // (20, 20) lies in the red texture in both.
    EXPECT_EQ(m_Root.Run("identify -format '%wx%h %[fx:round(p{20,20}.r)] ' a.bmp a.jpg").sOutput,
              "1024x768 1 640x480 1 ");

    // a.bmp is a file by now, so nothing can be created beneath it.
    EXPECT_FALSE(DISPLAY->SaveScreenshot("a.bmp/b.bmp", SAVE_LOSSLESS));
    EXPECT_THAT(m_Root.GetLog(), testing::HasSubstr("Couldn't write a.bmp/b.bmp: "));
}

TEST_F(OpenGLTest, MipMapsAreBuiltOnlyWhenTheNameAsksForThem)
{
    // A texture without mipmaps is uploaded by a call that says so in the log.
    const auto CountPlainUploads = [this]
    {
        const std::string sLog = m_Root.GetLog();
        int iCount = 0;
        for (size_t i = sLog.find("glTexImage2D("); i != std::string::npos; i = sLog.find("glTexImage2D(", i + 1))
            ++iCount;
        return iCount;
    };
    const std::pair<const char*, int> cases[] = {
        {"button nomipmaps.png", 1}, {"button.png", 1}, {"button mipmaps.png", 0}};
    for (const auto& [szName, iPlainUploads] : cases)
    {
        // The log keeps growing, so only the difference belongs to this texture.
        const int iBefore = CountPlainUploads();
        MakeTexture(m_Root, szName, "-size 16x16 xc:red");
        EXPECT_EQ(CountPlainUploads() - iBefore, iPlainUploads) << szName;
    }
}

TEST_P(RendererTest, TextureIsUpdatedFromAnyLayout)
{
    const CoreTexture* pTexture = MakeTexture(m_Root, "black.png", "-size 16x16 xc:black -define png:color-type=6");
    // Only OpenGL widens these pixels itself; Blit would make their alpha bit a half.
    const PixelFormatDesc highColor = GetParam() == TestDisplay::OPENGL ? LAYOUT_A1R5G5B5 : LAYOUT_X1R5G5B5;
    for (const PixelFormatDesc& layout : {LAYOUT_BGR, highColor, LAYOUT_ABGR})
    {
        // Seven pixels make rows of an awkward length.
        const auto pPatch = CreateSurface(7, 8, layout);
        // Blue is derived from the layout's depth, 96 for 24 bits, so each round leaves a colour
        // of its own and a skipped update is noticed.
        for (int i = 0; i < 7 * 8; ++i)
            CoreSurfaceUtils::SetRGBAVAt(*pPatch, i % 7, i / 7, {255, 0, static_cast<uint8_t>(layout.bpp * 4), 255});
        DISPLAY->UpdateTexture(pTexture->GetTexHandle(), pPatch.get(), 8, 8, 7, 8);

        m_Display.DrawFrame([&] { DrawTestRect({0, 0, 16, 16}, WHITE, pTexture); });
        // The patch covers x 8 to 14 and y 8 to 15: this is its last pixel, and (7, 7) just misses
        // it.
        EXPECT_THAT(m_Display.GetPixel(14, 15), IsColor(255, 0, layout.bpp * 4, 7));
        EXPECT_THAT(m_Display.GetPixel(7, 7), IsColor(0, 0, 0));
    }
}

TEST_F(OpenGLTest, CenteringScalesAndThenMoves)
{
    // 640 * 0.5 + 20 = 340 and 480 * 0.5 + 10 = 250, so (339, 249) is the last red pixel. Moving
    // first would halve the offsets too and end at 330.
    DISPLAY->ChangeCentering(20, 10, 0.5f, 0.5f);
    m_Display.DrawFrame([] { DrawTestRect({0, 0, 640, 480}, RED); });
    EXPECT_THAT(m_Display.GetPixel(339, 249), IsColor(255, 0, 0));
    EXPECT_THAT(m_Display.GetPixel(340, 249), IsColor(0, 0, 0));
    EXPECT_THAT(m_Display.GetPixel(19, 100), IsColor(0, 0, 0));
}

TEST_F(OpenGLTest, WindowHasItsTitleAndIcon)
{
    m_Root.Run("convert -size 64x64 xc:red icon.gif");
    ChangeMode({.sWindowTitle = "A title", .sIconFile = "icon.gif"});
    const std::string sProperties = m_Root.Run("xprop -id " + GetWindow() + " WM_NAME _NET_WM_ICON").sOutput;
    EXPECT_THAT(sProperties, testing::AllOf(testing::HasSubstr("A title"), testing::HasSubstr("32 x 32")));
}

TEST_P(RendererTest, WindowReportsResizeFocusAndQuit)
{
    m_Root.Run("xdotool windowsize " + GetWindow() + " 800 600");
    ASSERT_TRUE(UpdateUntil([] { return DISPLAY->GetVideoModeParams().width == 800; }));
    // The driver may resize its buffers only as it swaps them.
    for (int i = 0; i < 2; ++i)
        m_Display.DrawFrame([] { DrawTestRect({0, 0, 640, 480}, RED); });
    EXPECT_THAT(m_Display.GetPixel(799, 0), IsColor(255, 0, 0));
    EXPECT_THAT(m_Display.GetPixel(0, 599), IsColor(255, 0, 0));

    // An unmapped window can't keep the focus; setting the mode has to bring it back.
    m_Root.Run("xdotool windowunmap " + GetWindow());
    EXPECT_TRUE(UpdateUntil([] { return !AppHasFocus(); }));
    ChangeMode({});
    EXPECT_TRUE(UpdateUntil(AppHasFocus));

    SDL_Event quit{.type = SDL_QUIT};
    SDL_PushEvent(&quit);
    // One update is enough here: the event is already in SDL's queue.
    DISPLAY->Update(0);
    EXPECT_THAT(m_Root.GetLog(), testing::HasSubstr("SDL_QUIT: shutting down"));
}

TEST_F(OpenGLTest, ModeChangeReleasesHeldKeys)
{
    // SDL drops events of disabled types, and the key-up has to stay in the queue to be found.
    SDL_EventState(SDL_KEYUP, SDL_ENABLE);
    // The test never releases the key, so the key-up has to come from the mode change.
    m_Root.Run("xdotool keydown Left");
    ASSERT_TRUE(UpdateUntil([] { return SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_LEFT] != 0; }));

    ChangeMode({});
    SDL_Event event;
    ASSERT_TRUE(PeepSdlEvent(event, SDL_KEYUP, SDL_KEYUP));
    EXPECT_EQ(event.key.keysym.sym, SDLK_LEFT);
}

TEST(RendererComparison, Direct3DDrawsTheSceneAsOpenGLDoes)
{
    const GameRoot root;
    const auto Shoot = [](TestDisplay& display, Scene& scene, const char* szName)
    {
        display.DrawFrame([&] { scene.Draw(); });
        EXPECT_TRUE(DISPLAY->SaveScreenshot(szName, SAVE_LOSSLESS));
    };
    {
        // Closed before the next display opens, since both would work through the global DISPLAY.
        TestDisplay display(TestDisplay::OPENGL);
        Scene scene(root, display);
        Shoot(display, scene, "opengl.bmp");
    }

    TestDisplay display(TestDisplay::DIRECT3D);
    Scene scene(root, display);
    scene.ExpectScene(640, 480);
    Shoot(display, scene, "first.bmp");

    // Nothing is reloaded: the device keeps its textures.
    EXPECT_FALSE(DISPLAY->SetVideoMode({.windowed = false, .width = 1024, .height = 768}));
    EXPECT_FALSE(DISPLAY->SetVideoMode({}));
    Shoot(display, scene, "second.bmp");

    // AE counts the pixels that differ by more than the 2% allowed, so "0" means that none does.
    for (const std::string sName : {"first.bmp", "second.bmp"})
        EXPECT_EQ(root.Run("compare -metric AE -fuzz 2% opengl.bmp " + sName + " null:").sOutput, "0") << sName;
}

TEST_F(Direct3DTest, MoreTexturesThanPaletteSlotsKeepTheirColours)
{
    struct PalettedTexture : CoreTexture
    {
        explicit PalettedTexture(CoreSurfaceColor color) : CoreTexture("paletted")
        {
            const auto pImage = CreateSurface(1, 1, LAYOUT_PALETTIZED);
            pImage->fmt.palette->colors[0] = color;
            uHandle = DISPLAY->CreateTexture(FMT_PAL, pImage.get(), false);
            m_iImageWidth = m_iImageHeight = m_iTextureWidth = m_iTextureHeight = 1;
            CreateFrameRects();
        }
        unsigned GetTexHandle() const override { return uHandle; }
        unsigned uHandle;
    };

    constexpr int COUNT = 300;
    // A deque builds its elements in place and doesn't move them when it grows at the end, so the
    // textures need not be movable.
    std::deque<PalettedTexture> textures;
    // Beyond 255 the cast wraps and green counts on: texture 299 is (43, 1, 9), so no two share a
    // colour.
    for (int i = 0; i < COUNT; ++i)
        textures.emplace_back(CoreSurfaceColor{static_cast<uint8_t>(i), static_cast<uint8_t>(i / 256), 9, 255});

    // Backwards, the second round begins with textures that hold a slot and goes on to those that lost theirs.
    for (const char* szRound : {"forwards", "backwards", "after a reset"})
    {
        const bool bBackwards = szRound[0] == 'b';
        m_Display.DrawFrame(
            [&]
            {
                for (int n = 0; n < COUNT; ++n)
                {
                    const float fLeft = bBackwards ? COUNT - 1 - n : n;
                    DrawTestRect({fLeft, 0, fLeft + 1, 1}, WHITE, &textures[fLeft]);
                }
            });
        for (int i = 0; i < COUNT; ++i)
            ASSERT_THAT(m_Display.GetPixel(i, 0), IsColor(i % 256, i / 256, 9, 0)) << szRound;
        // These textures have no file to reload from, so the display itself must keep their
        // palettes through the reset.
        if (bBackwards)
            ChangeMode({});
    }
}

TEST_F(Direct3DTest, OddColourDepthWorksOnlyInAWindow)
{
    ChangeMode({.bpp = 24});
    // Shows that the window was accepted, and not given up for the full screen.
    EXPECT_TRUE(DISPLAY->GetVideoModeParams().windowed);
    EXPECT_THROW(DISPLAY->SetVideoMode({.windowed = false, .bpp = 24}), CoreException);
}
