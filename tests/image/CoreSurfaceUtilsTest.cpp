/*
 * Runs the surface operations on tiny pictures whose results can be worked out by hand. MakeImage
 * writes a list of colours into a surface row by row, an operation changes that surface or fills a
 * second one, and GetColors or GetRawReds lists the result in the same order. Operations that may
 * need another layout or size take the owning pointer and can replace the surface behind it, so
 * references into the old one must not be kept across such a call.
 */
#include "image/CoreSurfaceUtils.h"
#include "support/TestDisplay.h"

#include <numeric>

using namespace CoreSurfaceUtils;
using testing::ElementsAre;

namespace
{
using Colors = std::vector<CoreSurfaceColor>;

constexpr CoreSurfaceColor RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255}, CLEAR{9, 9, 9, 0};

CoreSurfaceColor Gray(uint8_t i)
{
    return {i, i, i, 255};
}

// The height is the number of colours divided by the width, so the list must fill whole rows; a
// remainder would be written below the last row.
std::unique_ptr<CoreSurface> MakeImage(int iWidth, const Colors& colors, const PixelFormatDesc& layout = LAYOUT_RGBA)
{
    auto pSurface = CreateSurface(iWidth, colors.size() / iWidth, layout);
    for (size_t i = 0; i < colors.size(); ++i)
        SetRGBAVAt(*pSurface, i % iWidth, i / iWidth, colors[i]);
    return pSurface;
}

// Lists the colours scaled to bytes, whatever the layout, while GetRawReds gives the channel as
// stored, such as 0 to 31 for five bits.
Colors GetColors(const CoreSurface& surface)
{
    Colors colors;
    for (int i = 0; i < surface.w * surface.h; ++i)
        colors.push_back(GetRGBAVAt(surface, i % surface.w, i / surface.w));
    return colors;
}

std::vector<int> GetRawReds(const CoreSurface& surface)
{
    std::vector<int> reds;
    for (int i = 0; i < surface.w * surface.h; ++i)
        reds.push_back(GetRawRGBAVAt(surface, i % surface.w, i / surface.w).r);
    return reds;
}

// The 0.0 makes the sum a double; an integer start would cut the fraction that the dithering tests
// measure. The list must not be empty.
double GetMean(const std::vector<int>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}
} // namespace

TEST(CoreSurfaceUtils, ConversionScalesChannelsAndAddsOpaqueAlpha)
{
    // The five-bit channels lose their low bits on the way in, so 255 reads back as 248 and 7 as
    // 0. The layout has no alpha, so the 0 given here is dropped and the converted pixel is
    // opaque.
    auto pSurface = MakeImage(1, {{255, 128, 7, 0}}, LAYOUT_X1R5G5B5);
    ConvertSurface(pSurface, 1, 1, LAYOUT_ABGR);
    EXPECT_THAT(GetColors(*pSurface), ElementsAre(CoreSurfaceColor{248, 128, 0, 255}));
    // This overload reports through its result that there was nothing to convert, as size and
    // layout already match.
    EXPECT_FALSE(ConvertSurface(*pSurface, 1, 1, LAYOUT_ABGR));

    ConvertSurface(pSurface, 1, 1, LAYOUT_R4G4B4A4);
    // Four bits remain of each channel: 248 gives F, 128 gives 8, 0 gives 0 and alpha 255 gives F.
    EXPECT_EQ(DecodePixel(pSurface->pixels, 2), 0xF80Fu);
}

TEST(CoreSurfaceUtils, WidenedAlphaKeepsOpaqueOpaque)
{
    struct Case
    {
        PixelFormatDesc from, to;
        uint8_t iAlpha, iRawWidened;
    };
    // Alpha is scaled over the full range rather than shifted: a single set bit becomes 15 or 255,
    // and 128 is stored as 8 in four bits, then widens to 8 * 17 = 136. Narrowing cuts instead, so
    // 127 becomes 0 in one bit.
    for (const auto& [from, to, iAlpha, iRawWidened] :
         {Case{LAYOUT_A1R5G5B5, LAYOUT_RGBA, 255, 255}, Case{LAYOUT_A1R5G5B5, LAYOUT_RGBA, 0, 0},
          Case{LAYOUT_A1R5G5B5, LAYOUT_R4G4B4A4, 255, 15}, Case{LAYOUT_R4G4B4A4, LAYOUT_RGBA, 255, 255},
          Case{LAYOUT_R4G4B4A4, LAYOUT_RGBA, 128, 136}, Case{LAYOUT_RGBA, LAYOUT_A1R5G5B5, 127, 0}})
    {
        auto pSurface = MakeImage(1, {{255, 0, 0, iAlpha}}, from);
        ConvertSurface(pSurface, 1, 1, to);
        EXPECT_EQ(GetRawRGBAVAt(*pSurface, 0, 0).a, iRawWidened) << from.bpp << " " << int{iAlpha};
    }
}

