/*
 * Loads an uncompressed bottom-up bitmap from an open file into a new surface. One reader object
 * walks the file in order, and the fields filled from the headers steer the later steps. Failures
 * travel as exceptions until the entry function turns them into a result code and an error text.
 * Images with 1, 4 or 8 bits per pixel become 8-bit palettized surfaces, and deeper ones keep the
 * file's pixel bytes.
 */
#include "image/ImageFile.h"

#include "core/CoreException.h"
#include "core/StringUtil.h"
#include "image/CoreSurfaceUtils.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace CoreSurfaceUtils;

namespace
{
// Ends in OPEN_FAILED. It is a sibling of NotBMP, not its base, so neither catch clause of the
// entry function can take the other's exception.
struct FatalError : CoreException
{
    using CoreException::CoreException;
};

struct UnexpectedEOF : FatalError
{
    UnexpectedEOF() : FatalError("unexpected end of file") {}
};

struct NotBMP : CoreException
{
    NotBMP() : CoreException("not a BMP") {}
};

constexpr uint32_t CORE_HEADER_SIZE = 12;
constexpr uint32_t INFO_HEADER_SIZE = 40;
constexpr uint32_t COMPRESSION_NONE = 0;
constexpr uint32_t COMPRESSION_BITFIELDS = 3;

class BmpReader
{
public:
    explicit BmpReader(CoreFile& file) : m_File(file) {}

    std::unique_ptr<CoreSurface> Read()
    {
        ReadHeaders();
        CheckHeaders();
        // This reads the masks of a deep image and the next line the palette of a shallow one,
        // both from where the headers ended. They must come before SeekToRows moves the file
        // position.
        const PixelFormatDesc layout = ReadLayout();
        const CoreSurfacePalette palette = layout.bpp == 8 ? ReadPalette() : CoreSurfacePalette{};
        SeekToRows();

        auto pSurface = CreateSurface(m_iWidth, m_iHeight, layout);
        if (pSurface->fmt.IsPalettized())
            *pSurface->fmt.palette = palette;
        ReadRows(*pSurface);
        return pSurface;
    }

private:
    void ReadBytes(uint8_t* pBuffer, int iBytes)
    {
        const int iGot = m_File.Read(pBuffer, iBytes);
        if (iGot == -1)
            throw FatalError(m_File.GetError());
        if (iGot != iBytes)
            throw UnexpectedEOF();
    }

    uint32_t ReadNumber(int iBytes)
    {
        uint8_t bytes[4];
        ReadBytes(bytes, iBytes);
        return DecodePixel(bytes, iBytes);
    }

    // Reads the numbers instead of seeking, so a file that ends inside them still throws
    // UnexpectedEOF.
    void SkipNumbers(int iCount)
    {
        while (iCount--)
            ReadNumber(4);
    }

    void ReadHeaders()
    {
        // The first byte is the lowest of the number, so the magic is 0x42 | 0x4D << 8 = 0x4D42.
        if (ReadNumber(2) != ('B' | 'M' << 8))
            throw NotBMP();
        SkipNumbers(2); // file size, reserved
        m_iDataOffset = ReadNumber(4);
        m_iHeaderSize = ReadNumber(4);
        if (m_iHeaderSize != CORE_HEADER_SIZE && m_iHeaderSize != INFO_HEADER_SIZE)
            throw FatalError(FormatString("expected header size of 40, got %u", m_iHeaderSize));

        // The 12-byte header has 16-bit sizes and stops after the bit count, so compression and
        // colour count keep their defaults of none and 0.
        const bool bInfoHeader = m_iHeaderSize == INFO_HEADER_SIZE;
        m_iWidth = static_cast<int32_t>(ReadNumber(bInfoHeader ? 4 : 2));
        m_iHeight = static_cast<int32_t>(ReadNumber(bInfoHeader ? 4 : 2));
        m_iPlanes = ReadNumber(2);
        m_iBits = ReadNumber(2);
        if (bInfoHeader)
        {
            m_iCompression = ReadNumber(4);
            SkipNumbers(3); // image size, two resolutions
            m_iColors = ReadNumber(4);
            SkipNumbers(1); // important colours
        }
    }

    void CheckHeaders() const
    {
        constexpr uint32_t DEPTHS[] = {1, 4, 8, 16, 24, 32};
        if (m_iPlanes != 1)
            throw FatalError(FormatString("expected one plane, got %u", m_iPlanes));
        if (std::ranges::count(DEPTHS, m_iBits) == 0)
            throw FatalError(FormatString("unsupported bpp %u", m_iBits));
        if (m_iCompression != COMPRESSION_NONE && m_iCompression != COMPRESSION_BITFIELDS)
            throw FatalError(FormatString("unsupported compression %u", m_iCompression));
        if (m_iCompression == COMPRESSION_BITFIELDS && m_iBits <= 8)
            throw FatalError(FormatString("BI_BITFIELDS unexpected with bpp %u", m_iBits));
        if (m_iHeight < 0)
            throw FatalError("top-down bitmaps are not supported");
        // Depths below 8 bits are unpacked to one byte per pixel, so the size is judged by at
        // least 8 bits.
        if (!IsValidSurfaceSize(m_iWidth, m_iHeight, std::max(8u, m_iBits)))
            throw FatalError(DescribeInvalidSize(m_iWidth, m_iHeight));
    }

