/*
 * Checks how BitmapText breaks, crops, aligns, colours and draws its text. The fixture builds a
 * font from a blank picture whose characters all have one known width, so expected lines and boxes
 * can be worked out by hand. Layout is read through GetLines and the width getters, while drawing
 * is read from the quads that display.Record returns, in the order they are drawn.
 */
#include "actor/BitmapText.h"

#include "actor/ActorFixture.h"
#include "actor/Sprite.h"

#ifdef __SANITIZE_ADDRESS__
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

using namespace testing;

namespace
{
// Every character is 10 wide; lines are 20 high and 24 apart.
class BitmapTextTest : public ActorFixture
{
protected:
    BitmapTextTest()
    {
        root.WriteFile("Themes/default/Fonts/Common default.ini", "[main]\nmap default=0");
        root.WriteFile("Themes/default/Fonts/Common default.bmp", MakeBlankBitmap(8, 8));
        root.WriteFile("Fonts/mono 16x8.bmp", MakeBlankBitmap(160, 192));
        root.WriteFile("Fonts/mono.ini", "[main]\nAdvanceExtraPixels=0\nTop=0\nBaseline=20");
        text.LoadFromFont("Fonts/mono.ini");
        // Without a shadow a character gives one quad, so the indexes into the recorded quads are
        // character indexes.
        text.SetShadowLength(0);
    }

