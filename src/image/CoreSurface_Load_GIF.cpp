/*
 * Reads a GIF file up to its first image and returns that image as an 8-bit palettized surface.
 * The reader goes through the blocks in file order, collecting a colour map and a transparent
 * index on the way, until an image descriptor leads to the pixel data. From there the LZW decoder
 * pulls data blocks from the same file and hands out one index at a time, which the row loop
 * places pass by pass. Errors come back as a result code with a text.
 */
#include "image/ImageFile.h"

#include "core/StringUtil.h"
#include "image/CoreSurfaceUtils.h"

#include <span>
#include <string_view>

using namespace CoreSurfaceUtils;

namespace
{
constexpr int MAX_CODE_SIZE = 12;
constexpr int MAX_CODES = 1 << MAX_CODE_SIZE;

constexpr uint8_t FLAG_COLOR_MAP = 0x80;
constexpr uint8_t FLAG_INTERLACED = 0x40;
constexpr uint8_t FLAG_TRANSPARENT = 0x01;
constexpr uint8_t COLOR_MAP_SIZE_BITS = 0x07;
constexpr uint8_t LABEL_GRAPHIC_CONTROL = 0xF9;

using DataBlock = std::array<uint8_t, 255>;

// The block's length: 0 for the block that ends a sequence, and at the end of the file.
int ReadDataBlock(CoreFile& file, DataBlock& block)
{
    uint8_t iLength = 0;
    return ReadExactly(file, &iLength, 1) && ReadExactly(file, block.data(), iLength) ? iLength : 0;
}

// Turns a sequence of data blocks into pixel indices.
class LzwDecoder
{
public:
    LzwDecoder(CoreFile& file, int iInitialCodeSize)
        : m_File(file), m_iInitialCodeSize(iInitialCodeSize), m_iClearCode(1 << iInitialCodeSize)
    {
        ResetTable();
    }

    // The next index, or -1 once the data has ended or stopped making sense.
    int GifLzwReadByte()
    {
        // One code can stand for many indices. They wait on the stack with the last index at the
        // bottom, so popping gives them in picture order.
        if (m_iStackSize == 0 && !DecodeNextString())
            return -1;
        return m_Stack[--m_iStackSize];
    }

private:
    static constexpr int NO_CODE = -1;

    void ResetTable()
    {
        // Codes start one bit wider than the indices to make room for the clear and end codes. For
        // size 2 those are 4 and 5, the first free code is 6 and codes are 3 bits long.
        m_iCodeSize = m_iInitialCodeSize + 1;
        m_iNextFreeCode = m_iClearCode + 2;
        m_iOldCode = NO_CODE;
    }

    int GifGetCode()
    {
        // Codes are packed lowest bits first and may straddle bytes and blocks, so leftover bits
        // stay in m_iBits for the next call. At most 11 bits are waiting when a byte is added, so
        // 32 bits are enough.
        while (m_iNumBits < m_iCodeSize)
        {
            if (m_iBlockPosition == m_iBlockLength)
            {
                m_iBlockPosition = 0;
                m_iBlockLength = ReadDataBlock(m_File, m_Block);
                if (m_iBlockLength == 0)
                    return NO_CODE;
            }
            m_iBits |= uint32_t{m_Block[m_iBlockPosition++]} << m_iNumBits;
            m_iNumBits += 8;
        }

        const int iCode = m_iBits & ((1 << m_iCodeSize) - 1);
        m_iBits >>= m_iCodeSize;
        m_iNumBits -= m_iCodeSize;
        return iCode;
    }

