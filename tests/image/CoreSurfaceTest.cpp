/*
 * Pins down how a pixel layout becomes shifts, losses and palettes, and which sizes and layouts a
 * surface accepts. MakeFormat turns a layout into a filled format, which the format tests then use
 * to map colours to pixels and back. Palettes are searched directly, and surfaces are built both
 * with pixels of their own and over an array of the caller's. The tests share no state, so their
 * order does not matter.
 */
#include "image/CoreSurface.h"

#include <climits>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
using Channels = std::array<uint32_t, NUM_COLOR_CHANNELS>;
using Losses = std::array<uint8_t, NUM_COLOR_CHANNELS>;

CoreSurfaceFormat MakeFormat(const PixelFormatDesc& layout)
{
    CoreSurfaceFormat format;
    SetupFormat(format, layout);
    return format;
}
} // namespace

TEST(CoreSurfaceFormat, ShiftAndLossComeFromEachMask)
{
    // Shifts and losses run red, green, blue, alpha. The loss is how many low bits of a byte the
    // channel drops: five bits lose 3, and an absent channel loses 8.
    const std::tuple<PixelFormatDesc, Channels, Losses> cases[] = {
        {LAYOUT_A1R5G5B5, {10, 5, 0, 15}, {3, 3, 3, 7}},
        {LAYOUT_R4G4B4A4, {12, 8, 4, 0}, {4, 4, 4, 4}},
        {LAYOUT_BGR, {16, 8, 0, 0}, {0, 0, 0, 8}},
        {LAYOUT_ABGR, {24, 16, 8, 0}, {0, 0, 0, 0}},
    };
    for (const auto& [layout, shifts, losses] : cases)
    {
        const CoreSurfaceFormat format = MakeFormat(layout);
        EXPECT_EQ(format.BytesPerPixel, layout.bpp / 8);
        EXPECT_EQ(format.Shift, shifts) << layout.bpp;
        EXPECT_EQ(format.Loss, losses) << layout.bpp;
        EXPECT_FALSE(format.palette);
    }

    const CoreSurfaceFormat palettized = MakeFormat(LAYOUT_PALETTIZED);
    ASSERT_TRUE(palettized.palette);
    EXPECT_EQ(palettized.Loss, (Losses{0, 0, 0, 0}));
}

TEST(CoreSurfaceFormat, ColoursMapToPixelsAndBack)
{
    const CoreSurfaceFormat format = MakeFormat(LAYOUT_A1R5G5B5);
    // 255 >> 3 is 31 at bit 10, 128 >> 3 is 16 at bit 5, 7 >> 3 is 0, and the alpha bit is 0x8000,
    // which adds up to 0xFE00.
    EXPECT_EQ(format.MapRGBA({255, 128, 7, 255}), 0xFE00u);
    // The five bits come back shifted up with zeros below, so 31 gives 248. GetRGB leaves alpha at
    // 0 even though the pixel's alpha bit is set.
    EXPECT_EQ(format.GetRGB(0xFE00), (CoreSurfaceColor{248, 128, 0, 0}));

    // Only the colours in use count, and a palette maps only what it holds exactly.
    const CoreSurfaceFormat palettized = MakeFormat(LAYOUT_PALETTIZED);
    palettized.palette->colors[1] = {10, 20, 30, 255};
    palettized.palette->colors[2] = {40, 50, 60, 255};
    palettized.palette->ncolors = 2;
    EXPECT_EQ(palettized.MapRGBA({10, 20, 30, 255}), 1u);
    EXPECT_EQ(palettized.MapRGBA({40, 50, 60, 255}), std::nullopt);
    EXPECT_EQ(palettized.GetRGB(1), (CoreSurfaceColor{10, 20, 30, 0}));
}

TEST(CoreSurfacePalette, ClosestColourIsTheFirstOfTheNearest)
{
    CoreSurfacePalette palette;
    palette.colors[0] = {0, 0, 0, 255};
    palette.colors[1] = {20, 0, 0, 255};
    palette.colors[2] = {0, 20, 0, 255};
    palette.colors[3] = {10, 10, 0, 255};
    palette.ncolors = 4;
    EXPECT_EQ(palette.FindClosestColor({10, 10, 0, 255}), 3);
    EXPECT_EQ(palette.FindClosestColor({10, 5, 0, 255}), 3);
    // Ties go to the lowest index, so the result does not depend on anything but the order of the
    // entries.
    EXPECT_EQ(palette.FindClosestColor({10, 0, 0, 255}), 0) << "three entries lie 10 away";

    palette.ncolors = 0;
    EXPECT_EQ(palette.FindClosestColor({0, 0, 0, 255}), -1);
    EXPECT_EQ(palette.FindColor({0, 0, 0, 255}), -1);
}

TEST(CoreSurface, SizesAndLayoutsFromFilesAreChecked)
{
    // Both accepted extremes are 2^26 pixels, at 32 and at 8 bits, so one more row or column is
    // refused at either depth.
    const std::tuple<int64_t, int64_t, int, bool> sizes[] = {
        {1, 1, 8, true},         {0, 5, 32, false},      {5, -1, 32, false},      {8192, 8192, 32, true},
        {8193, 8192, 32, false}, {1 << 20, 64, 8, true}, {1 << 20, 65, 8, false}, {INT_MAX, INT_MAX, 32, false},
    };
    for (const auto& [iWidth, iHeight, iBits, bValid] : sizes)
        EXPECT_EQ(IsValidSurfaceSize(iWidth, iHeight, iBits), bValid) << iWidth << "x" << iHeight << "x" << iBits;

    EXPECT_TRUE(IsValidSurfaceLayout(LAYOUT_A1R5G5B5));
    EXPECT_TRUE(IsValidSurfaceLayout(LAYOUT_PALETTIZED));
    EXPECT_FALSE(IsValidSurfaceLayout({16, {0x1FF, 0, 0, 0}})) << "a channel wider than a byte";
    EXPECT_FALSE(IsValidSurfaceLayout({12, {0xF00, 0xF0, 0xF, 0}}));
}

TEST(CoreSurface, NewSurfaceIsZeroedAndBorrowedOneIsNotOwned)
{
    const auto pSurface = CreateSurface(3, 2, LAYOUT_BGR);
    // Rows are packed without padding: 3 pixels of 3 bytes make 9, and two rows make the 18 bytes
    // read below.
    EXPECT_EQ(pSurface->pitch, 9);
    EXPECT_THAT(std::vector<uint8_t>(pSurface->pixels, pSurface->pixels + 18), testing::Each(0));
    EXPECT_EQ(pSurface->format, &pSurface->fmt);

    uint8_t aPixels[2 * 16] = {};
    const auto pBorrowed = CreateSurfaceFrom(2, 2, LAYOUT_ABGR, aPixels, 16);
    // One row of 16 bytes plus one pixel of 4 gives 20; the pitch counts here, not the 8 bytes
    // that the two pixels fill.
    EXPECT_EQ(pBorrowed->GetAddress(1, 1), aPixels + 20);
    EXPECT_FALSE(pBorrowed->pixels_owned);
}
