/*
 * Encodes a surface as an uncompressed 24-bit BMP in memory, headers first, and writes it to the
 * file in one go.
 */
#include "image/CoreSurfaceUtils.h"

#include "image/ImageFile.h"

#include <cstring>
#include <vector>

bool CoreSurfaceUtils::SaveBMP(const CoreSurface& surface, CoreFile& file)
{
    constexpr int DATA_OFFSET = 54;
    constexpr int INFO_HEADER_SIZE = 40;

    const auto pImage = CreateSurface(surface.w, surface.h, LAYOUT_BGR);
    CopySurface(surface, *pImage);
    // BMP rows are padded to a multiple of 4 bytes: a pitch of 15 gives 18 / 4 * 4 = 16.
    const int iRowBytes = (pImage->pitch + 3) / 4 * 4;
    const int iImageBytes = iRowBytes * pImage->h;

    // The fields not named here are zero: no compression, no resolution, no palette.
    std::vector<uint8_t> bytes(DATA_OFFSET + iImageBytes);
    const struct
    {
        int iOffset, iSize, iValue;
    } fields[] = {
        {0, 2, 'B' | 'M' << 8},
        {2, 4, DATA_OFFSET + iImageBytes},
        {10, 4, DATA_OFFSET},
        {14, 4, INFO_HEADER_SIZE},
        {18, 4, pImage->w},
        {22, 4, pImage->h},
        {26, 2, 1}, // planes
        {28, 2, LAYOUT_BGR.bpp},
        {34, 4, iImageBytes},
    };
    for (const auto& field : fields)
        EncodePixel(&bytes[field.iOffset], field.iSize, field.iValue);

    // A positive height means that the bottom row is stored first, so the rows are copied in
    // reverse. The padding keeps its zeros.
    for (int y = 0; y < pImage->h; ++y)
        std::memcpy(&bytes[DATA_OFFSET + y * iRowBytes], pImage->GetRow(pImage->h - 1 - y), pImage->pitch);
    return WriteExactly(file, bytes.data(), bytes.size()) && file.Flush() != -1;
}
