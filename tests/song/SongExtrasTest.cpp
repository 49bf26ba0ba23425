// The small files around the songs: title rules, lyrics, characters and cached banners.

#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay_Null.h"
#include "display/CoreTexture.h"
#include "display/CoreTextureManager.h"
#include "file/IniFile.h"
#include "image/CoreSurface.h"
#include "image/CoreSurfaceUtils.h"
#include "song/BannerCache.h"
#include "song/Character.h"
#include "song/LyricsLoader.h"
#include "song/Song.h"
#include "song/TitleSubst.h"
#include "support/LibraryFixture.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace
{
// Writes small files into a temporary game folder, loads each through the class that reads it and
// checks the values that come out. Title rules, lyrics and characters each have a single test
// whose input mixes valid entries with ones to be ignored. The banner tests share a fixture that
// writes a picture, has it cached by a new BannerCache and then reads the index and the cache file
// back from disk. What they compare is thus the stored result, not what an object still holds in
// memory.
TEST(TitleSubstTest, AppliesTheClosedRulesOfItsSectionInOrder)
{
    const GameRoot root;
    // The second rule matches XA, which only the first one produces, so both apply only if rules
    // run in file order on the changed title. The rule under [courses] and the last one, which
    // lacks its closing asterisk, must leave no trace.
    root.WriteFile("Data/Translation.dat", "\xEF\xBB\xBF[Songs]\n# a comment: ignored\n"
                                           "TitleFrom: abc\nTitleTo: X&#65;\n*\n"
                                           "titlefrom:XA\nArtistFrom:me|you\nDontTransliterate\nArtistTo:We\n*\n"
                                           "TitleFrom:gone\nTitleTo:-erase-\nSubtitleTransTo:sub\nTitleTo :x\n"
                                           "[courses]\nTitleTo:Course\n*\n[songs]\nTitleTo:Unfinished\n");
    const TitleSubst subst("songs");
    const auto apply = [&](const char* szTitle, const char* szArtist)
    {
        TitleFields f{szTitle, "", szArtist, "", "", ""};
        subst.Subst(f);
        return f.Title + "/" + f.TitleTranslit + "/" + f.SubtitleTranslit + "/" + f.Artist + "/" + f.ArtistTranslit;
    };
    // Matching ignores case, and the replaced title ABC is kept as the transliteration. The artist
    // becomes We with an empty transliteration, because that rule says DontTransliterate.
    EXPECT_EQ(apply("ABC", "you"), "XA/ABC//We/");
    // A pattern has to match the whole field: "your" is not matched by me|you, nor "abcd" by abc
    // below.
    EXPECT_EQ(apply("abc", "your"), "XA/abc//your/");
    EXPECT_EQ(apply("abcd", "me"), "abcd///me/");
    EXPECT_EQ(apply("gone", ""), "/gone/sub//");
    EXPECT_THAT(root.GetWarnings(), HasSubstr("Unknown TitleSubst tag: \"TitleTo \""));
}

TEST(LyricsTest, ReadsTimesColorsAndLineBreaks)
{
    const GameRoot root;
    const TestTheme theme(root, "[ScreenGameplay]\nLyricsDefaultColor=0,1,0,1");
    // The first lyric stands before any color tag and so takes the theme's default color. "red" is
    // not a usable color, so the lines after it keep the one set before.
    root.WriteFile("a.lrc", "\xEF\xBB\xBF[1:02:03]Hello|World\r\n// [00:01]hidden\n[Colour]0x800040\n[color]red\n"
                            "  [00:05.5]  first  \nnoise\n[5.5]second");
    Song song;
    ASSERT_TRUE(LyricsLoader::LoadFromLRCFile("a.lrc", song));
    EXPECT_FALSE(LyricsLoader::LoadFromLRCFile("missing.lrc", song));

    using testing::FieldsAre;
    // 0x800040 holds the bytes 128, 0 and 64, and the expected parts are these divided by 256:
    // 0.5, 0 and 0.25.
    const CoreColor tagged(0.5f, 0, 0.25f, 1);
    // Segments come out by time, not by place in the file, and the two at 5.5 keep their file
    // order. [1:02:03] is 3600 + 120 + 3 = 3723 seconds. Spaces before a text are dropped, those
    // after it stay.
    EXPECT_THAT(song.m_LyricSegments,
                testing::ElementsAre(FieldsAre(5.5f, "first  ", tagged), FieldsAre(5.5f, "second", tagged),
                                     FieldsAre(3723, "Hello\nWorld", CoreColor(0, 1, 0, 1))));
}

TEST(CharacterTest, FindsItsFilesInOrderOfPreference)
{
    const GameRoot root;
    Character character;
    EXPECT_FALSE(character.Load("Characters/Foo"));

    root.WriteFile("Characters/Foo/character.ini", "[Character]\nLevel2Attack3=drunk\n");
    // icon.jpg and head1.jpg would come first by name, yet the PNG files are expected below, so
    // the order of names does not decide.
    for (const char* szFile : {"icon.jpg", "icon.png", "card.bmp", "selectmusicicon.gif", "head1.jpg", "head2.png",
                               "2DIdle/BGAnimation.ini", "Rest/sway.txt", "Rest/old/x.txt"})
        root.WriteFile(std::string("Characters/Foo/") + szFile, "");
    // The target is relative to the folder of the redir file, so Dance leads to Rest/sway.txt. The
    // one in WarmUp names a file that does not exist, which gives an empty path.
    root.WriteFile("Characters/Foo/Dance/a.redir", "../Rest/sway.txt");
    root.WriteFile("Characters/Foo/WarmUp/a.redir", "missing.txt");

    ASSERT_TRUE(character.Load("Characters/Foo"));
    EXPECT_EQ(character.m_sName, "Foo");
    // Levels and attacks count from 1 in the file and from 0 in the array, so Level2Attack3 is
    // found at [1][2].
    EXPECT_EQ(character.m_sAttacks[1][2], "drunk");
    EXPECT_TRUE(character.Has2DAnimations());
    EXPECT_EQ(character.GetIconPath(), "Characters/Foo/icon.png");
    EXPECT_EQ(character.GetSongSelectIconPath(), "Characters/Foo/selectmusicicon.gif");
    EXPECT_EQ(character.GetStageIconPath(), "Characters/Foo/card.bmp");
    EXPECT_EQ(character.GetHeadPath(), "Characters/Foo/head2.png");
    EXPECT_EQ(character.GetRestAnimationPath(), "Characters/Foo/Rest/sway.txt");
    EXPECT_EQ(character.GetDanceAnimationPath(), "Characters/Foo/Rest/sway.txt");
    EXPECT_EQ(character.GetWarmUpAnimationPath(), "");
    EXPECT_EQ(character.GetModelPath(), "");
}

// Each test gets its own game folder through the root member, so no cache file or index passes
// from one test to the next. All tests use the one picture b.bmp.
class BannerCacheTest : public testing::Test
{
protected:
    static CStdStr GetCachePath() { return FormatString("Cache/Banners/%u", GetStringHash("b.bmp")); }

    // The index entry's size and rotation, then the cache file's size and depth.
    static std::string DescribeCached()
    {
        // Both the index entry and a readable image are needed, otherwise the answer is "nothing".
        // "300x80 0 128x32x16" means a banner of 300x80, not rotated, stored as 128x32 pixels at
        // 16 bits.
        IniFile index;
        index.ReadFile("Cache/banners.cache");
        const IniFile::KeyMap* pKeys = index.GetSection("b.bmp");
        const auto pImage = CoreSurfaceUtils::LoadSurface(GetCachePath());
        if (!pKeys || !pImage)
            return "nothing";
        return pKeys->at("Width") + "x" + pKeys->at("Height") + " " + pKeys->at("Rotated") +
               FormatString(" %ix%ix%i", pImage->w, pImage->h, pImage->fmt.BitsPerPixel);
    }

    std::string Cache(int iWidth, int iHeight) const
    {
        root.WriteFile("b.bmp", MakePicture(iWidth, iHeight));
        // A new object for each call knows of earlier banners only through the index on disk.
        BannerCache().CacheBannerIfNeeded("b.bmp");
        return DescribeCached();
    }

    GameRoot root;
};

TEST_F(BannerCacheTest, ReducesABannerWheneverItsFileChanges)
{
    PREFSMAN->m_iBannerCache = BANNER_CACHE_FULL;
    EXPECT_EQ(Cache(300, 80), "nothing");
    PREFSMAN->m_iBannerCache = BANNER_CACHE_REDUCED;
    // The same picture left nothing behind in the full mode, so this entry comes from the reduced
    // mode alone. The stored sides here and below are powers of two, while the index keeps the
    // size at which the banner is laid out.
    EXPECT_EQ(Cache(300, 80), "300x80 0 128x32x16");
    EXPECT_EQ(Cache(20, 10), "20x10 0 32x16x16");
    // A square banner is a rotated one: the index notes 256x64 and the rotation mark 1, and the
    // stored image is reduced from that shape.
    EXPECT_EQ(Cache(256, 256), "256x64 1 128x32x16");
    PREFSMAN->m_bPalettedBannerCache = true;
    EXPECT_EQ(Cache(384, 1), "384x1 0 256x1x8");
}

TEST_F(BannerCacheTest, TheSmallTextureIsLaidOutAtTheBannersSizeAndNeedsNoImageFile)
{
    Cache(256, 256);
    // From here on the picture holds no image data, so the texture can only be made from the cache
    // file.
    root.WriteFile("b.bmp", "");
    BannerCache cache;
    cache.LoadBanner("b.bmp");
    {
        CoreDisplay_Null display;
        CoreTextureManager textures;
        DISPLAY = &display;
        TEXTUREMAN = &textures;

        const CoreTextureID ID = cache.LoadCachedBanner("b.bmp");
        EXPECT_EQ(cache.LoadCachedBanner("b.bmp"), ID);
        EXPECT_THAT(ID.filename, testing::EndsWith("(was rotated)"));
        CoreTexture* pTexture = textures.LoadTexture(ID);
        // The source size is the one the banner is laid out at, the image size that of the reduced
        // pixels, so drawing code can treat the small texture like the full banner.
        EXPECT_EQ(std::pair(pTexture->GetSourceWidth(), pTexture->GetSourceHeight()), std::pair(256, 64));
        EXPECT_EQ(std::pair(pTexture->GetImageWidth(), pTexture->GetImageHeight()), std::pair(128, 32));

        textures.UnloadTexture(pTexture);
        textures.GarbageCollect(false);
        EXPECT_FALSE(textures.IsTextureRegistered(ID));
    }
    // The display and texture manager were locals of the block above and are gone, so the globals
    // must not go on pointing at them.
    TEXTUREMAN = nullptr;
    DISPLAY = nullptr;
    EXPECT_EQ(root.GetWarnings(), "");
}

TEST_F(BannerCacheTest, MendsADamagedCacheFileOrIndex)
{
    const std::string sSound = Cache(300, 80);
    // One of the two is damaged at a time. The second round relies on the first having been
    // mended, and both have to end with the description taken before the damage.
    for (const CStdStr& sPath : {GetCachePath(), CStdStr("Cache/banners.cache")})
    {
        root.WriteFile(sPath, "damaged");
        BannerCache().LoadBanner("b.bmp");
        EXPECT_EQ(DescribeCached(), sSound) << sPath;
    }
}
} // namespace
