/*
 * Turns surfaces into 8-bit ones with a palette, either a fixed ramp of gray and alpha or colours
 * chosen from the picture. Palettize copies the pixels, counts their distinct colours, has
 * MedianCut divide these into boxes and average each box into an entry, and lets MapPixels pick an
 * entry for each pixel. Pixels, histogram and palette share one channel range, 0 to iMaxValue,
 * until the mapping is done; only then is the palette stretched to 0 to 255. The boxes are spans
 * over one histogram, which SplitBox sorts in place, so it must outlive them.
 */
#include "image/CoreSurfaceUtils.h"

#include "core/Assert.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <span>
#include <unordered_map>
#include <vector>

namespace CoreSurfaceUtils
{
namespace
{
constexpr size_t MAX_HISTOGRAM_COLORS = 32767;

struct ColorCount
{
    CoreSurfaceColor color;
    int iCount;
};

// A part of the histogram that will become one palette entry.
struct Box
{
    std::span<ColorCount> colors;
    int iPixels;
};

// Alpha is part of the key, so colours that differ only in alpha are counted and matched apart.
uint32_t GetKey(CoreSurfaceColor color)
{
    return std::bit_cast<uint32_t>(color);
}

// A bit count of 0 is a constant at full strength.
uint8_t ScaleToByte(int iValue, int iBits)
{
    // With 4 bits, 5 becomes 255 / 15 * 5 = 85.
    return iBits == 0 ? 0xFF : std::lround(255.f / ((1 << iBits) - 1) * iValue);
}

// Rounds to the nearest value: 200 of 255 becomes (25400 + 127) / 255 = 100 of 127, and scaling
// that back gives 201.
uint8_t Rescale(int iValue, int iOldMax, int iNewMax)
{
    return (iValue * iNewMax + iOldMax / 2) / iOldMax;
}

// Empty if there are too many colours.
std::vector<ColorCount> BuildHistogram(const std::vector<CoreSurfaceColor>& pixels)
{
    std::vector<ColorCount> histogram;
    std::unordered_map<uint32_t, size_t> positions;
    for (CoreSurfaceColor color : pixels)
    {
        // The size before the push is the index that a new colour will get.
        const auto [it, bIsNew] = positions.try_emplace(GetKey(color), histogram.size());
        if (bIsNew)
            histogram.push_back({color, 0});
        if (histogram.size() > MAX_HISTOGRAM_COLORS)
            return {};
        ++histogram[it->second].iCount;
    }
    return histogram;
}

// Needs at least one colour. Only a wider range replaces the choice, so on a tie alpha comes
// first, then red, green and blue.
int FindWidestChannel(std::span<const ColorCount> colors)
{
    int iWidest = CHANNEL_A, iWidestRange = -1;
    for (int c : {CHANNEL_A, CHANNEL_R, CHANNEL_G, CHANNEL_B})
    {
        const auto [low, high] = std::ranges::minmax(colors, {}, [c](const ColorCount& e) { return e.color[c]; });
        if (const int iRange = high.color[c] - low.color[c]; iRange > iWidestRange)
        {
            iWidest = c;
            iWidestRange = iRange;
        }
    }
    return iWidest;
}

// Cuts the box where half of its pixels lie on either side, and returns the upper part.
Box SplitBox(Box& box)
{
    const int iChannel = FindWidestChannel(box.colors);
    std::ranges::stable_sort(box.colors, {}, [iChannel](const ColorCount& e) { return e.color[iChannel]; });

    // The box needs at least two colours, and the limits on iCut leave one or more on each side.
    // With counts of 1, 1 and 8, half of the pixels is 5, but the lower part stops at two colours
    // and 2 pixels, because the last colour is kept for the upper part.
    size_t iCut = 1;
    int iLowerPixels = box.colors[0].iCount;
    while (iCut < box.colors.size() - 1 && iLowerPixels < box.iPixels / 2)
        iLowerPixels += box.colors[iCut++].iCount;

    const Box upper{box.colors.subspan(iCut), box.iPixels - iLowerPixels};
    box = {box.colors.first(iCut), iLowerPixels};
    return upper;
}

// Weighted by pixel count and rounded down: three pixels of 10 and one of 20 give 50 / 4 = 12. The
// sum has 64 bits because 255 times some 8.5 million pixels no longer fits in 32.
CoreSurfaceColor GetAverageColor(const Box& box)
{
    CoreSurfaceColor average;
    for (int c = 0; c < NUM_COLOR_CHANNELS; ++c)
    {
        int64_t iSum = 0;
        for (const ColorCount& entry : box.colors)
            iSum += int64_t{entry.color[c]} * entry.iCount;
        average[c] = iSum / box.iPixels;
    }
    return average;
}

std::vector<CoreSurfaceColor> MedianCut(std::vector<ColorCount> histogram, int iPixels, size_t iMaxBoxes)
{
    std::vector<Box> boxes{{histogram, iPixels}};
    // While there are fewer boxes than colours, some box holds at least two, so the search below
    // finds one to split.
    while (boxes.size() < std::min(iMaxBoxes, histogram.size()))
    {
        boxes.push_back(SplitBox(*std::ranges::find_if(boxes, [](const Box& box) { return box.colors.size() >= 2; })));
        // Fullest first, so that the next cut goes to the box with the most pixels among those
        // that can still be cut.
        std::ranges::stable_sort(boxes, std::greater{}, &Box::iPixels);
    }

    std::vector<CoreSurfaceColor> palette(boxes.size());
    std::ranges::transform(boxes, palette.begin(), GetAverageColor);
    return palette;
}

// Finds the nearest palette entry, searching once for each colour.
class ColorMatcher
{
public:
    // Keeps a reference, so the palette must outlive the matcher.
    explicit ColorMatcher(const std::vector<CoreSurfaceColor>& palette) : m_Palette(palette) {}

