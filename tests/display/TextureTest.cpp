#include "arch/MovieTexture/MovieTexture.h"
#include "core/CoreException.h"
#include "core/PrefsManager.h"
#include "display/CoreBitmapTexture.h"
#include "display/CoreTextureManager.h"
#include "support/GameRoot.h"
#include "support/TestDisplay.h"

using testing::HasSubstr;

namespace
{
class TextureTest : public testing::Test
{
protected:
    TextureTest() { TEXTUREMAN->SetPrefs({}); }

    void MakeImage(const std::string& sName, const std::string& sSize, const std::string& sColor = "red")
    {
        ASSERT_EQ(m_Root.Run("convert -size " + sSize + " 'xc:" + sColor + "' 'PNG32:" + sName + "'").iStatus, 0);
    }

    GameRoot m_Root;
    TestDisplay m_Display;
};
} // namespace

TEST(CoreTexture, FrameGridComesFromTheFirstUsableWord)
{
    const std::tuple<const char*, int, int> cases[] = {
        {"Graphics/explosion 4X2.png", 4, 2}, {"plain.png", 1, 1},          {"a 3x1 b/c 2x2.png", 3, 1},
        {"a (res 64x64).png", 1, 1},          {"a 2x2x2 x4 4x.png", 1, 1},  {"mix 0x10 /a 2x3.png", 2, 3},
        {"a 99999x99999.png", 1, 1},          {"a 4294967298x2.png", 1, 1}, {"a 640x480.png", 640, 480},
    };
    for (const auto& [szPath, iWide, iHigh] : cases)
    {
        std::pair<int, int> grid;
        CoreTexture::GetFrameDimensionsFromFileName(szPath, &grid.first, &grid.second);
        EXPECT_EQ(grid, std::pair(iWide, iHigh)) << szPath;
    }
}

TEST_F(TextureTest, SizesAndFormatsFollowTheImageAndItsName)
{
    const struct
    {
        const char *szName, *szSize, *szColor;
        int iMaxSize;
        const char* szLoadedAs;
    } cases[] = {
        {"padded.png", "100x50", "red", 2048, "(128x64); FMT_RGB5A1 opaque, source 100,50;  image 100,50."},
        {"big.png", "300x200", "red", 256, "(256x256); FMT_RGB5A1 opaque, source 300,200;  image 256,200."},
        {"odd limit.png", "300x200", "red", 290, "(256x256); FMT_RGB5A1 opaque, source 300,200;  image 256,200."},
        {"tiny.png", "1x20", "none", 2048, "(8x32); FMT_RGB5A1 matte stretch, source 1,20;  image 8,32."},
        {"Dither.png", "16x16", "#F008", 2048, "(16x16); FMT_RGBA4 dither, source 16,16;  image 16,16."},
        {"32bpp stretch.png", "20x20", "#F008", 2048, "(32x32); FMT_RGBA8 stretch, source 20,20;  image 32,32."},
        {"grayscale.png", "16x16", "#F008", 2048, "(16x16); FMT_PAL, source 16,16;  image 16,16."},
        {"a (res 8x4).png", "16x16", "red", 2048, "(16x16); FMT_RGB5A1 opaque, source 8,4;  image 16,16."},
    };
    for (const auto& test : cases)
    {
        MakeImage(test.szName, test.szSize, test.szColor);
        CoreTextureID ID(test.szName);
        ID.iMaxSize = test.iMaxSize;
        TEXTUREMAN->CacheTexture(ID);
        EXPECT_THAT(m_Root.GetLog(), HasSubstr(std::string(test.szName) + "' " + test.szLoadedAs));
    }
    EXPECT_EQ(m_Root.GetWarnings(), "");
}

TEST_F(TextureTest, MissingImageBecomesABlank)
{
    EXPECT_EQ(TEXTUREMAN->LoadTexture("missing.png")->GetSourceWidth(), 64);
    EXPECT_THAT(m_Root.GetWarnings(), HasSubstr("Couldn't load missing.png: No such file"));
}

TEST_F(TextureTest, OddFramesAreWarnedAboutButNotOnReloading)
{
    MakeImage("strip 3x1.png", "100x32");
    TEXTUREMAN->LoadTexture("strip 3x1.png");
    const std::string sWarnings = m_Root.GetWarnings();
    EXPECT_THAT(sWarnings, HasSubstr("resize the graphic to 102x32, which is a frame size of 34x32."));

    TEXTUREMAN->ReloadAll();
    EXPECT_EQ(m_Root.GetWarnings(), sWarnings);
}

