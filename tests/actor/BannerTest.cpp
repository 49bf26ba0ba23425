/*
 * Checks which picture Banner and FadingBanner end up showing and how it scrolls or fades. The
 * fixture writes a small theme and one song banner, with a fade time of one second. The tests load
 * pictures, pass time through Update and read the result from the actors' state, not from drawn
 * pixels.
 */
#include "actor/FadingBanner.h"
#include "core/PrefsManager.h"
#include "song/BannerCache.h"
#include "support/LibraryFixture.h"
#include "support/TestDisplay.h"

namespace
{
class BannerTest : public testing::Test
{
protected:
    BannerTest()
    {
        for (const std::string sName : {"Common fallback banner", "Banner roulette"})
            root.WriteFile("Themes/default/Graphics/" + sName + ".bmp", MakePicture(256, 64));
        root.WriteFile("first.bmp", MakePicture(256, 64));
        game.theme.AddMetrics("[Banner]\nScrollRoulette=1\n[FadingBanner]\nFadeSeconds=1");
    }

    GameRoot root;
    TestGame game{root};
    TestDisplay display;
};
} // namespace

TEST_F(BannerTest, OnlyRouletteScrolls)
{
    Banner banner;
    banner.LoadRoulette();
    banner.Update(3);
    EXPECT_FLOAT_EQ(banner.GetActiveTextureCoords()[0], 0.5f);

    // A null song gives the fallback, and the offset of 0.5 that the roulette left behind must be
    // gone too.
    banner.LoadFromSong(nullptr);
    banner.Update(1);
    EXPECT_THAT(banner.GetTexturePath(), testing::HasSubstr("fallback banner"));
    EXPECT_EQ(banner.GetActiveTextureCoords()[0], 0);
}

TEST_F(BannerTest, TheOldPictureFadesOverTheNewOne)
{
    FadingBanner banner;
    banner.LoadRoulette();
    banner.Load("first.bmp");
    // Taken before the next load, this reference stays with the banner that holds first.bmp, while
    // GetLatestBanner moves on to the fallback.
    const Banner& old = banner.GetLatestBanner();
    banner.LoadFallback();
    // The first update after a load does not count towards the fade, however long it is. The alpha
    // comes from the next 0.25 of 1 second alone: 1 - 0.25 = 0.75.
    banner.Update(10);
    banner.Update(0.25f);
    EXPECT_FLOAT_EQ(old.GetCurrentState().diffuse[0].a, 0.75f);
    EXPECT_EQ(banner.GetLatestBanner().GetCurrentState().diffuse[0].a, 1);
}

TEST_F(BannerTest, ShowsTheCachedCopyUntilTheFullOneIsLoaded)
{
    FadingBanner banner;
    BANNERCACHE->CacheBannerIfNeeded("first.bmp");
    // True means that the cached copy is showing and the full picture is still to be loaded.
    EXPECT_TRUE(banner.LoadFromCachedBanner("first.bmp"));
    banner.Load("first.bmp");
    EXPECT_FALSE(banner.LoadFromCachedBanner("first.bmp"));

    EXPECT_FALSE(banner.LoadFromCachedBanner("gone.bmp"));
    EXPECT_THAT(banner.GetLatestBanner().GetTexturePath(), testing::HasSubstr("fallback banner"));

    PREFSMAN->m_iBannerCache = BANNER_CACHE_FULL;
    EXPECT_FALSE(banner.LoadFromCachedBanner("first.bmp"));
    EXPECT_EQ(banner.GetLatestBanner().GetTexturePath(), "first.bmp");
}

// As a banner file that turned into text after the song was read: what no banner shows, and one warning.
TEST_F(BannerTest, AFileThatIsNoPictureShowsTheFallback)
{
    root.WriteFile("words.png", "This is where the banner will go.\n");
    Banner banner;
    FadingBanner fading;
    // The second round shows that a repeated failure adds no second warning. Loading first.bmp in
    // between makes sure the fallback is set anew.
    for (int i = 0; i < 2; ++i)
    {
        banner.Load("words.png");
        EXPECT_THAT(banner.GetTexturePath(), testing::HasSubstr("fallback banner"));
        banner.Load("first.bmp");
        EXPECT_FALSE(fading.LoadFromCachedBanner("words.png"));
        EXPECT_THAT(fading.GetLatestBanner().GetTexturePath(), testing::HasSubstr("fallback banner"));
        fading.Load("first.bmp");
    }
    const std::string sWarnings = root.GetWarnings();
    EXPECT_NE(sWarnings.find("Couldn't load words.png"), std::string::npos);
    // Equal first and last positions mean a single occurrence, as the check above rules out that
    // both are npos.
    EXPECT_EQ(sWarnings.find("Couldn't load words.png"), sWarnings.rfind("Couldn't load words.png"));
}
