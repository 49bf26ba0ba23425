#pragma once

#include "image/PixelFormatDesc.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>

// Red, green, blue and alpha, a byte each.
struct CoreSurfaceColor
{
    uint8_t r = 0, g = 0, b = 0, a = 0;

    uint8_t& operator[](int iChannel) { return iChannel == 0 ? r : iChannel == 1 ? g : iChannel == 2 ? b : a; }
    uint8_t operator[](int iChannel) const { return iChannel == 0 ? r : iChannel == 1 ? g : iChannel == 2 ? b : a; }
    bool operator==(const CoreSurfaceColor&) const = default;
};

struct CoreSurfacePalette
{
    static constexpr int MAX_COLORS = 256;

    std::array<CoreSurfaceColor, MAX_COLORS> colors{};
    int32_t ncolors = MAX_COLORS;

    // Entry i is opaque gray i.
    static CoreSurfacePalette GrayRamp();

    // The first entry that equals the colour, or -1.
    int FindColor(CoreSurfaceColor color) const;
    // The first entry with the least sum of channel differences, or -1 if the palette is empty.
    int FindClosestColor(CoreSurfaceColor color) const;
};

// How a surface stores its pixels. A channel's value is (pixel & Mask) >> Shift, and << Loss scales it to 8 bits.
// One byte a pixel means palettized: only then is there a palette, and masks, shifts and losses are zero.
struct CoreSurfaceFormat
{
    int BytesPerPixel = 0;
    int BitsPerPixel = 0;
    std::array<uint32_t, NUM_COLOR_CHANNELS> Mask{};
    std::array<uint32_t, NUM_COLOR_CHANNELS> Shift{};
    std::array<uint8_t, NUM_COLOR_CHANNELS> Loss{};
    std::unique_ptr<CoreSurfacePalette> palette;

    bool IsPalettized() const { return BytesPerPixel == 1; }
    bool HasAlphaMask() const { return Mask[CHANNEL_A] != 0; }
    PixelFormatDesc GetLayout() const { return {BitsPerPixel, Mask}; }
    bool SameLayout(const CoreSurfaceFormat& other) const { return GetLayout() == other.GetLayout(); }

    // The pixel's colour; its alpha is left at 0.
    CoreSurfaceColor GetRGB(uint32_t iPixel) const;
    // The pixel value of a colour; none if the palette lacks that exact colour.
    std::optional<uint32_t> MapRGBA(CoreSurfaceColor color) const;
};

void SetupFormat(CoreSurfaceFormat& format, const PixelFormatDesc& layout);

// Zeroed by calloc, which gets large blocks from the system already zeroed and so touches them only once.
struct FreePixels
{
    void operator()(uint8_t* pPixels) const { std::free(pPixels); }
};

// An image in memory, top row first. It owns its pixels unless it was made by CreateSurfaceFrom.
struct CoreSurface
{
    CoreSurfaceFormat fmt;
    CoreSurfaceFormat* const format = &fmt;
    uint8_t* pixels = nullptr;
    std::unique_ptr<uint8_t[], FreePixels> pixels_owned;
    int w = 0;
    int h = 0;
    int pitch = 0; // bytes from one row to the next

    CoreSurface() = default;
    CoreSurface(const CoreSurface&) = delete;
    CoreSurface& operator=(const CoreSurface&) = delete;

    uint8_t* GetRow(int y) { return pixels + static_cast<ptrdiff_t>(y) * pitch; }
    const uint8_t* GetRow(int y) const { return pixels + static_cast<ptrdiff_t>(y) * pitch; }
    uint8_t* GetAddress(int x, int y) { return GetRow(y) + x * fmt.BytesPerPixel; }
    const uint8_t* GetAddress(int x, int y) const { return GetRow(y) + x * fmt.BytesPerPixel; }
};

// Whether a size taken from a file can be a surface: both sides at least 1, the bytes countable in an int, and at
// most 2^26 pixels (64 megapixels).
bool IsValidSurfaceSize(int64_t iWidth, int64_t iHeight, int iBitsPerPixel);
// Whether a layout taken from a file can be a surface's: a known depth, and no mask that spans more than 8 bits.
bool IsValidSurfaceLayout(const PixelFormatDesc& layout);

// A surface with unpadded rows of its own, all zero.
std::unique_ptr<CoreSurface> CreateSurface(int iWidth, int iHeight, const PixelFormatDesc& layout);

// A surface over the caller's pixels, which must outlive it.
std::unique_ptr<CoreSurface> CreateSurfaceFrom(int iWidth, int iHeight, const PixelFormatDesc& layout, void* pPixels,
                                               int iPitch);
