#pragma once

#include "core/CStdStr.h"
#include "image/CoreSurface.h"

class CoreFile;

// Operations on surfaces. Those that take the owning pointer may put a new surface in it.
namespace CoreSurfaceUtils
{
// Pixel access. Raw values are in the channel's own range (0 to 31 for five bits), the others in 0 to 255.
// Inline, since every loop over the pixels of a picture calls them.
inline uint32_t DecodePixel(const uint8_t* p, int iBytesPerPixel)
{
    switch (iBytesPerPixel)
    {
    case 1: return p[0];
    case 2: return p[0] | p[1] << 8;
    case 3: return p[0] | p[1] << 8 | p[2] << 16;
    case 4: return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24;
    default: return 0;
    }
}

inline void EncodePixel(uint8_t* p, int iBytesPerPixel, uint32_t iPixel)
{
    switch (iBytesPerPixel)
    {
    case 4: p[3] = iPixel >> 24; [[fallthrough]];
    case 3: p[2] = iPixel >> 16; [[fallthrough]];
    case 2: p[1] = iPixel >> 8; [[fallthrough]];
    case 1: p[0] = iPixel;
    }
}

CoreSurfaceColor GetRawRGBAV(uint32_t iPixel, const CoreSurfaceFormat& format);
CoreSurfaceColor GetRawRGBAVAt(const CoreSurface& surface, int x, int y);
// A format without alpha reads as opaque.
CoreSurfaceColor GetRGBAV(uint32_t iPixel, const CoreSurface& surface);
CoreSurfaceColor GetRGBAVAt(const CoreSurface& surface, int x, int y);
uint32_t SetRawRGBAV(const CoreSurfaceFormat& format, CoreSurfaceColor raw);
void SetRawRGBAVAt(CoreSurface& surface, int x, int y, CoreSurfaceColor raw);
uint32_t SetRGBAV(const CoreSurfaceFormat& format, CoreSurfaceColor color);
void SetRGBAVAt(CoreSurface& surface, int x, int y, CoreSurfaceColor color);
std::array<int, NUM_COLOR_CHANNELS> GetBitsPerChannel(const CoreSurfaceFormat& format);

// Copies the overlap to the top left of dst, converting the pixels, and repeats its last column and row once so that
// filtering at the picture's edge doesn't pick up the padding. Direct colour can't go into a palettized surface.
void Blit(const CoreSurface& src, CoreSurface& dst);
// Blit, taking the palette along.
void CopySurface(const CoreSurface& src, CoreSurface& dst);
// A copy in the given size and layout, cropped or padded but not scaled; null if src has both already.
std::unique_ptr<CoreSurface> ConvertSurface(const CoreSurface& src, int iWidth, int iHeight,
                                            const PixelFormatDesc& layout);
void ConvertSurface(std::unique_ptr<CoreSurface>& pSurface, int iWidth, int iHeight, const PixelFormatDesc& layout);
void FlipVertically(CoreSurface& surface);

enum AlphaTraits
{
    TRAIT_GRADED_ALPHA,
    TRAIT_OPAQUE,
    TRAIT_ON_OFF_ALPHA
};
AlphaTraits FindAlphaTraits(const CoreSurface& surface);
// Gives all fully transparent pixels one colour, so that filtering doesn't fringe the picture with hidden ones.
void UnifyTransparentColor(CoreSurface& surface);
// Makes hot pink transparent.
void ApplyColorKey(std::unique_ptr<CoreSurface>& pSurface);
// The stand-in for an image that failed to load.
std::unique_ptr<CoreSurface> MakeBlankSurface(int iHeight, int iWidth);

// The raw dump in which the banner cache keeps its images. A missing or damaged file loads as null.
bool SaveSurface(const CoreSurface& surface, const CStdStr& sPath);
std::unique_ptr<CoreSurface> LoadSurface(const CStdStr& sPath);

// Write and flush an open file; false, with the file's error text set, if any of it failed.
bool SaveBMP(const CoreSurface& surface, CoreFile& file);
bool SaveJPEG(const CoreSurface& surface, CoreFile& file, bool bHighQuality);

// Scales to the given size, at least 1 x 1. The result has 32 bits a pixel.
void Zoom(std::unique_ptr<CoreSurface>& pSurface, int iWidth, int iHeight);
// Fills dst, of the same layout, from a quadrilateral of src. The corners are x, y pairs from 0 to 1 and go to the top
// left, bottom left, bottom right and top right.
void BlitQuadBilinear(const CoreSurface& src, CoreSurface& dst, const std::array<float, 8>& corners);

// Fill dst, a direct-colour surface of the same size with fewer bits a channel. Alpha is rounded, not dithered.
void OrderedDither(const CoreSurface& src, CoreSurface& dst);
void ErrorDiffusionDither(const CoreSurface& src, CoreSurface& dst);

// An 8-bit copy whose indices hold gray in their low bits and alpha above it.
std::unique_ptr<CoreSurface> PalettizeToGrayscale(const CoreSurface& src, int iGrayBits, int iAlphaBits);
// Reduces to a palette of at most iColors by median cut.
void Palettize(std::unique_ptr<CoreSurface>& pSurface, int iColors, bool bDither);
} // namespace CoreSurfaceUtils
