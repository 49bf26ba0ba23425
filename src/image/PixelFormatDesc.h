#pragma once

#include <array>
#include <cstdint>

enum ColorChannel
{
    CHANNEL_R,
    CHANNEL_G,
    CHANNEL_B,
    CHANNEL_A,
    NUM_COLOR_CHANNELS
};

// The layout of a pixel in memory: its size, and the masks of red, green, blue and alpha within its little-endian
// value. A zero mask is an absent channel; 8 bits mean an index into a palette.
struct PixelFormatDesc
{
    int bpp = 0;
    std::array<uint32_t, NUM_COLOR_CHANNELS> masks{};

    bool operator==(const PixelFormatDesc&) const = default;
};

// Common layouts, named by the order of their bytes in memory. X is an unused byte.
constexpr PixelFormatDesc LAYOUT_PALETTIZED{8, {}};
constexpr PixelFormatDesc LAYOUT_RGB{24, {0x0000FF, 0x00FF00, 0xFF0000, 0}};
constexpr PixelFormatDesc LAYOUT_BGR{24, {0xFF0000, 0x00FF00, 0x0000FF, 0}};
constexpr PixelFormatDesc LAYOUT_RGBA{32, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}};
constexpr PixelFormatDesc LAYOUT_RGBX{32, {0x000000FF, 0x0000FF00, 0x00FF0000, 0}};
constexpr PixelFormatDesc LAYOUT_BGRA{32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}};
constexpr PixelFormatDesc LAYOUT_ABGR{32, {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}};
constexpr PixelFormatDesc LAYOUT_XBGR{32, {0xFF000000, 0x00FF0000, 0x0000FF00, 0}};

// 16-bit layouts, named from the highest bit down.
constexpr PixelFormatDesc LAYOUT_R4G4B4A4{16, {0xF000, 0x0F00, 0x00F0, 0x000F}};
constexpr PixelFormatDesc LAYOUT_R5G5B5A1{16, {0xF800, 0x07C0, 0x003E, 0x0001}};
constexpr PixelFormatDesc LAYOUT_R5G5B5X1{16, {0xF800, 0x07C0, 0x003E, 0}};
constexpr PixelFormatDesc LAYOUT_A4R4G4B4{16, {0x0F00, 0x00F0, 0x000F, 0xF000}};
constexpr PixelFormatDesc LAYOUT_A1R5G5B5{16, {0x7C00, 0x03E0, 0x001F, 0x8000}};
constexpr PixelFormatDesc LAYOUT_X1R5G5B5{16, {0x7C00, 0x03E0, 0x001F, 0}};