TEST(CoreSurfaceUtils, BlitRepeatsTheLastColumnAndRowOnce)
{
    const auto pLarge = MakeImage(4, Colors(16, Gray(9)));
    Blit(*MakeImage(2, {Gray(1), Gray(2), Gray(3), Gray(4)}, LAYOUT_BGR), *pLarge);
    // The 2x2 source covers 3x3 pixels, its last column and row doubled; the remaining 9s show
    // that nothing further is touched.
    EXPECT_THAT(GetRawReds(*pLarge), ElementsAre(1, 2, 2, 9, 3, 4, 4, 9, 3, 4, 4, 9, 9, 9, 9, 9));
}

TEST(CoreSurfaceUtils, AlphaTraits)
{
    EXPECT_EQ(FindAlphaTraits(*MakeImage(2, {RED, BLUE})), TRAIT_OPAQUE);
    EXPECT_EQ(FindAlphaTraits(*MakeImage(2, {CLEAR, BLUE})), TRAIT_ON_OFF_ALPHA);
    // An alpha of 254, one short of opaque, is enough to count as graded.
    EXPECT_EQ(FindAlphaTraits(*MakeImage(2, {{0, 0, 0, 254}, CLEAR})), TRAIT_GRADED_ALPHA);
    // Its unused palette entries are transparent.
    EXPECT_EQ(FindAlphaTraits(*MakeBlankSurface(2, 2)), TRAIT_OPAQUE);
}

TEST(CoreSurfaceUtils, TransparentPixelsTakeTheOutlineColorOrBlack)
{
    // The clear pixel has a red neighbour in both pictures, so that alone does not decide. Here
    // the row also ends in red, and the hidden 9, 9, 9 turns red; below it ends in blue, and the
    // pixel turns black. Alpha stays 0 either way.
    const auto pOutlined = MakeImage(4, {CLEAR, RED, BLUE, RED});
    UnifyTransparentColor(*pOutlined);
    EXPECT_THAT(GetColors(*pOutlined), ElementsAre(CoreSurfaceColor{255, 0, 0, 0}, RED, BLUE, RED));

    const auto pMixed = MakeImage(3, {CLEAR, RED, BLUE});
    UnifyTransparentColor(*pMixed);
    EXPECT_THAT(GetColors(*pMixed), ElementsAre(CoreSurfaceColor{}, RED, BLUE));
}

TEST(CoreSurfaceUtils, BorderRowsDecideWhichPinkIsTheKey)
{
    constexpr CoreSurfaceColor PINK{255, 0, 255, 255}, DIM_PINK{248, 0, 248, 255};
    // The pictures are one pixel wide, so the first and last pixels are the border rows. The pink
    // found there becomes the key, and the other pink in the middle stays visible.
    auto pSurface = MakeImage(1, {DIM_PINK, PINK, RED}, LAYOUT_RGB);
    ApplyColorKey(pSurface);
    EXPECT_THAT(GetColors(*pSurface), ElementsAre(CoreSurfaceColor{}, PINK, RED));

    pSurface = MakeImage(1, {PINK, DIM_PINK, RED});
    ApplyColorKey(pSurface);
    EXPECT_THAT(GetColors(*pSurface), ElementsAre(CoreSurfaceColor{}, DIM_PINK, RED));

    // With a palette only the entry's alpha is cleared, so the pink remains in the colour, unlike
    // the zeroed pixels above.
    pSurface = MakeImage(1, {PINK, RED});
    Palettize(pSurface, 256, false);
    ApplyColorKey(pSurface);
    EXPECT_THAT(GetColors(*pSurface), ElementsAre(CoreSurfaceColor{255, 0, 255, 0}, RED));
}

TEST(CoreSurfaceUtils, ZoomInterpolatesAndAverages)
{
    auto pSurface = MakeImage(2, {Gray(0), Gray(90)}, LAYOUT_RGB);
    Zoom(pSurface, 4, 1);
    // Enlarging lines up the outer pixels, so four pixels step by 90 / 3 = 30. Shrinking averages
    // the pairs: (0 + 30) / 2 = 15 and (60 + 90) / 2 = 75.
    EXPECT_THAT(GetRawReds(*pSurface), ElementsAre(0, 30, 60, 90));
    Zoom(pSurface, 2, 1);
    EXPECT_THAT(GetRawReds(*pSurface), ElementsAre(15, 75));

    // Each zoom starts from the result of the one before, so rounding errors add up, and the mean
    // may drift by up to 2.
    for (const auto& [iWidth, iHeight] : {std::pair(300, 7), {1, 99}, {5, 1}})
    {
        Zoom(pSurface, iWidth, iHeight);
        EXPECT_EQ(std::pair(pSurface->w, pSurface->h), std::pair(iWidth, iHeight));
        EXPECT_NEAR(GetMean(GetRawReds(*pSurface)), 45, 2);
    }
}

