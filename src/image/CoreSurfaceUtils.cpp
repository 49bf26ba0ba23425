// Pixel access, copying and conversion.

#include "image/CoreSurfaceUtils.h"

#include "core/Assert.h"

#include <algorithm>
#include <cstring>

namespace CoreSurfaceUtils
{
namespace
{
// For each raw value of one source channel, the bits that it contributes to a destination pixel.
using ChannelTable = std::array<uint32_t, 256>;

// Scales each raw value from the source channel's range to the destination's and shifts it into
// place, so that converting a pixel takes only lookups.
ChannelTable MakeChannelTable(const CoreSurfaceFormat& src, const CoreSurfaceFormat& dst, int iChannel)
{
    // 31 for a 5-bit channel, and 0 for a missing one.
    const uint32_t max_src_val = src.Mask[iChannel] >> src.Shift[iChannel];
    const uint32_t max_dst_val = dst.Mask[iChannel] >> dst.Shift[iChannel];
    // A wider channel would run past the table's 256 entries.
    ASSERT(max_src_val <= 0xFF);
    ASSERT(max_dst_val <= 0xFF);

    // Colours widen by truncation, so 5-bit 31 becomes 248. Widened alpha is rounded instead, so that what was opaque
    // stays opaque: one bit of it would otherwise become half transparent.
    const bool bRoundAlpha = iChannel == CHANNEL_A && max_src_val != 0 && max_dst_val > max_src_val;
    ChannelTable table{};
    for (uint32_t i = 0; i <= max_src_val; ++i)
    {
        // From 5 bits to 8, colour 31 becomes 31 * 256 / 32 = 248; from 8 to 5, 255 becomes 255 *
        // 32 / 256 = 31. One-bit alpha 1 is rounded to 255, where truncation would give 128. If
        // the destination lacks the channel, the result is 0.
        const uint32_t iValue =
            bRoundAlpha ? (i * max_dst_val + max_src_val / 2) / max_src_val : i * (max_dst_val + 1) / (max_src_val + 1);
        table[i] = iValue << dst.Shift[iChannel];
    }
    // Without an alpha mask each pixel reads as raw alpha 0, so this one entry makes the whole
    // image opaque.
    if (iChannel == CHANNEL_A && !src.HasAlphaMask())
        table[0] = dst.Mask[CHANNEL_A];
    return table;
}

// Finds each row through its own surface, so pitches and depths may differ. The size must fit
// within both surfaces.
template <class Convert>
void ConvertPixels(const CoreSurface& src, CoreSurface& dst, int iWidth, int iHeight, Convert convert)
{
    const int iSrcBytes = src.fmt.BytesPerPixel;
    const int iDstBytes = dst.fmt.BytesPerPixel;
    for (int y = 0; y < iHeight; ++y)
    {
        const uint8_t* pSrc = src.GetRow(y);
        uint8_t* pDst = dst.GetRow(y);
        for (int x = 0; x < iWidth; ++x, pSrc += iSrcBytes, pDst += iDstBytes)
            EncodePixel(pDst, iDstBytes, convert(DecodePixel(pSrc, iSrcBytes)));
    }
}

// Goes row by row because the pitches may differ, and leaves any padding alone.
void BlitSameLayout(const CoreSurface& src, CoreSurface& dst, int iWidth, int iHeight)
{
    for (int y = 0; y < iHeight; ++y)
        std::memmove(dst.GetRow(y), src.GetRow(y), static_cast<size_t>(iWidth) * src.fmt.BytesPerPixel);
}

// Splits each pixel by the source masks and ORs together the four table entries, which already sit
// at their destination shifts.
void BlitDirectColor(const CoreSurface& src, CoreSurface& dst, int iWidth, int iHeight)
{
    uint32_t tables[NUM_COLOR_CHANNELS][256], masks[NUM_COLOR_CHANNELS], shifts[NUM_COLOR_CHANNELS];
    for (int c = 0; c < NUM_COLOR_CHANNELS; ++c)
    {
        std::ranges::copy(MakeChannelTable(src.fmt, dst.fmt, c), tables[c]);
        masks[c] = src.fmt.Mask[c];
        shifts[c] = src.fmt.Shift[c];
    }

    ConvertPixels(src, dst, iWidth, iHeight,
                  [&](uint32_t iPixel)
                  {
                      uint32_t iResult = 0;
                      for (int c = 0; c < NUM_COLOR_CHANNELS; ++c)
                          iResult |= tables[c][(iPixel & masks[c]) >> shifts[c]];
                      return iResult;
                  });
}

// Converts the palette once instead of each pixel. It takes all 256 entries, not just ncolors, so
// that whatever index byte turns up has a value.
void BlitPalettized(const CoreSurface& src, CoreSurface& dst, int iWidth, int iHeight)
{
    uint32_t table[CoreSurfacePalette::MAX_COLORS];
    for (int i = 0; i < CoreSurfacePalette::MAX_COLORS; ++i)
        table[i] = SetRGBAV(dst.fmt, src.fmt.palette->colors[i]);
    ConvertPixels(src, dst, iWidth, iHeight, [&](uint32_t iIndex) { return table[iIndex]; });
}

// Where the destination is larger, repeats the last copied column and row once, so that filtering
// just past the image's edge meets the same colours. Needs a width and height of at least 1.
void RepairEdges(CoreSurface& dst, int iWidth, int iHeight)
{
    // The column goes first, so that the row copied next takes the corner pixel along.
    if (iWidth < dst.w)
        for (int y = 0; y < iHeight; ++y)
            std::memcpy(dst.GetAddress(iWidth, y), dst.GetAddress(iWidth - 1, y), dst.fmt.BytesPerPixel);
    if (iHeight < dst.h)
        std::memcpy(dst.GetRow(iHeight), dst.GetRow(iHeight - 1), dst.pitch);
}
} // namespace

// Values keep the channel's own range, so full 5-bit red is 31, not 248. A palette's colours
// already have 8 bits a channel.
CoreSurfaceColor GetRawRGBAV(uint32_t iPixel, const CoreSurfaceFormat& format)
{
    if (format.IsPalettized())
        return format.palette->colors[iPixel];

    CoreSurfaceColor raw;
    for (int c = 0; c < NUM_COLOR_CHANNELS; ++c)
        raw[c] = (iPixel & format.Mask[c]) >> format.Shift[c];
    return raw;
}

CoreSurfaceColor GetRawRGBAVAt(const CoreSurface& surface, int x, int y)
{
    return GetRawRGBAV(DecodePixel(surface.GetAddress(x, y), surface.fmt.BytesPerPixel), surface.fmt);
}

CoreSurfaceColor GetRGBAV(uint32_t iPixel, const CoreSurface& surface)
{
    CoreSurfaceColor color = GetRawRGBAV(iPixel, surface.fmt);
    // A palettized format has losses of 0, which leaves the palette's colour as it is.
    for (int c = 0; c < NUM_COLOR_CHANNELS; ++c)
        color[c] <<= surface.fmt.Loss[c];
    // A Loss of 8 means that there is no alpha channel; the shift above left 0, which would read
    // as transparent.
    if (surface.fmt.Loss[CHANNEL_A] == 8)
        color.a = 0xFF;
    return color;
}

CoreSurfaceColor GetRGBAVAt(const CoreSurface& surface, int x, int y)
{
    return GetRGBAV(DecodePixel(surface.GetAddress(x, y), surface.fmt.BytesPerPixel), surface);
}

// Each value must fit its channel: 32 in a 5-bit one would spill into the bits above. A palettized
// format has shifts of 0, so there the index goes in one channel with the others 0.
uint32_t SetRawRGBAV(const CoreSurfaceFormat& format, CoreSurfaceColor raw)
{
    uint32_t iPixel = 0;
    for (int c = 0; c < NUM_COLOR_CHANNELS; ++c)
        iPixel |= uint32_t{raw[c]} << format.Shift[c];
    return iPixel;
}

void SetRawRGBAVAt(CoreSurface& surface, int x, int y, CoreSurfaceColor raw)
{
    EncodePixel(surface.GetAddress(x, y), surface.fmt.BytesPerPixel, SetRawRGBAV(surface.fmt, raw));
}

uint32_t SetRGBAV(const CoreSurfaceFormat& format, CoreSurfaceColor color)
{
    // With a palette, MapRGBA may return nothing, and the dereference below would be invalid. With
    // masks it gives a value for any colour.
    ASSERT(!format.IsPalettized());
    return *format.MapRGBA(color);
}

void SetRGBAVAt(CoreSurface& surface, int x, int y, CoreSurfaceColor color)
{
    EncodePixel(surface.GetAddress(x, y), surface.fmt.BytesPerPixel, SetRGBAV(surface.fmt, color));
}

std::array<int, NUM_COLOR_CHANNELS> GetBitsPerChannel(const CoreSurfaceFormat& format)
{
    std::array<int, NUM_COLOR_CHANNELS> bits;
    // A Loss of 3 means 5 bits, and a missing channel's 8 means 0. A palettized format reports 8
    // for each channel.
    std::ranges::transform(format.Loss, bits.begin(), [](int iLoss) { return 8 - iLoss; });
    return bits;
}

// Copies the top left area that both surfaces have in common, without scaling, and picks the
// routine by the two layouts.
void Blit(const CoreSurface& src, CoreSurface& dst)
{
    const int iWidth = std::min(src.w, dst.w);
    const int iHeight = std::min(src.h, dst.h);
    // RepairEdges would otherwise read column or row -1.
    if (iWidth == 0 || iHeight == 0)
        return;

    // No branch below can turn masked colours into palette indexes.
    ASSERT(src.fmt.IsPalettized() || !dst.fmt.IsPalettized());
    // Two palettized surfaces also come here, and only their indexes are copied, whatever their
    // palettes hold.
    if (src.fmt.SameLayout(dst.fmt))
        BlitSameLayout(src, dst, iWidth, iHeight);
    else if (src.fmt.IsPalettized())
        BlitPalettized(src, dst, iWidth, iHeight);
    else
        BlitDirectColor(src, dst, iWidth, iHeight);
    RepairEdges(dst, iWidth, iHeight);
}

void CopySurface(const CoreSurface& src, CoreSurface& dst)
{
    // The copied indexes keep their colours only if the palette comes along.
    if (src.fmt.IsPalettized() && dst.fmt.IsPalettized())
        *dst.fmt.palette = *src.fmt.palette;
    Blit(src, dst);
}

std::unique_ptr<CoreSurface> ConvertSurface(const CoreSurface& src, int iWidth, int iHeight,
                                            const PixelFormatDesc& layout)
{
    // Null tells the caller that src already fits and can be used as it is.
    if (iWidth == src.w && iHeight == src.h && layout == src.fmt.GetLayout())
        return nullptr;

    // If the new size is larger, the added area stays zero except for the edge that Blit repeats.
    auto pConverted = CreateSurface(iWidth, iHeight, layout);
    CopySurface(src, *pConverted);
    return pConverted;
}

void ConvertSurface(std::unique_ptr<CoreSurface>& pSurface, int iWidth, int iHeight, const PixelFormatDesc& layout)
{
    // Replacing the surface frees the old one, so pointers to it or to its own pixels end here.
    if (auto pConverted = ConvertSurface(*pSurface, iWidth, iHeight, layout))
        pSurface = std::move(pConverted);
}

void FlipVertically(CoreSurface& surface)
{
    // Stops halfway, or the rows would be swapped back: of 5 rows, 0 and 4 then 1 and 3 trade
    // places, and 2 stays. The range ends at column w, so padding is not moved.
    for (int y = 0; y < surface.h / 2; ++y)
        std::swap_ranges(surface.GetRow(y), surface.GetAddress(surface.w, y), surface.GetRow(surface.h - 1 - y));
}

// Takes the height first, unlike CreateSurface.
std::unique_ptr<CoreSurface> MakeBlankSurface(int iHeight, int iWidth)
{
    auto pSurface = CreateSurface(iWidth, iHeight, LAYOUT_PALETTIZED);
    // New pixels are zero, so each one points at entry 0 and shows this colour.
    pSurface->fmt.palette->colors[0] = {0xFF, 0x10, 0xFF, 0xFF};
    return pSurface;
}
} // namespace CoreSurfaceUtils