    PixelFormatDesc ReadLayout()
    {
        if (m_iBits <= 8)
            return LAYOUT_PALETTIZED;

        // The chosen layout's masks stand unless the file brings its own, which follow the header
        // from red to blue.
        PixelFormatDesc layout = m_iBits == 16 ? LAYOUT_X1R5G5B5 : LAYOUT_BGR;
        layout.bpp = m_iBits;
        if (m_iCompression == COMPRESSION_BITFIELDS)
            for (int c = CHANNEL_R; c <= CHANNEL_B; ++c)
                layout.masks[c] = ReadNumber(4);
        if (!IsValidSurfaceLayout(layout))
            throw FatalError("bit fields wider than 8 bits are not supported");
        return layout;
    }

    CoreSurfacePalette ReadPalette()
    {
        // A count of 0 means the full palette for the depth: 4 bits give 1 << 4 = 16 entries. The
        // bound keeps the loop below inside the palette.
        const uint32_t iColors = m_iColors != 0 ? m_iColors : 1u << m_iBits;
        if (iColors > CoreSurfacePalette::MAX_COLORS)
            throw FatalError(FormatString("unexpected colors %i", static_cast<int>(iColors)));

        CoreSurfacePalette palette;
        for (uint32_t i = 0; i < iColors; ++i)
        {
            uint8_t bgr[4];
            // Entries are blue, green, red and, with the 40-byte header, a fourth byte that is
            // read but not used.
            ReadBytes(bgr, m_iHeaderSize == INFO_HEADER_SIZE ? 4 : 3);
            palette.colors[i] = {bgr[2], bgr[1], bgr[0], 0xFF};
        }
        return palette;
    }

    // Rows in the file are padded to a multiple of 4 bytes. Three pixels of 24 bits are 72 bits:
    // (72 + 31) / 32 = 3, times 4 = 12 bytes.
    int64_t GetFileRowBytes() const { return (int64_t{m_iWidth} * m_iBits + 31) / 32 * 4; }

    void SeekToRows()
    {
        // Known before the surface is made, so that a damaged header can't claim gigabytes.
        if (m_iDataOffset + GetFileRowBytes() * m_iHeight > m_File.GetFileSize())
            throw UnexpectedEOF();

        const int iPosition = m_File.Seek(m_iDataOffset);
        if (iPosition == -1)
            throw FatalError(m_File.GetError());
        if (static_cast<uint32_t>(iPosition) != m_iDataOffset)
            throw UnexpectedEOF();
    }

    void ReadRows(CoreSurface& surface)
    {
        std::vector<uint8_t> row(GetFileRowBytes());
        // The file stores the bottom row first, so the first row read goes to the surface's last
        // one. Reading whole padded rows leaves the file at the next row's start.
        for (int y = m_iHeight - 1; y >= 0; --y)
        {
            ReadBytes(row.data(), row.size());
            if (m_iBits < 8)
                UnpackIndices(row.data(), surface.GetRow(y));
            else
                std::memcpy(surface.GetRow(y), row.data(), surface.pitch);
        }
    }

    // The leftmost pixel is in the highest bits.
    void UnpackIndices(const uint8_t* pPacked, uint8_t* pIndices) const
    {
        const int iPerByte = 8 / m_iBits;
        // With 4 bits and the packed byte 0xA3, pixel 0 shifts by (2 - 1 - 0) * 4 = 4 and gives
        // 10; pixel 1 shifts by 0 and the mask 15 leaves 3.
        for (int x = 0; x < m_iWidth; ++x)
            pIndices[x] = (pPacked[x / iPerByte] >> (iPerByte - 1 - x % iPerByte) * m_iBits) & ((1 << m_iBits) - 1);
    }

    CoreFile& m_File;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    uint32_t m_iDataOffset = 0;
    uint32_t m_iHeaderSize = 0;
    uint32_t m_iPlanes = 0;
    uint32_t m_iBits = 0;
    uint32_t m_iCompression = COMPRESSION_NONE;
    uint32_t m_iColors = 0;
};
} // namespace

OpenResult CoreSurface_Load_BMP(CoreFile& file, std::unique_ptr<CoreSurface>& pSurface, bool, CStdStr& sError)
{
    try
    {
        pSurface = BmpReader(file).Read();
        return OPEN_OK;
    }
    catch (const NotBMP& e)
    {
        sError = e.what();
        return OPEN_UNKNOWN_FORMAT;
    }
    catch (const FatalError& e)
    {
        sError = e.what();
        return OPEN_FAILED;
    }
}
