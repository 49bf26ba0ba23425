// Dithering, in 16.16 fixed point: the whole part is the destination's value, the fraction what it can't hold.

#include "image/CoreSurfaceUtils.h"

#include "core/Assert.h"

#include <algorithm>

namespace CoreSurfaceUtils
{
namespace
{
constexpr int FRACTION_BITS = 16;
constexpr int ONE = 1 << FRACTION_BITS;

// In sixteenths of a destination step.
constexpr int BAYER_MATRIX[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Calls quantize(x, y, channel, scaled value) for red, green and blue of each pixel, in reading order.
template <class Quantize>
void Dither(const CoreSurface& src, CoreSurface& dst, Quantize quantize)
{
    ASSERT(dst.format->BytesPerPixel > 1);

    const auto srcBits = GetBitsPerChannel(src.fmt);
    const auto dstBits = GetBitsPerChannel(dst.fmt);
    int scales[NUM_COLOR_CHANNELS];
    for (int c = 0; c < NUM_COLOR_CHANNELS; ++c)
        scales[c] = srcBits[c] == 0 ? 0 : ((1 << dstBits[c]) - 1) * ONE / ((1 << srcBits[c]) - 1);
    const bool bHasAlpha = srcBits[CHANNEL_A] != 0;
    const int iOpaque = (1 << dstBits[CHANNEL_A]) - 1;

    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
        {
            CoreSurfaceColor raw = GetRawRGBAVAt(src, x, y);
            for (int c = CHANNEL_R; c <= CHANNEL_B; ++c)
                raw[c] = quantize(x, y, c, raw[c] * scales[c] + 1);
            raw.a = bHasAlpha ? (raw.a * scales[CHANNEL_A] + ONE / 2 - 1) >> FRACTION_BITS : iOpaque;
            SetRawRGBAVAt(dst, x, y, raw);
        }
}
} // namespace

void OrderedDither(const CoreSurface& src, CoreSurface& dst)
{
    Dither(src, dst,
           [](int x, int y, int, int iScaled)
           { return (iScaled + BAYER_MATRIX[y % 4][x % 4] * (ONE / 16)) >> FRACTION_BITS; });
}

void ErrorDiffusionDither(const CoreSurface& src, CoreSurface& dst)
{
    // The error goes to the next pixel of the row and no further.
    int errors[NUM_COLOR_CHANNELS] = {};
    Dither(src, dst,
           [&](int x, int, int iChannel, int iScaled)
           {
               const int iSum = iScaled + (x == 0 ? 0 : errors[iChannel]);
               const int iValue = std::min(iSum >> FRACTION_BITS, 0xFF);
               errors[iChannel] = iSum - iValue * ONE;
               return iValue;
           });
}
} // namespace CoreSurfaceUtils
