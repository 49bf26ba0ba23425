/*
 * Classifies and rewrites the transparency of a surface, by palette entry where there is a palette
 * and by pixel otherwise. FindAlphaTraits only reads, whereas UnifyTransparentColor and
 * ApplyColorKey change colours. Direct-colour pixels are tested in their encoded form, with alpha
 * left at its place in the pixel, so that a test is one mask and compare. ApplyColorKey may put a
 * new surface in the caller's pointer, so a reference to the old one must not be kept across the
 * call.
 */
#include "image/CoreSurfaceUtils.h"

#include <algorithm>
#include <span>

namespace CoreSurfaceUtils
{
namespace
{
constexpr CoreSurfaceColor HOT_PINK{0xFF, 0, 0xFF, 0xFF};
// What hot pink becomes in an image that has been through a 16-bit format.
constexpr CoreSurfaceColor HOT_PINK_16{0xF8, 0, 0xF8, 0xFF};

uint32_t GetPixel(const CoreSurface& surface, int x, int y)
{
    return DecodePixel(surface.GetAddress(x, y), surface.fmt.BytesPerPixel);
}

// From 0 to GetFullAlpha.
uint32_t GetAlphaBits(const CoreSurfaceFormat& format, uint32_t iPixel)
{
    return format.IsPalettized() ? format.palette->colors[iPixel].a : iPixel & format.Mask[CHANNEL_A];
}

uint32_t GetFullAlpha(const CoreSurfaceFormat& format)
{
    return format.IsPalettized() ? 0xFF : format.Mask[CHANNEL_A];
}

// True means only that transparency is possible: a palette entry that isn't opaque counts even if
// no pixel uses it. Entries past ncolors are ignored.
bool CanBeTransparent(const CoreSurfaceFormat& format)
{
    if (!format.IsPalettized())
        return format.HasAlphaMask();
    const auto colors = std::span(format.palette->colors).first(format.palette->ncolors);
    return std::ranges::any_of(colors, [](CoreSurfaceColor color) { return color.a != 0xFF; });
}

// The colour of the first or the last visible pixel, or black.
CoreSurfaceColor FindOpaqueRGB(const CoreSurface& surface, bool bBackwards)
{
    // Any alpha above 0 counts as visible. Going backwards mirrors both coordinates, so in a 4 x 3
    // surface the search starts at (3, 2) and ends at (0, 0).
    for (int y = 0; y < surface.h; ++y)
        for (int x = 0; x < surface.w; ++x)
        {
            const uint32_t iPixel =
                bBackwards ? GetPixel(surface, surface.w - 1 - x, surface.h - 1 - y) : GetPixel(surface, x, y);
            if (GetAlphaBits(surface.fmt, iPixel) != 0)
                return surface.fmt.GetRGB(iPixel);
        }
    return {};
}

// Replaces every pixel whose bits under iMask are iFrom.
void ReplacePixels(CoreSurface& surface, uint32_t iMask, uint32_t iFrom, uint32_t iTo)
{
    const int iBytes = surface.fmt.BytesPerPixel;
    // A row ends at its width and not at the pitch, so padding is left alone.
    for (int y = 0; y < surface.h; ++y)
        for (uint8_t *p = surface.GetRow(y), *pEnd = surface.GetAddress(surface.w, y); p != pEnd; p += iBytes)
            if ((DecodePixel(p, iBytes) & iMask) == iFrom)
                EncodePixel(p, iBytes, iTo);
}

// Writes the whole of transparent, so its alpha has to be 0 for the pixels to stay invisible. A
// direct-colour format must have an alpha mask, since with a mask of 0 every pixel would match.
void SetTransparentRGB(CoreSurface& surface, CoreSurfaceColor transparent)
{
    if (!surface.fmt.IsPalettized())
        return ReplacePixels(surface, surface.fmt.Mask[CHANNEL_A], 0, SetRGBAV(surface.fmt, transparent));

    for (CoreSurfaceColor& color : surface.fmt.palette->colors)
        if (color.a == 0)
            color = transparent;
}

bool HasColorInBorderRows(const CoreSurface& surface, uint32_t iPixel)
{
    for (int x = 0; x < surface.w; ++x)
        if (GetPixel(surface, x, 0) == iPixel || GetPixel(surface, x, surface.h - 1) == iPixel)
            return true;
    return false;
}
} // namespace

AlphaTraits FindAlphaTraits(const CoreSurface& surface)
{
    AlphaTraits traits = TRAIT_OPAQUE;
    if (!CanBeTransparent(surface.fmt))
        return traits;

    const uint32_t iFullAlpha = GetFullAlpha(surface.fmt);
    for (int y = 0; y < surface.h; ++y)
        for (int x = 0; x < surface.w; ++x)
        {
            const uint32_t iAlpha = GetAlphaBits(surface.fmt, GetPixel(surface, x, y));
            // On-off is provisional, so the scan goes on, while one value in between settles it.
            // Alphas of 0, 255 and 128 give on-off at the first pixel and graded at the third.
            if (iAlpha == 0)
                traits = TRAIT_ON_OFF_ALPHA;
            else if (iAlpha != iFullAlpha)
                return TRAIT_GRADED_ALPHA;
        }
    return traits;
}

void UnifyTransparentColor(CoreSurface& surface)
{
    if (!CanBeTransparent(surface.fmt))
        return;

    // A picture that begins and ends in one colour most likely has an outline of it.
    const CoreSurfaceColor first = FindOpaqueRGB(surface, false);
    SetTransparentRGB(surface, first == FindOpaqueRGB(surface, true) ? first : CoreSurfaceColor{});
}

void ApplyColorKey(std::unique_ptr<CoreSurface>& pSurface)
{
    if (pSurface->fmt.IsPalettized())
    {
        // Only the alpha of an entry changes, so the pixels keep their indices.
        for (CoreSurfaceColor key : {HOT_PINK_16, HOT_PINK})
            if (const auto iIndex = pSurface->fmt.MapRGBA(key))
                pSurface->fmt.palette->colors[*iIndex].a = 0;
        return;
    }

    // Has to come before the key is encoded, since the key depends on the surface's final layout.
    if (!pSurface->fmt.HasAlphaMask())
        ConvertSurface(pSurface, pSurface->w, pSurface->h, LAYOUT_ABGR);

    // Only one shade is keyed here: the 16-bit one if it occurs in the top or bottom row,
    // otherwise the pure one. The whole pixel has to match, alpha included.
    uint32_t iKey = SetRGBAV(pSurface->fmt, HOT_PINK_16);
    if (!HasColorInBorderRows(*pSurface, iKey))
        iKey = SetRGBAV(pSurface->fmt, HOT_PINK);
    ReplacePixels(*pSurface, UINT32_MAX, iKey, 0);
}
} // namespace CoreSurfaceUtils
