// Bilinear resampling.

#include "image/CoreSurfaceUtils.h"

#include "core/Assert.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace CoreSurfaceUtils
{
namespace
{
// The two source pixels along one axis that a destination pixel mixes.
struct Sample
{
    int i0;
    int i1;
    float fWeight; // of i0
};

// The first and the last pixels of both line up.
Sample GetEnlargingSample(int i, int iSrcLength, int iDstLength)
{
    // Used only when the destination is longer, so it has at least 2 pixels and the divisor isn't
    // 0. From 3 pixels to 5, i = 1 lies at 0.5 and mixes pixels 0 and 1 equally; i = 4 lies at 2,
    // where i1 is held at the last pixel.
    const float fPosition = static_cast<float>(i) * (iSrcLength - 1) / (iDstLength - 1);
    const int i0 = static_cast<int>(fPosition);
    return {std::min(i0, iSrcLength - 1), std::min(i0 + 1, iSrcLength - 1), 1 - (fPosition - i0)};
}

// Samples a quarter of the scale to either side of the destination pixel's centre. From 4 pixels
// to 2, the first centre is 1, the samples are pixels 0 and 1, and each weighs 0.5. With equal
// lengths both fall in the same pixel, which keeps its value.
Sample GetShrinkingSample(int i, int iSrcLength, int iDstLength)
{
    const double fScale = static_cast<double>(iSrcLength) / iDstLength;
    const double fCenter = (i + 0.5) * fScale;
    const int i0 = static_cast<int>(fCenter - fScale / 4);
    const int i1 = static_cast<int>(fCenter + fScale / 4);
    return {i0, i1, i0 == i1 ? 1 : static_cast<float>(1 - (fCenter - (i0 + 0.5)) / (i1 - i0))};
}

// Computed once for each axis, so that ZoomPass needn't work out positions again for every pixel.
std::vector<Sample> ZoomAxisTable(int iSrcLength, int iDstLength)
{
    const auto GetSample = iSrcLength < iDstLength ? GetEnlargingSample : GetShrinkingSample;
    std::vector<Sample> samples;
    for (int i = 0; i < iDstLength; ++i)
        samples.push_back(GetSample(i, iSrcLength, iDstLength));
    return samples;
}

// Both surfaces must have 4 bytes a pixel and the same layout, since bytes are mixed by their
// place in the pixel, whichever channel they hold.
void ZoomPass(const CoreSurface& src, CoreSurface& dst)
{
    const std::vector<Sample> columns = ZoomAxisTable(src.w, dst.w);
    const std::vector<Sample> rows = ZoomAxisTable(src.h, dst.h);
    for (int y = 0; y < dst.h; ++y)
    {
        const uint8_t* pRow0 = src.GetRow(rows[y].i0);
        const uint8_t* pRow1 = src.GetRow(rows[y].i1);
        const float wy = rows[y].fWeight;
        uint8_t* pOut = dst.GetRow(y);
        for (const auto [x0, x1, wx] : columns)
            for (int c = 0; c < 4; ++c)
            {
                const float fUpper = wx * pRow0[x0 * 4 + c] + (1 - wx) * pRow0[x1 * 4 + c];
                const float fLower = wx * pRow1[x0 * 4 + c] + (1 - wx) * pRow1[x1 * 4 + c];
                *pOut++ = static_cast<uint8_t>(wy * fUpper + (1 - wy) * fLower + 0.5f);
            }
    }
}

// Two samples can't cover more than a halving, so larger changes go in steps.
int GetNextLength(int iLength, int iTarget)
{
    // From 100 to 30 the lengths are 50 and 30; from 100 to 1000 they are 200, 400, 800 and 1000.
    // As the target is at least 1, the result can't become 0.
    return std::lrint(std::clamp<double>(iTarget, iLength / 2.0, iLength * 2.0));
}

Sample GetSampleAt(float fPosition, int iLength)
{
    // Pixel centres lie at half positions: 2.25 is between the centres 1.5 and 2.5, so i0 is 1, i1
    // is 2 and i0 weighs 0.25.
    const int iUnclamped = static_cast<int>(fPosition - 0.5f);
    const int i0 = std::clamp(iUnclamped, 0, iLength - 1);
    return {i0, std::clamp(iUnclamped + 1, 0, iLength - 1), 1 - (fPosition - (i0 + 0.5f))};
}

CoreSurfaceColor SampleRawBilinear(const CoreSurface& src, float fX, float fY)
{
    const auto [x0, x1, wx] = GetSampleAt(fX, src.w);
    const auto [y0, y1, wy] = GetSampleAt(fY, src.h);
    const CoreSurfaceColor p00 = GetRawRGBAVAt(src, x0, y0), p10 = GetRawRGBAVAt(src, x1, y0);
    const CoreSurfaceColor p01 = GetRawRGBAVAt(src, x0, y1), p11 = GetRawRGBAVAt(src, x1, y1);

    CoreSurfaceColor raw;
    for (int c = 0; c < NUM_COLOR_CHANNELS; ++c)
    {
        const float fValue = wy * (wx * p00[c] + (1 - wx) * p10[c]) + (1 - wy) * (wx * p01[c] + (1 - wx) * p11[c]);
        raw[c] = std::clamp<long>(std::lround(fValue), 0, 0xFF);
    }
    return raw;
}
} // namespace

void Zoom(std::unique_ptr<CoreSurface>& pSurface, int iWidth, int iHeight)
{
    if (!pSurface)
        return;
    ASSERT(std::min({iWidth, iHeight, pSurface->w, pSurface->h}) >= 1);

    // ZoomPass steps through 4 bytes a pixel. The conversion also turns palette indices, which
    // can't be mixed, into colours.
    if (pSurface->fmt.BytesPerPixel != 4)
        ConvertSurface(pSurface, pSurface->w, pSurface->h, LAYOUT_RGBA);

    // Each step makes a new surface and frees the one before. An axis that has reached its length
    // is copied unchanged while the other goes on.
    while (pSurface->w != iWidth || pSurface->h != iHeight)
    {
        auto pNext = CreateSurface(GetNextLength(pSurface->w, iWidth), GetNextLength(pSurface->h, iHeight),
                                   pSurface->fmt.GetLayout());
        ZoomPass(*pSurface, *pNext);
        pSurface = std::move(pNext);
    }
}

void BlitQuadBilinear(const CoreSurface& src, CoreSurface& dst, const std::array<float, 8>& corners)
{
    ASSERT(src.format->BytesPerPixel == dst.format->BytesPerPixel);

    // One coordinate, 0 for x or 1 for y, of the point s across and t down the quadrilateral.
    const auto GetCoordinate = [&](int iAxis, float s, float t)
    {
        // t runs down both sides, the left one from the first pair to the second and the right one
        // from the fourth to the third; s then runs across between the two points.
        const float fLeft = std::lerp(corners[0 + iAxis], corners[2 + iAxis], t);
        const float fRight = std::lerp(corners[6 + iAxis], corners[4 + iAxis], t);
        return std::lerp(fLeft, fRight, s);
    };

    for (int y = 0; y < dst.h; ++y)
        for (int x = 0; x < dst.w; ++x)
        {
            // Neither reaches 1: with 4 columns, s is 0, 0.25, 0.5 and 0.75.
            const float s = static_cast<float>(x) / dst.w;
            const float t = static_cast<float>(y) / dst.h;
            CoreSurfaceColor raw =
                SampleRawBilinear(src, GetCoordinate(0, s, t) * src.w, GetCoordinate(1, s, t) * src.h);
            // There is no alpha to sample, so the pixel gets the highest raw value that dst can
            // hold: a mask of 0xF000 shifted by 12 gives 15.
            if (!src.fmt.HasAlphaMask())
                raw.a = dst.fmt.Mask[CHANNEL_A] >> dst.fmt.Shift[CHANNEL_A];
            SetRawRGBAVAt(dst, x, y, raw);
        }
}
} // namespace CoreSurfaceUtils