    uint8_t Match(CoreSurfaceColor color)
    {
        const auto [it, bIsNew] = m_Matches.try_emplace(GetKey(color));
        if (bIsNew)
            it->second = Search(color);
        return it->second;
    }

private:
    // Compares squared distances over all four channels. On a tie the earlier entry stays, which
    // in a palette from MedianCut stands for at least as many pixels.
    uint8_t Search(CoreSurfaceColor color) const
    {
        int iBest = 0, iBestDistance = INT_MAX, i = 0;
        for (CoreSurfaceColor entry : m_Palette)
        {
            const int r = entry.r - color.r, g = entry.g - color.g, b = entry.b - color.b, a = entry.a - color.a;
            if (const int iDistance = r * r + g * g + b * b + a * a; iDistance < iBestDistance)
            {
                iBest = i;
                iBestDistance = iDistance;
            }
            ++i;
        }
        return iBest;
    }

    const std::vector<CoreSurfaceColor>& m_Palette;
    std::unordered_map<uint32_t, uint8_t> m_Matches;
};

// Floyd-Steinberg error diffusion over one row and the next. Each has a spare column at either end.
class ErrorRows
{
public:
    explicit ErrorRows(int iWidth) : m_ThisRow(iWidth + 2), m_NextRow(iWidth + 2) {}

    CoreSurfaceColor Adjust(int x, CoreSurfaceColor color, int iMaxValue) const
    {
        for (int c = 0; c < NUM_COLOR_CHANNELS; ++c)
            color[c] = std::clamp(color[c] + m_ThisRow[x + 1][c] / SCALE, 0, iMaxValue);
        return color;
    }

    // The wanted colour already includes earlier errors, so what one pixel can't show travels on.
    // A difference of 10 makes iSixteenth 640, and the shares 4480, 1920, 3200 and 640 add up to
    // 10 * SCALE. At an edge, a share lands in a spare column, which Adjust doesn't read.
    void Spread(int x, int iDirection, CoreSurfaceColor wanted, CoreSurfaceColor chosen)
    {
        for (int c = 0; c < NUM_COLOR_CHANNELS; ++c)
        {
            const int iSixteenth = (wanted[c] - chosen[c]) * SCALE / 16;
            m_ThisRow[x + 1 + iDirection][c] += 7 * iSixteenth;
            m_NextRow[x + 1 - iDirection][c] += 3 * iSixteenth;
            m_NextRow[x + 1][c] += 5 * iSixteenth;
            m_NextRow[x + 1 + iDirection][c] += iSixteenth;
        }
    }

    void EndRow()
    {
        std::swap(m_ThisRow, m_NextRow);
        // The swapped-out row still holds errors that have been used; left there, they would come
        // back two rows further down.
        std::ranges::fill(m_NextRow, Error{});
    }

private:
    // Lets an error keep its fraction while shares add up; Adjust divides it out.
    static constexpr int SCALE = 1024;
    using Error = std::array<int, NUM_COLOR_CHANNELS>;