TEST(CoreSurfaceUtils, QuadCornersGoAnticlockwiseFromTheTopLeft)
{
    // The corners are pixel centres, and turn the picture over its diagonal.
    const auto pTurned = CreateSurface(2, 2, LAYOUT_RGBA);
    BlitQuadBilinear(*MakeImage(2, {Gray(0), Gray(40), Gray(80), Gray(200)}, LAYOUT_RGBX), *pTurned,
                     {0.25f, 0.25f, 0.75f, 0.25f, 0.75f, 0.75f, 0.25f, 0.75f});
    // Target pixel x of 2 lies x / 2 of the way across the quad. Pixel (1, 0) is halfway from 0 to
    // 80, (0, 1) halfway from 0 to 40, and (1, 1) averages the four corners: 320 / 4 = 80.
    EXPECT_THAT(GetColors(*pTurned), ElementsAre(Gray(0), Gray(40), Gray(20), Gray(80)));
}

TEST(CoreSurfaceUtils, OrderedDitherFollowsItsMatrix)
{
    const auto pDithered = CreateSurface(4, 4, LAYOUT_A1R5G5B5);
    OrderedDither(*MakeImage(4, Colors(16, Gray(128)), LAYOUT_RGB), *pDithered);
    // 128 * 31 / 255 is about 15.6, so each cell of the matrix picks 15 or 16.
    EXPECT_THAT(GetRawReds(*pDithered), ElementsAre(15, 16, 15, 16, 16, 15, 16, 15, 15, 16, 15, 16, 16, 15, 16, 15));
    EXPECT_EQ(FindAlphaTraits(*pDithered), TRAIT_OPAQUE);

    OrderedDither(*MakeImage(4, Colors(16, Gray(255))), *pDithered);
    // Even full white falls to 30 in one of the sixteen cells.
    EXPECT_EQ(GetMean(GetRawReds(*pDithered)), (30 + 15 * 31) / 16.0);
}

TEST(CoreSurfaceUtils, ErrorDiffusionKeepsTheBrightness)
{
    const auto pDithered = CreateSurface(200, 1, LAYOUT_R4G4B4A4);
    ErrorDiffusionDither(*MakeImage(200, Colors(200, {110, 0, 0, 128})), *pDithered);
    // A four-bit step is 17, so 110 lies at 6.47, between two levels; only the mean over the row
    // can reach it.
    EXPECT_NEAR(GetMean(GetRawReds(*pDithered)), 110 / 17.0, 0.01);
    // Alpha 128 / 17 is 7.5 and comes out as 8.
    EXPECT_EQ(GetRawRGBAVAt(*pDithered, 5, 0).a, 8);
}

TEST(CoreSurfaceUtils, GrayscaleSharesTheIndexWithAlpha)
{
    const auto pGray = PalettizeToGrayscale(*MakeImage(1, {{255, 0, 0, 60}}), 4, 4);
    // The high four bits hold alpha, 60 >> 4 = 3, and the low four the gray, 255 / 3 = 85 and 85
    // >> 4 = 5. Reading back multiplies by 17, so alpha 60 returns as 51.
    EXPECT_EQ(pGray->pixels[0], 0x35);
    EXPECT_THAT(GetColors(*pGray), ElementsAre(CoreSurfaceColor{85, 85, 85, 51}));
}

TEST(CoreSurfaceUtils, PalettizeCutsAtTheMedian)
{
    const auto Reduce = [](Colors colors, int iColors)
    {
        auto pSurface = MakeImage(colors.size(), colors);
        Palettize(pSurface, iColors, false);
        return GetRawReds(*pSurface);
    };
    // Room for 256 colours leaves the three as they are. With two, pixels are weighed rather than
    // distinct colours: three zeros stand against 150 and 200, which merge to 175, while three
    // 200s push 0 and 50 together to 25.
    EXPECT_THAT(Reduce({Gray(0), Gray(20), Gray(200)}, 256), ElementsAre(0, 20, 200));
    EXPECT_THAT(Reduce({Gray(0), Gray(0), Gray(0), Gray(150), Gray(200)}, 2), ElementsAre(0, 0, 0, 175, 175));
    EXPECT_THAT(Reduce({Gray(0), Gray(50), Gray(200), Gray(200), Gray(200)}, 2), ElementsAre(25, 25, 200, 200, 200));
}

TEST(CoreSurfaceUtils, PalettizeDithersAPictureOfTooManyColorsToCount)
{
    Colors colors;
    // Red is the column and green the row, so the 34,816 pixels all differ.
    for (int i = 0; i < 256 * 136; ++i)
        colors.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i / 256), 0, 255});
    auto pSurface = MakeImage(256, colors);
    Palettize(pSurface, 16, true);
    EXPECT_EQ(pSurface->fmt.palette->ncolors, 16);

    // Sixteen colours are far apart, but a column still averages to its own red.
    for (int x : {70, 100, 130, 190})
    {
        std::vector<int> column;
        for (int y = 0; y < pSurface->h; ++y)
            column.push_back(GetRGBAVAt(*pSurface, x, y).r);
        EXPECT_NEAR(GetMean(column), x, 6);
    }
}
