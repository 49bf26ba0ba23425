/*
 * Checks how Sprite picks frames, crops, fades, scrolls, scales and casts its shadow, and how it
 * holds on to its texture. Most tests write a blank picture whose name gives the frame grid, load
 * it, run actor commands and compare the recorded quads. Sprite files are tested through a strip
 * of four frames. Errors go to the fixture's dialogs, which either record them or, when told to
 * abort, make the load throw.
 */
#include "actor/Sprite.h"

#include "actor/ActorFixture.h"
#include "display/CoreTextureManager.h"
#include "support/ThrowsWith.h"

using namespace testing;

namespace
{
class SpriteTest : public ActorFixture
{
protected:
    void LoadImage(const std::string& sName, int iWidth, int iHeight)
    {
        root.WriteFile(sName, MakeBlankBitmap(iWidth, iHeight));
        sprite.Load(sName.c_str());
    }

    bool LoadSpriteFile(const std::string& sKeys)
    {
        root.WriteFile("art/strip 4x1.bmp", MakeBlankBitmap(64, 16));
        root.WriteFile("art/walk.sprite", "[Sprite]\n" + sKeys);
        return sprite.Load("art/walk.sprite");
    }

    Sprite sprite;
};

TEST_F(SpriteTest, AnimatesThroughTheFramesOfAGrid)
{
    EXPECT_THAT(display.Record(sprite), IsEmpty());
    LoadImage("a 4x2.bmp", 64, 32);
    // At 0.1 seconds a frame this is state 5, which is column 1 of row 1 in a grid of 4 by 2.
    sprite.Update(0.55f);
    EXPECT_THAT(display.Record(sprite).at(0).GetBox(), IsRect(-8, -8, 8, 8));
    EXPECT_THAT(display.Record(sprite).at(0).GetTexBox(), IsRect(0.25, 0.5, 0.5, 1));

    // One round of 8 states lasts 0.8 seconds. 80.25 is 100 rounds and 0.25 seconds, so state 2.
    sprite.SetSecondsIntoAnimation(80.25f);
    EXPECT_EQ(sprite.GetState(), 2);
    // States run from 0 to 7, so 8 is reported and the last one taken. With animation off, the
    // update below must not move it on.
    sprite.RunCommands("animate,0;setstate,8");
    sprite.Update(0.35f);
    EXPECT_EQ(sprite.GetState(), 7);
    EXPECT_THAT(dialogs.shown, ElementsAre(HasSubstr("state index 8, but it has only 8 states")));

    LoadImage("_Blank.bmp", 8, 8);
    EXPECT_TRUE(sprite.GetHidden());
}

TEST_F(SpriteTest, AGridFinerThanThePictureStopsAtOnePixelAFrame)
{
    // The grid is cut down to 24 by 18, as a frame can't be smaller than a pixel.
    LoadImage("tiny 1000x127.bmp", 24, 18);
    EXPECT_EQ(sprite.GetNumStates(), 24 * 18);
    EXPECT_EQ(sprite.GetUnzoomedWidth(), 1);
    EXPECT_EQ(sprite.GetUnzoomedHeight(), 1);
}

TEST_F(SpriteTest, ASpriteFileListsTheStates)
{
    // Frame0001 has no delay and ends the list, so one state of 0.5 seconds is left. It shows the
    // last quarter of the strip, and the zoom makes its 16 pixels 32.
    LoadSpriteFile("Texture=strip\nFrame0000=3\nDelay0000=0.5\nFrame0001=1\nBaseZoomX=2");
    EXPECT_EQ(sprite.GetAnimationLengthSeconds(), 0.5f);
    EXPECT_THAT(display.Record(sprite).at(0).GetTexBox(), IsRect(0.75, 0, 1, 1));
    EXPECT_EQ(sprite.GetZoomedWidth(), 32);

    LoadSpriteFile("Texture=strip");
    // State 3 does not exist in the next file, which has two states, so loading has to go back to
    // 0. Delays that add up to nothing must not keep Update looping.
    sprite.SetState(3);
    LoadSpriteFile("Texture=strip\nFrame0000=0\nDelay0000=0\nFrame0001=1\nDelay0001=-1");
    sprite.Update(1);
    EXPECT_EQ(sprite.GetState(), 0) << "states without delays stand still";
}

TEST_F(SpriteTest, RejectsBrokenSpriteFiles)
{
    root.WriteFile("art/two1.bmp", "");
    root.WriteFile("art/two2.bmp", "");
    EXPECT_FALSE(LoadSpriteFile("Texture=gone"));
    // Until here a missing texture just made Load return false. From now on the same error throws.
    dialogs.AlwaysAnswer(Dialog::abort);
    const std::pair<const char*, const char*> CASES[] = {
        {"", "Error reading value 'Texture'"},
        {"Texture=gone", "Error reading value 'Texture'"},
        {"Texture=two", "more than one file that matches 'art/two'"},
        {"Texture=strip\nFrame0000=4", "Frame0000 is 4"},
        {"Texture=strip\nFrame0000=-1", "Frame0000 is -1"},
    };
    for (const auto& [szKeys, szMessage] : CASES)
        EXPECT_THAT([&] { LoadSpriteFile(szKeys); }, ThrowsWith(szMessage));
    EXPECT_THAT([&] { sprite.Load("gone.sprite"); }, ThrowsWith("Error opening Sprite file"));
}

TEST_F(SpriteTest, CropCutsThePictureAndScrollingMovesIt)
{
    LoadImage("a.bmp", 64, 32);
    // The crop leaves texture x from 0.5 to 1, and the stretch adds 1. Two seconds at 0.25 move y
    // by 0.5.
    sprite.RunCommands("cropleft,0.5;texcoordvelocity,0,0.25;stretchtexcoords,1,0");
    sprite.Update(2);
    EXPECT_THAT(display.Record(sprite).at(0).GetBox(), IsRect(0, -16, 32, 16));
    EXPECT_THAT(display.Record(sprite).at(0).GetTexBox(), IsRect(1.5, 0.5, 2, 1.5));
}

TEST_F(SpriteTest, ACustomRectanglePicksThePartAndAFadeItsColour)
{
    LoadImage("a.bmp", 64, 32);
    sprite.RunCommands("customtexturerect,0.25,0,0.5,2");
    EXPECT_THAT(display.Record(sprite).at(0).GetTexBox(), IsRect(0.25, 0, 0.5, 2));

    // A quarter of 32 pixels gives a strip 8 high, drawn after the solid part. Its outer edge has
    // the fade colour and its inner edge the sprite's own white.
    sprite.RunCommands("fadetop,0.25;fadecolor,1,0,0,1");
    const DrawnQuad fade = display.Record(sprite).at(1);
    EXPECT_THAT(fade.GetBox(), IsRect(-32, -16, 32, -8));
    EXPECT_EQ(fade.v[0].c.r, 255);
    EXPECT_EQ(fade.v[0].c.g, 0);
    EXPECT_EQ(fade.v[1].c.g, 255);
}

TEST_F(SpriteTest, MovieCommandsReachTheTexture)
{
    struct Movie : CoreTexture
    {
        explicit Movie(const CoreTextureID& ID) : CoreTexture(ID) { Movie::CreateFrameRects(); }
        unsigned GetTexHandle() const override { return 0; }
        MOCK_METHOD(void, Play, (), (override));
        MOCK_METHOD(void, Pause, (), (override));
        MOCK_METHOD(void, SetPosition, (float), (override));
        MOCK_METHOD(void, SetPlaybackRate, (float), (override));
    };
    const CoreTextureID ID("clip.avi");
    // The texture manager owns the mock, and pMovie just points to it.
    auto* pMovie = static_cast<Movie*>(TEXTUREMAN->RegisterTexture(ID, std::make_unique<NiceMock<Movie>>(ID)));
    sprite.Load(ID);
    // This gives back the test's own hold on the texture. The sprite still has one, so pMovie
    // stays valid.
    TEXTUREMAN->UnloadTexture(pMovie);

    // The calls must come in the order of the commands. loop reaches none of the mocked methods,
    // but it must not raise a dialog either.
    InSequence inOrder;
    EXPECT_CALL(*pMovie, Pause());
    EXPECT_CALL(*pMovie, SetPosition(2.5f));
    EXPECT_CALL(*pMovie, SetPlaybackRate(1.5f));
    EXPECT_CALL(*pMovie, Play());
    sprite.RunCommands("pause;position,2.5;rate,1.5;loop,0;play");
    EXPECT_THAT(dialogs.shown, IsEmpty());
}

TEST_F(SpriteTest, FadesShrinkToFitWhatTheCropLeaves)
{
    LoadImage("a.bmp", 100, 10);
    sprite.RunCommands("horizalign,left;fadeleft,0.2;faderight,0.2");
    EXPECT_THAT(display.Record(sprite).at(0).GetBox(), IsRect(20, -5, 80, 5));

    // 30 pixels are left for two fades of 20, so both shrink to 15 and no solid part remains. They
    // also stop at 15 / 20 of full alpha, about 192, so the slope stays the same.
    sprite.SetCropLeft(0.7f);
    const std::vector<DrawnQuad> quads = display.Record(sprite);
    ASSERT_EQ(quads.size(), 2);
    EXPECT_THAT(quads[0].GetBox(), IsRect(70, -5, 85, 5));
    EXPECT_THAT(quads[1].GetBox(), IsRect(85, -5, 100, 5));
    EXPECT_EQ(quads[0].v[0].c.a, 0);
    EXPECT_NEAR(quads[0].v[3].c.a, 192, 1);
    EXPECT_EQ(quads[1].v[2].c.a, 0);
}

TEST_F(SpriteTest, TheShadowFallsTheSameWayWhateverTheRotation)
{
    LoadImage("a.bmp", 8, 8);
    sprite.RunCommands("zoom,2;rotationz,180;shadowlength,4;glow,1,1,1,1");
    const std::vector<DrawnQuad> quads = display.Record(sprite);
    ASSERT_EQ(quads.size(), 3);
    // The picture is 16 wide after the zoom and turned by 180 degrees, so its box runs from 8 to
    // -8. The shadow adds 4 to both axes, neither turned nor zoomed.
    EXPECT_THAT(quads[0].GetBox(), IsRect(12, 12, -4, -4));
    EXPECT_EQ(quads[0].v[0].c, CoreVertexColor({0, 0, 0, 0.5f}));
    EXPECT_TRUE(quads[2].bGlow && !quads[1].bGlow);
}

TEST_F(SpriteTest, ScaleToClippedFillsTheBoxWithEveryPicture)
{
    // The box is set before there is a picture and again while a tween is waiting, and it must
    // hold after both. The picture is four times as wide as high and the box twice, so the middle
    // half shows.
    sprite.RunCommands("scaletoclipped,100,50;linear,1;x,10");
    LoadImage("wide.bmp", 256, 64);
    sprite.ScaleToClipped(100, 50);
    sprite.FinishTweening();
    EXPECT_THAT(display.Record(sprite).at(0).GetBox(), IsRect(-40, -25, 60, 25));
    EXPECT_THAT(display.Record(sprite).at(0).GetTexBox(), IsRect(0.25, 0, 0.75, 1));

    LoadImage("tall.bmp", 64, 64);
    EXPECT_THAT(display.Record(sprite).at(0).GetTexBox(), IsRect(0, 0.25, 1, 0.75));
    // Unlike the square picture before, this one is not cut straight: its top coordinate is larger
    // than its bottom one.
    LoadImage("diagonal.bmp", 128, 128);
    EXPECT_THAT(display.Record(sprite).at(0).GetTexBox(), IsRect(0.02, 0.78, 0.98, 0.22));
    // This has the size of tall.bmp, so the words in its name make the whole picture show.
    LoadImage("small (was rotated).bmp", 64, 64);
    EXPECT_THAT(display.Record(sprite).at(0).GetTexBox(), IsRect(0, 0, 1, 1));
}

TEST_F(SpriteTest, ATextureGoesWithItsLastSprite)
{
    LoadImage("a.bmp", 8, 8);
    // A copied sprite holds the texture in its own right, so unloading the first one must not
    // remove it.
    Sprite copy = sprite;
    sprite.UnloadTexture();
    EXPECT_TRUE(TEXTUREMAN->IsTextureRegistered("a.bmp"));
    copy.UnloadTexture();
    EXPECT_FALSE(TEXTUREMAN->IsTextureRegistered("a.bmp"));
}
} // namespace
