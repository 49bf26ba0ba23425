// The raw dump: a header, the palette if there is one, then the rows as they are in memory.

#include "image/CoreSurfaceUtils.h"

#include "core/CoreLog.h"
#include "image/ImageFile.h"

#include <bit>

namespace CoreSurfaceUtils
{
namespace
{
// Goes to the file as it lies in memory, 4 + 4 + 4 + 16 + 4 = 32 bytes, so changing the order or
// the types of the fields makes existing dumps unreadable.
struct DumpHeader
{
    int32_t iWidth;
    int32_t iHeight;
    int32_t iPitch;
    std::array<uint32_t, NUM_COLOR_CHANNELS> masks;
    int32_t iBitsPerPixel;
};

static_assert(sizeof(DumpHeader) == 32 && sizeof(CoreSurfaceColor) == 4 && std::endian::native == std::endian::little);

bool WritePalette(CoreFile& file, const CoreSurfacePalette& palette)
{
    return WriteExactly(file, &palette.ncolors, sizeof(palette.ncolors)) &&
           WriteExactly(file, palette.colors.data(), palette.ncolors * sizeof(CoreSurfaceColor));
}

// The count is checked before it sizes the read, as a negative one would turn into a huge size_t.
// On failure the palette may be half filled, so the caller drops the surface.
bool ReadPalette(CoreFile& file, CoreSurfacePalette& palette)
{
    return ReadExactly(file, &palette.ncolors, sizeof(palette.ncolors)) && palette.ncolors >= 0 &&
           palette.ncolors <= CoreSurfacePalette::MAX_COLORS &&
           ReadExactly(file, palette.colors.data(), palette.ncolors * sizeof(CoreSurfaceColor));
}
} // namespace

// Flush and close count as well, since a write error may show up only there.
bool SaveSurface(const CoreSurface& surface, const CStdStr& sPath)
{
    CoreFile file;
    const DumpHeader header{surface.w, surface.h, surface.pitch, surface.fmt.Mask, surface.fmt.BitsPerPixel};
    // In place: a file cut short loads as null, and the cache then makes it again.
    return file.Open(sPath, CoreFile::WRITE | CoreFile::WRITE_DIRECT) && WriteExactly(file, &header, sizeof(header)) &&
           (!surface.fmt.IsPalettized() || WritePalette(file, *surface.fmt.palette)) &&
           WriteExactly(file, surface.pixels, surface.pitch * surface.h) && file.Flush() != -1 && file.Close();
}

std::unique_ptr<CoreSurface> LoadSurface(const CStdStr& sPath)
{
    CoreFile file;
    DumpHeader header;
    if (!file.Open(sPath, CoreFile::READ) || !ReadExactly(file, &header, sizeof(header)))
        return nullptr;

    // Nothing is computed or allocated from the header until its layout and size are accepted.
    const PixelFormatDesc layout{header.iBitsPerPixel, header.masks};
    if (!IsValidSurfaceLayout(layout) || !IsValidSurfaceSize(header.iWidth, header.iHeight, layout.bpp))
        return nullptr;

    // Rows have to be packed: 100 pixels of 16 bits need a pitch of 200, and a dump with any other
    // is refused.
    const int iPitch = header.iWidth * (layout.bpp / 8);
    if (header.iPitch != iPitch)
    {
        LOG->Trace("Error loading \"%s\": expected pitch %i, got %i (%ibpp, %i width)", sPath.c_str(), header.iPitch,
                   iPitch, layout.bpp, header.iWidth);
        return nullptr;
    }

    // Keeps a short file whose header claims a big picture from causing a big allocation. Header
    // and palette aren't counted here; if the pixels run out after all, the last read fails.
    const int iPixelBytes = iPitch * header.iHeight;
    if (iPixelBytes > file.GetFileSize())
        return nullptr;

    auto pSurface = CreateSurface(header.iWidth, header.iHeight, layout);
    if (pSurface->fmt.IsPalettized() && !ReadPalette(file, *pSurface->fmt.palette))
        return nullptr;
    return ReadExactly(file, pSurface->pixels, iPixelBytes) ? std::move(pSurface) : nullptr;
}
} // namespace CoreSurfaceUtils