TEST_F(TextureTest, OneTextureServesEqualIDs)
{
    MakeImage("a.png", "8x8");
    CoreTexture* pTexture = TEXTUREMAN->LoadTexture("a.png");

    CoreTextureID ID("Graphics/../a.png");
    ID.Policy = TEXPOL_VOLATILE;
    ID.iColorDepth = 16;
    EXPECT_EQ(TEXTUREMAN->LoadTexture(ID), pTexture);
    EXPECT_EQ(pTexture->m_iRefCount, 2);

    ID.iColorDepth = 32;
    EXPECT_NE(TEXTUREMAN->LoadTexture(ID), pTexture);
    EXPECT_THROW(TEXTUREMAN->RegisterTexture(ID, std::make_unique<CoreBitmapTexture>(ID)), CoreException);
}

TEST_F(TextureTest, PolicyDecidesHowLongAReleasedTextureStays)
{
    // The stages that it outlives: its release, a screen change, a full collection.
    const std::tuple<TexturePolicy, bool, int> cases[] = {
        {TEXPOL_NORMAL, false, 0}, {TEXPOL_NORMAL, true, 2},   {TEXPOL_CACHED, false, 1},
        {TEXPOL_CACHED, true, 2},  {TEXPOL_VOLATILE, true, 0}, {TEXPOL_PERMANENT, false, 3},
    };
    MakeImage("a.png", "8x8");
    for (const auto& [policy, bDelayedDelete, iStages] : cases)
    {
        TEXTUREMAN->SetPrefs({.m_bDelayedDelete = bDelayedDelete});
        TEXTUREMAN->m_TexturePolicy = policy;
        CoreTexture* pTexture = TEXTUREMAN->LoadTexture("a.png");
        TEXTUREMAN->GarbageCollect(true);

        TEXTUREMAN->UnloadTexture(pTexture);
        int iOutlived = TEXTUREMAN->IsTextureRegistered("a.png");
        for (bool bDeleteAll : {false, true})
        {
            TEXTUREMAN->GarbageCollect(bDeleteAll);
            iOutlived += TEXTUREMAN->IsTextureRegistered("a.png");
        }
        EXPECT_EQ(iOutlived, iStages) << "policy " << policy << ", delayed " << bDelayedDelete;
    }
}

TEST_F(TextureTest, PreloadedTexturesWaitForTheirUse)
{
    TEXTUREMAN->VolatileTexture("volatile.png");
    TEXTUREMAN->CacheTexture("cached.png");
    for (const char* szName : {"volatile.png", "cached.png"})
    {
        EXPECT_TRUE(TEXTUREMAN->IsTextureRegistered(szName));
        TEXTUREMAN->UnloadTexture(TEXTUREMAN->LoadTexture(szName));
    }
    EXPECT_FALSE(TEXTUREMAN->IsTextureRegistered("volatile.png"));
    EXPECT_TRUE(TEXTUREMAN->IsTextureRegistered("cached.png"));
}

TEST_F(TextureTest, TextureStillHeldAtShutdownIsReported)
{
    MakeImage("held.png", "8x8");
    MakeImage("kept.png", "8x8");
    {
        CoreTextureManager manager;
        manager.LoadTexture("held.png");
        manager.LoadTexture("held.png");
        manager.PermanentTexture("kept.png");
    }
    const std::string sLog = m_Root.GetLog();
    EXPECT_THAT(sLog, HasSubstr("TEXTUREMAN LEAK: 'held.png', RefCount = 2."));
    EXPECT_THAT(sLog, testing::Not(HasSubstr("LEAK: 'kept.png'")));
}

TEST_F(TextureTest, MovieGoesToTheFirstDriverThatTakesIt)
{
    TEXTUREMAN->SetPrefs({.m_bDelayedDelete = true});
    m_Root.WriteFile("intro.AVI", std::string(112, ' ') + "xv\1d" + std::string(72, ' ') + "XVID");
    PREFSMAN->m_sMovieDrivers = "Projector,null";
    CoreTexture* pMovie = TEXTUREMAN->LoadTexture("intro.AVI");
    EXPECT_TRUE(pMovie->IsAMovie());
    EXPECT_THAT(m_Root.GetLog(), HasSubstr("Movie intro.AVI has handler 'XVID', type 'xv?d'"));
    EXPECT_THAT(m_Root.GetWarnings(), HasSubstr("Unknown movie driver name: Projector"));

    TEXTUREMAN->InvalidateTextures();
    TEXTUREMAN->ReloadAll();
    EXPECT_NE(pMovie->GetTexHandle(), 0u);

    TEXTUREMAN->UnloadTexture(pMovie);
    EXPECT_FALSE(TEXTUREMAN->IsTextureRegistered("intro.AVI"));

    PREFSMAN->m_sMovieDrivers = "Projector";
    EXPECT_THROW(TEXTUREMAN->LoadTexture("intro.AVI"), CoreException);
    EXPECT_FALSE(TEXTUREMAN->IsTextureRegistered("intro.AVI"));
}