    // Pushes the string of the next code, last index first.
    bool DecodeNextString()
    {
        int iIncoming;
        while ((iIncoming = GifGetCode()) == m_iClearCode)
            ResetTable();

        // The next free code is legal only as the old string plus its own first index.
        const int iHighestLegal = m_iOldCode == NO_CODE ? m_iClearCode - 1 : m_iNextFreeCode;
        // Right after a clear there is no old string, so only plain indices below the clear code
        // pass. The end code stops decoding just as missing data does.
        if (iIncoming == NO_CODE || iIncoming == m_iClearCode + 1 || iIncoming > iHighestLegal)
            return false;

        int iCode = iIncoming;
        if (iCode == m_iNextFreeCode)
        {
            // This code is being defined right now: its last index equals its first, which is also
            // the old string's first, so it is pushed before the old string.
            m_Stack[m_iStackSize++] = m_iFirstIndex;
            iCode = m_iOldCode;
        }
        // A prefix is always a lower code, so no string is longer than the table.
        for (; iCode >= m_iClearCode; iCode = m_Prefix[iCode])
            m_Stack[m_iStackSize++] = m_Suffix[iCode];
        m_Stack[m_iStackSize++] = m_iFirstIndex = iCode;

        // The first code after a clear has no predecessor and adds nothing. A full table stays as
        // it is until the next clear code.
        if (m_iOldCode != NO_CODE && m_iNextFreeCode < MAX_CODES)
            AddCode();
        m_iOldCode = iIncoming;
        return true;
    }

    void AddCode()
    {
        m_Prefix[m_iNextFreeCode] = m_iOldCode;
        m_Suffix[m_iNextFreeCode] = m_iFirstIndex;
        // The width grows as soon as the next free code no longer fits: with 3-bit codes, adding
        // code 7 makes the next one 8, so codes become 4 bits long. It stops growing at 12 bits.
        if (++m_iNextFreeCode >= 1 << m_iCodeSize && m_iCodeSize < MAX_CODE_SIZE)
            ++m_iCodeSize;
    }

    CoreFile& m_File;
    DataBlock m_Block{};
    int m_iBlockLength = 0;
    int m_iBlockPosition = 0;
    uint32_t m_iBits = 0;
    int m_iNumBits = 0;