    std::vector<Error> m_ThisRow, m_NextRow;
};

void MapPixels(const std::vector<CoreSurfaceColor>& pixels, const std::vector<CoreSurfaceColor>& palette, int iMaxValue,
               bool bDither, CoreSurface& dst)
{
    ColorMatcher matcher(palette);
    ErrorRows errors(dst.w);
    for (int y = 0; y < dst.h; ++y)
    {
        // Turning round at each row keeps the error from drifting to one side.
        const int iDirection = y % 2 == 0 ? 1 : -1;
        for (int x = iDirection > 0 ? 0 : dst.w - 1; x >= 0 && x < dst.w; x += iDirection)
        {
            // Without dithering the errors stay 0 and the pixel comes back as it was.
            const CoreSurfaceColor wanted = errors.Adjust(x, pixels[y * dst.w + x], iMaxValue);
            const uint8_t iIndex = matcher.Match(wanted);
            dst.GetRow(y)[x] = iIndex;
            if (bDither)
                errors.Spread(x, iDirection, wanted, palette[iIndex]);
        }
        errors.EndRow();
    }
}

void RescaleColors(std::span<CoreSurfaceColor> colors, int iOldMax, int iNewMax)
{
    for (CoreSurfaceColor& color : colors)
        for (int c = 0; c < NUM_COLOR_CHANNELS; ++c)
            color[c] = Rescale(color[c], iOldMax, iNewMax);
}
} // namespace

void Palettize(std::unique_ptr<CoreSurface>& pSurface, int iColors, bool bDither)
{
    ASSERT(iColors != 0);
    const int iWidth = pSurface->w, iHeight = pSurface->h;
    ASSERT(iWidth > 0 && iHeight > 0);

    std::vector<CoreSurfaceColor> pixels(static_cast<size_t>(iWidth) * iHeight);
    // The temporary surface borrows the vector's memory without gaps between the rows, which is
    // why MapPixels can index it by y * dst.w + x.
    Blit(*pSurface, *CreateSurfaceFrom(iWidth, iHeight, LAYOUT_RGBA, pixels.data(), iWidth * sizeof(pixels[0])));

    // Drop precision until the colours are few enough to count.
    int iMaxValue = 0xFF;
    std::vector<ColorCount> histogram;
    // The maximum goes through 255, 127, 63, 31, 15 and 7 and no further, since 8 values in each
    // of four channels make at most 4096 colours.
    while ((histogram = BuildHistogram(pixels)).empty())
    {
        RescaleColors(pixels, iMaxValue, iMaxValue / 2);
        iMaxValue /= 2;
    }

    std::vector<CoreSurfaceColor> palette =
        MedianCut(std::move(histogram), pixels.size(), std::min(iColors, CoreSurfacePalette::MAX_COLORS));
    // This frees the source, which is no longer needed now that its pixels are copied.
    pSurface = CreateSurface(iWidth, iHeight, LAYOUT_PALETTIZED);
    MapPixels(pixels, palette, iMaxValue, bDither, *pSurface);

    RescaleColors(palette, iMaxValue, 0xFF);
    std::ranges::copy(palette, pSurface->fmt.palette->colors.begin());
    pSurface->fmt.palette->ncolors = palette.size();
}

std::unique_ptr<CoreSurface> PalettizeToGrayscale(const CoreSurface& src, int iGrayBits, int iAlphaBits)
{
    // A source without alpha gets 0 alpha bits, and ScaleToByte then makes every entry opaque.
    iAlphaBits = std::min(iAlphaBits, GetBitsPerChannel(src.fmt)[CHANNEL_A]);
    const int iTotalBits = iGrayBits + iAlphaBits;
    ASSERT(iTotalBits <= 8);

    auto pDst = CreateSurface(src.w, src.h, LAYOUT_PALETTIZED);
    // With 4 bits for each, a pixel of gray 90 and alpha 170 gets the index 10 << 4 | 5 = 165, and
    // entry 165 holds gray 85 and alpha 170.
    for (int i = 0; i < 1 << iTotalBits; ++i)
    {
        const uint8_t iGray = ScaleToByte(i & ((1 << iGrayBits) - 1), iGrayBits);
        pDst->fmt.palette->colors[i] = {iGray, iGray, iGray, ScaleToByte(i >> iGrayBits, iAlphaBits)};
    }

    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
        {
            const CoreSurfaceColor color = GetRGBAVAt(src, x, y);
            const int iGray = (color.r + color.g + color.b) / 3;
            pDst->GetRow(y)[x] = iGray >> (8 - iGrayBits) | (color.a >> (8 - iAlphaBits)) << iGrayBits;
        }
    return pDst;
}
} // namespace CoreSurfaceUtils
