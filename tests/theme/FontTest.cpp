/*
 * Checks how a font is put together from an ini file and the bitmaps beside it. A test writes
 * blank pages whose names carry their grid, then calls Load with the definition, and looks glyphs
 * up in the one Font of the fixture. Locate turns a glyph into its page and frame, so the
 * expectations can be read against the ini lines. Further tests cover the names of font files and
 * the sharing of fonts through FONT.
 */
#include "theme/Font.h"

#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "support/GameRoot.h"
#include "support/RecordingDisplay.h"
#include "support/TestGame.h"
#include "support/ThrowsWith.h"
#include "theme/FontFiles.h"

using namespace testing;

namespace
{
class FontTest : public Test
{
protected:
    FontTest()
    {
        // The font for characters that X doesn't map: they end up at frame 0 of this page.
        root.WriteFile(DIR + "Common default.ini", "[main]\nmap default=0");
        WritePage("Common default.bmp", 8, 8);
    }

    void WritePage(const std::string& sName, int iWidth, int iHeight)
    {
        root.WriteFile(DIR + sName, MakeBlankBitmap(iWidth, iHeight));
    }

    void Load(const std::string& sIni)
    {
        root.WriteFile(DIR + "X.ini", sIni);
        font.Load(DIR + "X.ini");
    }

    // "page:frame"
    std::string Locate(char16_t c) const
    {
        // The frame number is the glyph's distance from the first glyph of its page, which works
        // because GetGlyph gives a reference into that page's own array.
        const glyph& g = font.GetGlyph(c);
        return g.m_pPage->m_sTexturePath.substr(DIR.size()) + ":" + std::to_string(&g - g.m_pPage->glyphs.data());
    }