    const int m_iInitialCodeSize;
    const int m_iClearCode; // the end code is the one above it
    int m_iCodeSize = 0;
    int m_iNextFreeCode = 0;
    int m_iOldCode = NO_CODE;
    uint8_t m_iFirstIndex = 0;
    std::array<uint16_t, MAX_CODES> m_Prefix{};
    std::array<uint8_t, MAX_CODES> m_Suffix{};
    std::array<uint8_t, MAX_CODES> m_Stack{};
    int m_iStackSize = 0;
};

struct RowPass
{
    int iStart;
    int iStep;
};
constexpr RowPass PLAIN_PASSES[] = {{0, 1}};
// Rows in the order the file stores them. A height of 10 gives 0 and 8, then 4, then 2 and 6, then
// 1, 3, 5, 7 and 9.
constexpr RowPass INTERLACED_PASSES[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

// Pixels that the data doesn't reach stay 0. False when there are such pixels.
bool DecodeRows(LzwDecoder& decoder, std::span<const RowPass> passes, CoreSurface& surface)
{
    for (const RowPass& pass : passes)
        for (int y = pass.iStart; y < surface.h; y += pass.iStep)
            for (int x = 0; x < surface.w; ++x)
            {
                const int iIndex = decoder.GifLzwReadByte();
                if (iIndex < 0)
                    return false;
                surface.GetRow(y)[x] = iIndex;
            }
    return true;
}

// Reads up to and including the first image.
class GifReader
{
public:
    GifReader(CoreFile& file, CStdStr& sError) : m_File(file), m_sError(sError) {}

    OpenResult Read(std::unique_ptr<CoreSurface>& pSurface)
    {
        char magic[6];
        if (!ReadExactly(m_File, magic, sizeof(magic)))
            return Fail("error reading magic number");
        const std::string_view sMagic(magic, sizeof(magic));
        if (!sMagic.starts_with("GIF"))
            return Fail("not a GIF file", OPEN_UNKNOWN_FORMAT);
        if (!sMagic.ends_with("87a") && !sMagic.ends_with("89a"))
            return Fail("bad version number, not '87a' or '89a'");

        uint8_t screen[7];
        if (!ReadExactly(m_File, screen, sizeof(screen)))
            return Fail("failed to read screen descriptor");
        if (!ReadColorMap(screen[4]))
            return Fail("error reading global colormap");

        for (char cIntroducer; ReadExactly(m_File, &cIntroducer, 1);)
        {
            if (cIntroducer == ';')
                return Fail(FormatString("only %d image%s found in file", 0, ""));
            if (cIntroducer == '!' && !ReadExtension())
                return Fail("EOF / read error on extention function code");
            if (cIntroducer == ',')
                return GifReadImage(pSurface);
        }
        return Fail("EOF / read error on image data");
    }

private:
    OpenResult Fail(const CStdStr& sError, OpenResult result = OPEN_FAILED)
    {
        m_sError = sError;
        return result;
    }

    // A local map takes the place of the global one.
    bool ReadColorMap(uint8_t iFlags)
    {
        if (!(iFlags & FLAG_COLOR_MAP))
            return true;

        // A smaller local map must not leave colours of the global one behind.
        m_Palette = {};
        // The size field is an exponent: 0 gives 2 << 0 = 2 colours, and 7 gives 256.
        for (int i = 0; i < 2 << (iFlags & COLOR_MAP_SIZE_BITS); ++i)
        {
            uint8_t rgb[3];
            if (!ReadExactly(m_File, rgb, sizeof(rgb)))
                return false;
            m_Palette.colors[i] = {rgb[0], rgb[1], rgb[2], 0xFF};
        }
        return true;
    }

    bool ReadExtension()
    {
        uint8_t iLabel;
        if (!ReadExactly(m_File, &iLabel, 1))
            return false;

        // Zeroed so that an empty block shows no transparency flag.
        DataBlock block{};
        int iLength = ReadDataBlock(m_File, block);
        if (iLabel == LABEL_GRAPHIC_CONTROL && (block[0] & FLAG_TRANSPARENT))
            m_iTransparentIndex = block[3];
        while (iLength != 0)
            iLength = ReadDataBlock(m_File, block);
        return true;
    }

    OpenResult GifReadImage(std::unique_ptr<CoreSurface>& pSurface)
    {
        uint8_t descriptor[9];
        if (!ReadExactly(m_File, descriptor, sizeof(descriptor)))
            return Fail("couldn't read left/top/width/height");
        // The position in bytes 0 to 3 is ignored; the surface covers just the image's own
        // rectangle.
        const int iWidth = DecodePixel(descriptor + 4, 2);
        const int iHeight = DecodePixel(descriptor + 6, 2);
        const uint8_t iFlags = descriptor[8];
        if (!ReadColorMap(iFlags))
            return Fail("error reading local colormap");
        if (!IsValidSurfaceSize(iWidth, iHeight, LAYOUT_PALETTIZED.bpp))
            return Fail(DescribeInvalidSize(iWidth, iHeight));

        uint8_t iCodeSize;
        if (!ReadExactly(m_File, &iCodeSize, 1))
            return Fail("EOF / read error on image data");
        // Codes are one bit wider than this size, so 11 is the largest that keeps them within the
        // table's 4096 entries.
        if (iCodeSize >= MAX_CODE_SIZE)
            return Fail(FormatString("invalid LZW code size %i", iCodeSize));

        pSurface = CreateSurface(iWidth, iHeight, LAYOUT_PALETTIZED);
        // Has to follow the reading of the maps, since a map replaces the whole palette, alpha
        // included.
        if (m_iTransparentIndex)
            m_Palette.colors[*m_iTransparentIndex].a = 0;
        *pSurface->fmt.palette = m_Palette;

        LzwDecoder decoder(m_File, iCodeSize);
        const bool bWhole = DecodeRows(
            decoder, iFlags & FLAG_INTERLACED ? std::span<const RowPass>(INTERLACED_PASSES) : PLAIN_PASSES, *pSurface);
        // Missing pixels count as a cut only when the file has run out. Data that stops early
        // inside a longer file still gives OPEN_OK.
        return bWhole || !m_File.AtEOF() ? OPEN_OK : OPEN_CUT_SHORT;
    }

    CoreFile& m_File;
    CStdStr& m_sError;
    CoreSurfacePalette m_Palette;
    std::optional<uint8_t> m_iTransparentIndex;
};
} // namespace

OpenResult CoreSurface_Load_GIF(CoreFile& file, std::unique_ptr<CoreSurface>& pSurface, bool, CStdStr& sError)
{
    return GifReader(file, sError).Read(pSurface);
}
