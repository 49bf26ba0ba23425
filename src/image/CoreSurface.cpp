/*
 * Builds surfaces with their pixel formats, and maps between colours and pixel values. SetupFormat
 * derives the shifts and losses from a layout's masks, or makes a palette if a pixel is one byte.
 * CreateSurface lets CreateSurfaceFrom fill in the fields and then adds memory of its own. Neither
 * checks its arguments, so sizes and layouts from a file must pass the two IsValid functions
 * first.
 */
#include "image/CoreSurface.h"

#include "core/Assert.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <new>

namespace
{
uint32_t GetMaskShift(uint32_t iMask)
{
    // For 0 countr_zero gives 32, which is too far to shift a 32-bit value.
    return iMask == 0 ? 0 : std::countr_zero(iMask);
}
} // namespace

CoreSurfacePalette CoreSurfacePalette::GrayRamp()
{
    CoreSurfacePalette palette;
    for (int i = 0; i < MAX_COLORS; ++i)
    {
        const auto iGray = static_cast<uint8_t>(i);
        palette.colors[i] = {iGray, iGray, iGray, 0xFF};
    }
    return palette;
}

int CoreSurfacePalette::FindColor(CoreSurfaceColor color) const
{
    // Entries from ncolors on are not in use and must not match.
    const auto end = colors.begin() + ncolors;
    const auto it = std::find(colors.begin(), end, color);
    return it == end ? -1 : static_cast<int>(it - colors.begin());
}

int CoreSurfacePalette::FindClosestColor(CoreSurfaceColor color) const
{
    int iBest = -1;
    int iBestDistance = INT_MAX;
    // Ends early on an exact match, which no later entry can beat.
    for (int i = 0; i < ncolors && iBestDistance > 0; ++i)
    {
        int iDistance = 0;
        for (int c = 0; c < NUM_COLOR_CHANNELS; ++c)
            iDistance += std::abs(colors[i][c] - color[c]);
        if (iDistance < iBestDistance)
        {
            iBest = i;
            iBestDistance = iDistance;
        }
    }
    return iBest;
}

CoreSurfaceColor CoreSurfaceFormat::GetRGB(uint32_t iPixel) const
{
    ASSERT(!IsPalettized() || palette);
    CoreSurfaceColor color;
    // With a red mask of 0xF800, pixel 0xF800 holds 31, and a Loss of 3 makes that 248.
    for (int c = CHANNEL_R; c <= CHANNEL_B; ++c)
        color[c] = IsPalettized() ? palette->colors[iPixel][c] : ((iPixel & Mask[c]) >> Shift[c]) << Loss[c];
    return color;
}

std::optional<uint32_t> CoreSurfaceFormat::MapRGBA(CoreSurfaceColor color) const
{
    if (IsPalettized())
    {
        // Alpha must match as well as the three colours.
        const int iIndex = palette->FindColor(color);
        return iIndex == -1 ? std::nullopt : std::optional<uint32_t>(iIndex);
    }

    uint32_t iPixel = 0;
    // The low bits are dropped, so 255 becomes 31 in a 5-bit channel. A missing channel has a Loss
    // of 8 and adds nothing.
    for (int c = 0; c < NUM_COLOR_CHANNELS; ++c)
        iPixel |= (uint32_t{color[c]} >> Loss[c]) << Shift[c];
    return iPixel;
}

void SetupFormat(CoreSurfaceFormat& format, const PixelFormatDesc& layout)
{
    // Frees a former palette and zeroes the masks, shifts and losses, which a palettized format
    // leaves that way.
    format = {};
    format.BitsPerPixel = layout.bpp;
    format.BytesPerPixel = layout.bpp / 8;
    if (format.IsPalettized())
    {
        // Its 256 entries are zero until a caller fills them.
        format.palette = std::make_unique<CoreSurfacePalette>();
        return;
    }

    format.Mask = layout.masks;
    for (int c = 0; c < NUM_COLOR_CHANNELS; ++c)
    {
        format.Shift[c] = GetMaskShift(format.Mask[c]);
        // 0xF800 shifted down is 31, five one bits, so the Loss is 3; an empty mask gives 8. A
        // mask of more than 8 bits would wrap below zero.
        format.Loss[c] = 8 - std::countr_one(format.Mask[c] >> format.Shift[c]);
    }
}

bool IsValidSurfaceSize(int64_t iWidth, int64_t iHeight, int iBitsPerPixel)
{
    // Pictures are widened to 32 bits a pixel on their way to a texture, so a huge one would take gigabytes.
    constexpr int64_t MOST_PIXELS = int64_t{1} << 26;
    // Dividing avoids an overflow in the product, and the tests for 1 come first to keep a zero
    // height out of the division. The depth must be at least 8 for the same reason. At 32 bits and
    // 1000 rows, the byte limit allows a width of 536870 and the pixel limit 67108.
    return iWidth >= 1 && iHeight >= 1 && iWidth <= INT_MAX / (iBitsPerPixel / 8) / iHeight &&
           iWidth * iHeight <= MOST_PIXELS;
}

bool IsValidSurfaceLayout(const PixelFormatDesc& layout)
{
    const bool bKnownDepth = layout.bpp == 8 || layout.bpp == 16 || layout.bpp == 24 || layout.bpp == 32;
    // Shifted down, 0xFF00 is 0xFF and passes, while 0x1FF fails. An empty mask passes too.
    return bKnownDepth &&
           std::ranges::all_of(layout.masks, [](uint32_t iMask) { return iMask >> GetMaskShift(iMask) <= 0xFF; });
}

std::unique_ptr<CoreSurface> CreateSurface(int iWidth, int iHeight, const PixelFormatDesc& layout)
{
    // The pitch is the bare row size: 100 pixels of 24 bits take 300 bytes.
    auto pSurface = CreateSurfaceFrom(iWidth, iHeight, layout, nullptr, iWidth * (layout.bpp / 8));
    // At least one byte, so that an empty surface still has pixels to point at.
    const size_t iBytes = std::max<size_t>(static_cast<size_t>(pSurface->pitch) * iHeight, 1);
    pSurface->pixels_owned.reset(static_cast<uint8_t*>(std::calloc(iBytes, 1)));
    if (!pSurface->pixels_owned)
        throw std::bad_alloc();
    pSurface->pixels = pSurface->pixels_owned.get();
    return pSurface;
}

std::unique_ptr<CoreSurface> CreateSurfaceFrom(int iWidth, int iHeight, const PixelFormatDesc& layout, void* pPixels,
                                               int iPitch)
{
    auto pSurface = std::make_unique<CoreSurface>();
    SetupFormat(pSurface->fmt, layout);
    // Here pixels_owned stays null, so destroying the surface leaves the caller's memory alone.
    pSurface->pixels = static_cast<uint8_t*>(pPixels);
    pSurface->w = iWidth;
    pSurface->h = iHeight;
    pSurface->pitch = iPitch;
    return pSurface;
}