    const std::string DIR = "Themes/default/Fonts/";
    GameRoot root;
    TestGame game{root};
    RecordingDisplay display;
    Font font;
};

TEST(FontFilesTest, NamesFontsAndPages)
{
    // Folder, page name, hints, grid and extensions are dropped, and the rest is in lower case.
    EXPECT_EQ(GetFontName("a/Common normal [alt] (32bpp) 16x16 (res 256x256).png"), "common normal");
    EXPECT_EQ(GetFontName("Big.png.redir"), "big");
    // Brackets in the folder don't count. Below, a single letter in brackets gives "main", just as
    // no brackets do.
    EXPECT_EQ(GetFontPageName("Themes/[new]/X [alt] 8x8.png"), "alt");
    EXPECT_EQ(GetFontPageName("X [a] 8x8.png"), "main");
    EXPECT_EQ(GetFontPageName("X 8x8.png"), "main");
}

TEST_F(FontTest, MapsCharactersOnSeveralPages)
{
    WritePage("X [alt] 4x4.bmp", 32, 32);
    WritePage("X [main] 16x8.bmp", 256, 128);
    Load("[alt]\nmap q=1\nMAP U+0062=2\nmap hka=3\nmap dance up=4\nmap up=5\nmap golf up=6\nmap nonsense=7\n"
         "Line 2=äö\nRange iso-8859-2 #A1-A3=12\n[main]\nRange ascii #61-61=9\nRange cp1252 #20-22=0");

    // U+00A0 has no line of its own; it shares the frame of the space, 0x20.
    const std::pair<char16_t, const char*> EXPECTED[] = {
        {u'Q', "X [alt] 4x4.bmp:1"},      {u'b', "X [alt] 4x4.bmp:2"},        {u'か', "X [alt] 4x4.bmp:3"},
        {u'\uE000', "X [alt] 4x4.bmp:4"}, {u'ö', "X [alt] 4x4.bmp:9"},        {u'Ł', "X [alt] 4x4.bmp:14"},
        {u'a', "X [main] 16x8.bmp:9"},    {u'\u00A0', "X [main] 16x8.bmp:0"}, {u'q', "Common default.bmp:0"},
    };
    for (const auto& [c, szWhere] : EXPECTED)
        EXPECT_EQ(Locate(c), szWhere);
    // The spacing is that of the main page, 128 / 8 = 16, not the 32 / 4 = 8 of the other.
    EXPECT_EQ(font.GetLineSpacing(), 16);
    EXPECT_TRUE(font.IsCompleteForString(u"ab\nQ"));
    EXPECT_FALSE(font.IsCompleteForString(u"abq"));
    EXPECT_THAT(root.GetWarnings(), AllOf(HasSubstr("unknown game type 'GOLF'"), HasSubstr("value 'MAP NONSENSE'")));

    // Nothing is loaded again, so the lookup itself has to heed the current game. The line for
    // dance no longer applies, and the general "map up" gives frame 5.
    GAMESTATE->m_pCurGame = GameManager::GetGameFromIndex(1);
    EXPECT_EQ(Locate(u'\uE000'), "X [alt] 4x4.bmp:5");
}

TEST_F(FontTest, OwnPagesOverrideImportsAndAnUnmappedPageGoesByItsSize)
{
    WritePage("Base 16x16.bmp", 64, 64);
    root.WriteFile(DIR + "Base.ini", "");
    WritePage("X 5x3.bmp", 40, 24);
    Load("[main]\nimport=Base\nCapitalsOnly=1");
    // Base has a colon as well, but the page of the font itself goes first.
    EXPECT_EQ(Locate(u':'), "X 5x3.bmp:13");
    EXPECT_EQ(Locate(u'ž'), "Base 16x16.bmp:158");
    // With CapitalsOnly, a small letter shows the capital's glyph: 65 is the code of A, while a
    // would be 97.
    EXPECT_EQ(Locate(u'a'), "Base 16x16.bmp:65");
}

TEST_F(FontTest, MeasuresGlyphsInSourcePixels)
{
    // The hint halves the bitmap of 64x32, so each of the two frames measures 16x16 source pixels.
    WritePage("X 2x1 (res 32x16).bmp", 64, 32);
    Load("[Char Widths]\nLine 0=ab\n0=6\nAddToAllWidths=1\nDefaultWidth=15\nLineSpacing=12");

    const glyph& narrow = font.GetGlyph('a');
    EXPECT_EQ(narrow.m_iHadvance, 8);
    EXPECT_EQ(narrow.m_fWidth, 8 + 2 + 1);
    EXPECT_EQ(narrow.m_fHshift, -2);
    // The middle 8 of the frame's 16 pixels are 4 to 12. Two more on the left and one on the right
    // make 2 to 13, out of 32 for the page.
    EXPECT_EQ(narrow.m_TexRect, RectF(2 / 32.f, 0, 13 / 32.f, 1));
    EXPECT_EQ(font.GetGlyph('b').m_TexRect, RectF(0.5f, 0, 1, 1)) << "no room for extra pixels";
    // Each advance is two more than the width in the ini: 6 gives 8, and the default 15 gives 17.
    EXPECT_EQ(font.GetLineWidthInSourcePixels(u"ab"), 8 + 17);
    EXPECT_EQ(font.GetHeight(), 12);
    EXPECT_EQ(narrow.m_pPage->m_fVshift, -14);
}

TEST_F(FontTest, AbsurdMeasuresDoNotOverflow)
{
    WritePage("X 2x1.bmp", 16, 8);
    // Baseline minus Top is 2147483649 here, which no 32-bit int holds, and several advances of
    // this size can't be summed in one either.
    Load("[main]\nLine 0=ab\nScaleAllWidthsBy=1e30\nAdvanceExtraPixels=2147483647\nBaseline=1\nTop=-2147483648");
    EXPECT_GT(font.GetLineWidthInSourcePixels(u"abab"), 0);
    EXPECT_GT(font.GetHeight(), 0);
}

TEST_F(FontTest, RejectsBrokenDefinitions)
{
    // Nine frames, numbered 0 to 8, in rows of three. So frame 9, row 3 and a fourth character in
    // a row are each the first value out of range. The far larger numbers must not wrap round into
    // a valid one.
    WritePage("X 3x3.bmp", 24, 24);
    const std::pair<std::string, const char*> CASES[] = {
        {"map a=9", "maps U+0041 ('A') to frame 9, but the font only has 9 frames"},
        {"map a=-1", "to frame -1"},
        {"Range ascii #41-42=-1", "to frame -1"},
        {"Range ascii #41-42=99999999999", "only has 9 frames"},
        {"Range unicode=0", "Can't map all of Unicode to one font page."},
        {"Range unicode #0-FFFFFFFFF=0", "glyphs to one font page"},
        {"Range ascii #41-FF=0", "Map overflow"},
        {"Range ascii #42-41=0", "65 < 66."},
        {"Range cp1253=0", "Unknown mapping"},
        {"Range ?=0", "parse error"},
        {"Line 3=a", "only 3 characters high"},
        {"Line 0=abcd", "assigns 4 characters to row 0"},
        {"Line x=a", "invalid line"},
        {"import=X", "Font import recursion detected"},
    };
    for (const auto& [sLine, szMessage] : CASES)
        EXPECT_THAT([&] { Load("[main]\n" + sLine); }, ThrowsWith(szMessage)) << sLine;
}

TEST_F(FontTest, TheManagerSharesFontsByPathAndCharacters)
{
    WritePage("X 2x1.bmp", 16, 8);
    Font* pFont = FONT->LoadFont(DIR + "X 2x1.bmp", "ab");
    EXPECT_EQ(FONT->LoadFont(DIR + "X 2x1.bmp", "ab"), pFont);
    EXPECT_NE(FONT->LoadFont(DIR + "X 2x1.bmp", "cd"), pFont);
    // Two loads gave this pointer, so it takes two unloads to let the font go. It must still work
    // after the first, and a third is an error.
    FONT->UnloadFont(pFont);
    EXPECT_TRUE(pFont->IsCompleteForString(u"ba"));
    FONT->UnloadFont(pFont);
    EXPECT_THAT([&] { FONT->UnloadFont(pFont); }, ThrowsWith("Unloaded an unknown font"));
}
} // namespace
