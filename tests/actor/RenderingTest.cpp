/*
 * Draws sprites and text through the OpenGL renderer and reads pixels back, to check what the
 * combined effects look like on screen. Show draws the blue backdrop and then the actor in one
 * frame, and Measure uses it to find the box that the actor covers. Blue is free of red, so red in
 * a pixel comes from the actor.
 */
#include "actor/BitmapText.h"
#include "actor/Quad.h"
#include "support/GameRoot.h"
#include "support/RecordingDisplay.h"
#include "support/TestDisplay.h"
#include "support/TestTheme.h"

using namespace testing;

namespace
{
// Actors through the real renderer, over a blue backdrop.
class RenderingTest : public Test
{
protected:
    RenderingTest()
    {
        FONT = &fonts;
        backdrop.RunCommands("stretchto,0,0,640,480;diffuse,#0000ff");
    }
    // The global must not outlive fonts, which is destroyed after this body has run.
    ~RenderingTest() override { FONT = nullptr; }

    void Show(Actor& actor)
    {
        display.DrawFrame(
            [&]
            {
                backdrop.Draw();
                actor.Draw();
            });
    }

    // The box around everything that has red in it.
    RectI Measure(Actor& actor)
    {
        Show(actor);
        // The box starts inside out, so the first red pixel sets all four sides. Right and bottom
        // lie one past the last pixel. The search covers 100 by 100 pixels, so the actor has to be
        // placed in that corner.
        RectI box(640, 480, 0, 0);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (display.GetPixel(x, y).r > 127)
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), y + 1};
        return box;
    }

    GameRoot root;
    TestTheme theme{root};
    TestDisplay display{TestDisplay::OPENGL};
    FontManager fonts;
    Quad backdrop;
};

TEST_F(RenderingTest, ASpriteIsCroppedFadedTurnedAndCastsAShadow)
{
    root.WriteFile("a.bmp", MakeBlankBitmap(128, 64));
    Sprite sprite;
    sprite.Load("a.bmp");
    sprite.RunCommands("x,200;y,200;rotationz,90;cropleft,0.25;faderight,0.5;shadowlength,8;diffuse,#ff0000");
    Show(sprite);

    // Its left edge now points up.
    EXPECT_THAT(display.GetPixel(200, 160), IsColor(0, 0, 255));
    // 20 pixels above the centre is right of the crop and left of the fade, so the colour is full.
    EXPECT_THAT(display.GetPixel(200, 180), IsColor(255, 0, 0));
    // Halfway through the fade, red and backdrop mix about evenly. The shadow starts at x = 176
    // and doesn't reach this pixel.
    EXPECT_THAT(display.GetPixel(170, 232), IsColor(126, 0, 129, 4));
    // The turned sprite ends at x = 232, so this is the shadow alone: half transparent black over
    // blue.
    EXPECT_THAT(display.GetPixel(236, 190), IsColor(0, 0, 127));
}

TEST_F(RenderingTest, SharperPicturesFillTheSameBoxesAsTheirPlainTwins)
{
    // Both pictures count as 32 by 16 with two frames of 16 by 16. The second has twice the pixels
    // and gives its plain size in its name.
    root.WriteFile("plain 2x1.bmp", MakeBlankBitmap(32, 16));
    root.WriteFile("sharp 2x1 (res 32x16).bmp", MakeBlankBitmap(64, 32));
    for (const char* szPath : {"plain 2x1.bmp", "sharp 2x1 (res 32x16).bmp"})
    {
        Sprite sprite;
        sprite.Load(szPath);
        sprite.SetXY(50, 50);
        EXPECT_EQ(Measure(sprite), RectI(42, 42, 58, 58)) << szPath;

        BitmapText text;
        text.LoadFromTextureAndChars(szPath, "ab");
        text.SetText("ab\nb");
        text.SetXY(50, 50);
        EXPECT_EQ(Measure(text), RectI(33, 34, 66, 66)) << szPath;
    }
}
} // namespace