    BitmapText text;
};

TEST_F(BitmapTextTest, WrapsAtWords)
{
    text.SetText("aaaa bbbb  cccc\n\nunbreakableword");
    EXPECT_THAT(text.GetLines(), ElementsAre(u"aaaa bbbb  cccc", u"", u"unbreakableword"));
    // "aaaa bbbb" is 9 * 10 = 90 wide and just fits. The spaces at the break are dropped, and so
    // is the blank line, while a word that is too long stays whole.
    text.RunCommands("wrapwidthpixels,90");
    EXPECT_THAT(text.GetLines(), ElementsAre(u"aaaa bbbb", u"cccc", u"unbreakableword"));
    // Four characters take 40 of the 45 pixels and a fifth would need 50.
    text.CropToWidth(45);
    EXPECT_THAT(text.GetLines(), ElementsAre(u"aaaa", u"cccc", u"unbr"));
}

TEST_F(BitmapTextTest, ALongTextIsWrappedAndCroppedAtOnce)
{
    root.WriteFile("Fonts/flat 16x8.bmp", MakeBlankBitmap(160, 192));
    // Taking 10 off a width of 10 leaves characters without width, so all 50000 words fit on one
    // line. Only the last space is lost, which gives the 2 * 50000 - 1.
    root.WriteFile("Fonts/flat.ini", "[main]\nAddToAllWidths=-10\nAdvanceExtraPixels=0");
    text.LoadFromFont("Fonts/flat.ini");
    CStdStr sWords;
    for (int i = 0; i < 50000; ++i)
        sWords += "a ";
    text.SetText(sWords, "", 90);
    ASSERT_THAT(text.GetLines(), SizeIs(1));
    EXPECT_EQ(text.GetLines().front().size(), 2 * 50000 - 1);

    BitmapText unwrapped;
    unwrapped.LoadFromFont("Fonts/mono.ini");
    unwrapped.SetText(sWords);
    unwrapped.CropToWidth(45);
    EXPECT_THAT(unwrapped.GetLines(), ElementsAre(u"a a "));
}

TEST_F(BitmapTextTest, AlignsEachLineByItsOwnWidth)
{
    // The longer text comes first so that line widths left over from it would show up in the boxes
    // below.
    text.SetText("a much longer first text");
    text.SetText("a\nbcd\ne");
    // Three lines are 2 * 24 + 20 = 68 high, so the centred text starts at -34 and its second line
    // at -10. "a" is 10 wide and starts at -5, "bcd" is 30 wide and starts at -15.
    EXPECT_THAT(display.Record(text).at(0).GetBox(), IsRect(-5, -34, 5, -10));
    EXPECT_THAT(display.Record(text).at(1).GetBox(), IsRect(-15, -10, -5, 14));
    text.RunCommands("horizalign,right;vertalign,bottom");
    // Quad 4 is the "e", after "a" and "bcd". Aligned to the bottom, the text starts at -68 and
    // its third line at -68 + 48 = -20.
    EXPECT_THAT(display.Record(text).at(4).GetBox(), IsRect(-10, -20, 0, 4));
}

TEST_F(BitmapTextTest, MaxWidthOnlySqueezes)
{
    text.RunCommands("maxwidth,20");
    text.SetText("abcd");
    EXPECT_EQ(text.GetZoomedWidth(), 20);
    text.SetText("a");
    EXPECT_EQ(text.GetZoomedWidth(), 10);
}

TEST_F(BitmapTextTest, TheAlternateIsUsedOnlyWhenItHelps)
{
    // The font has no kana. The alternate replaces the text when the font lacks the text's
    // characters but has the alternate's; an empty alternate is not taken.
    for (const auto& [szText, szAlternate, szShown] :
         {std::tuple{"か", "ka", "ka"}, {"a", "b", "a"}, {"か", "き", "か"}, {"き", "", "き"}})
    {
        text.SetText(szText, szAlternate);
        EXPECT_EQ(text.GetText(), szShown);
    }
}

TEST_F(BitmapTextTest, CropsAndFadesByCharacter)
{
    text.SetText("0123456789");
    // Characters 5 to 9 are left, and their alphas match the fades at their centres. Character 5
    // has its centre at 0.55, a quarter of the way from 0.5 to 0.7, so 63; character 9 is halfway
    // through the right fade, so 127.
    text.RunCommands("cropleft,0.5;fadeleft,0.2;faderight,0.1");
    std::vector<float> afAlphas;
    for (const DrawnQuad& quad : display.Record(text))
        afAlphas.push_back(quad.v[0].c.a);
    EXPECT_THAT(afAlphas, Pointwise(FloatNear(1), {63, 191, 255, 255, 127}));

    text.RunCommands("cropleft,0.6;cropright,0.4");
    EXPECT_THAT(display.Record(text), IsEmpty());
}

TEST_F(BitmapTextTest, InvisibleTextStillGlows)
{
    text.SetText("a");
    // The three quads are shadow, character and glow. With a diffuse alpha of 0 the first two are
    // left out.
    text.RunCommands("shadowlength,2;glow,1,1,1,1");
    EXPECT_THAT(display.Record(text), SizeIs(3));
    text.SetDiffuseAlpha(0);
    EXPECT_THAT(display.Record(text), ElementsAre(Field(&DrawnQuad::bGlow, true)));
}

TEST_F(BitmapTextTest, RainbowTextRunsThroughTheThemesColours)
{
    // The blue byte of each colour is its own number, so the next character's colour can be
    // computed: 3 is followed by 4, and 7 by 7 % 7 + 1 = 1.
    for (int i = 1; i <= 7; ++i)
        theme.SetMetric("BitmapText", "RainbowColor" + std::to_string(i), "#00000" + std::to_string(i));
    text.SetText("12345678");
    text.SetRainbow(true);
    const std::vector<DrawnQuad> quads = display.Record(text);
    for (size_t i = 1; i < quads.size(); ++i)
        EXPECT_EQ(quads[i].v[3].c.b, quads[i - 1].v[0].c.b % 7 + 1);
}

TEST_F(BitmapTextTest, FollowsAReloadOfItsFont)
{
    text.SetText("ab");
    // The copy is made before the reload and must follow it as well: two characters of 10 + 5
    // pixels are 30 wide.
    BitmapText copy = text;
    root.WriteFile("Fonts/mono.ini", "[main]\nAdvanceExtraPixels=5");
    FONT->ReloadFonts();
    EXPECT_EQ(display.Record(copy).at(0).pTexture->GetID().filename, "Fonts/mono 16x8.bmp");
    EXPECT_EQ(copy.GetUnzoomedWidth(), 30);
}

#ifdef __SANITIZE_ADDRESS__
TEST_F(BitmapTextTest, AFrameOfSpritesAndUnchangedTextAllocatesNothing)
{
    const CStdStr sText = "more than a string can hold in itself";
    text.SetText(sText);
    Sprite sprite;
    sprite.Load("Fonts/mono 16x8.bmp");
    // A first frame lets both actors get the memory they need and starts a tween of 5 seconds,
    // which is still running in the frame that is counted.
    for (Actor* pActor : std::initializer_list<Actor*>{&text, &sprite})
    {
        pActor->RunCommands("queuecommand,glowshift;fadeleft,0.2;shadowlength,2;linear,5;x,100");
        pActor->Update(1);
        pActor->Draw();
    }

    // The hook has to be a plain function pointer, so its lambda can't capture anything; a static
    // needs no capture.
    static int s_iAllocations;
    __sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t) { ++s_iAllocations; },
                                              [](const volatile void*) {});
    text.SetText(sText);
    for (Actor* pActor : std::initializer_list<Actor*>{&text, &sprite})
    {
        pActor->Update(1);
        pActor->Draw();
    }
    EXPECT_EQ(s_iAllocations, 0);
}
#endif
} // namespace
