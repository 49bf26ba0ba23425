/*
 * Decodes a PNG file through libpng into a palettized surface for gray and palette images, or into
 * one with four bytes per pixel for the others. The header decides which transformations are
 * requested and which surface is made, and then libpng writes the rows straight into it. An error
 * stores its text and jumps back to the reader, so a picture that was decoded only in part is
 * dropped. The signature check decides whether a failure is put down to the format or to the file.
 */
#include "image/ImageFile.h"

#include "core/Assert.h"
#include "core/CoreLog.h"

#include <vector>

#include <png.h>

using namespace CoreSurfaceUtils;

namespace
{
// libpng leaves by longjmp on an error, so everything with a destructor is a member: the frames that it jumps over
// hold none.
class PngReader
{
public:
    explicit PngReader(CoreFile& file) : m_File(file) {}
    ~PngReader() { png_destroy_read_struct(&m_pPng, &m_pInfo, nullptr); }

    // Null on failure.
    std::unique_ptr<CoreSurface> Read(bool bHeaderOnly)
    {
        if (!CreateStructures())
            return nullptr;
        if (setjmp(png_jmpbuf(m_pPng)) != 0)
            return nullptr;

        ReadHeader();
        // Gets the image's size and a nominal 32-bit format but a null pixel pointer, as no pixel
        // data has been read.
        if (bHeaderOnly)
            return CreateSurfaceFrom(m_iWidth, m_iHeight, {32, {}}, nullptr, m_iWidth * 4);

        // 16-bit samples lose their low byte, and the next call gives pixels smaller than a byte a
        // whole byte each.
        png_set_strip_16(m_pPng);
        png_set_packing(m_pPng);
        if (m_iColorType == PNG_COLOR_TYPE_GRAY)
            PrepareGray();
        else if (m_iColorType == PNG_COLOR_TYPE_PALETTE)
            PreparePalettized();
        else
            PrepareDirectColor();
        ReadRows();
        return std::move(m_pSurface);
    }

    const CStdStr& GetError() const { return m_sError; }
    // Whether the file turned out to be a PNG file, so that a failure is this reader's to explain.
    bool IsPng() const { return m_bIsPng; }

private:
    bool CreateStructures()
    {
        m_pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
        if (m_pPng)
            m_pInfo = png_create_info_struct(m_pPng);
        if (!m_pInfo)
            m_sError = m_pPng ? "creating png_create_info_struct failed" : "creating png_create_read_struct failed";
        return m_pInfo != nullptr;
    }

    void ReadHeader()
    {
        png_set_read_fn(m_pPng, this, OnRead);
        ReadSignature();
        png_read_info(m_pPng, m_pInfo);
        png_get_IHDR(m_pPng, m_pInfo, &m_iWidth, &m_iHeight, &m_iBitDepth, &m_iColorType, nullptr, nullptr, nullptr);
        if (!IsValidSurfaceSize(m_iWidth, m_iHeight, LAYOUT_RGBA.bpp))
        {
            m_sError = DescribeInvalidSize(m_iWidth, m_iHeight);
            png_error(m_pPng, m_sError.c_str());
        }
    }

    void ReadSignature()
    {
        constexpr size_t SIGNATURE_BYTES = 8;
        png_byte signature[SIGNATURE_BYTES];
        // Read by hand so that the outcome can be kept in m_bIsPng. png_set_sig_bytes then tells
        // libpng that these 8 bytes are already consumed.
        OnRead(m_pPng, signature, SIGNATURE_BYTES);
        if (png_sig_cmp(signature, 0, SIGNATURE_BYTES) != 0)
            png_error(m_pPng, "Not a PNG file");
        m_bIsPng = true;
        png_set_sig_bytes(m_pPng, SIGNATURE_BYTES);
    }

    void PrepareGray()
    {
        if (m_iBitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(m_pPng);
        m_pSurface = CreateSurface(m_iWidth, m_iHeight, LAYOUT_PALETTIZED);
        *m_pSurface->fmt.palette = CoreSurfacePalette::GrayRamp();

        png_color_16* pKey = nullptr;
        if (png_get_tRNS(m_pPng, m_pInfo, nullptr, nullptr, &pKey))
        {
            // The key is in the file's scale, the pixels in eight bits.
            const int iMax = (1 << m_iBitDepth) - 1;
            // Stripping keeps the high byte of a 16-bit sample, so the key is cut the same way.
            // Smaller depths are stretched as the pixels are: at 2 bits, key 1 becomes 1 * 255 / 3
            // = 85.
            const int iIndex = m_iBitDepth == 16 ? pKey->gray >> 8 : (pKey->gray & iMax) * 0xFF / iMax;
            m_pSurface->fmt.palette->colors[iIndex].a = 0;
        }
    }

    void PreparePalettized()
    {
        png_color* pColors = nullptr;
        int iNumColors = 0;
        const png_uint_32 ret = png_get_PLTE(m_pPng, m_pInfo, &pColors, &iNumColors);
        ASSERT(ret == PNG_INFO_PLTE);

        png_byte* pAlphas = nullptr;
        int iNumAlphas = 0;
        png_get_tRNS(m_pPng, m_pInfo, &pAlphas, &iNumAlphas, nullptr);

        m_pSurface = CreateSurface(m_iWidth, m_iHeight, LAYOUT_PALETTIZED);
        // Fills the whole palette: entries past the file's colours become opaque black. The alpha
        // list may be shorter than the colour list, and colours beyond it are opaque.
        for (int i = 0; i < CoreSurfacePalette::MAX_COLORS; ++i)
        {
            const png_color rgb = i < iNumColors ? pColors[i] : png_color{};
            const uint8_t iAlpha = i < iNumAlphas ? pAlphas[i] : 0xFF;
            m_pSurface->fmt.palette->colors[i] = {rgb.red, rgb.green, rgb.blue, iAlpha};
        }
    }

    void PrepareDirectColor()
    {
        if (m_iColorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(m_pPng);

        const bool bKeyed = png_get_valid(m_pPng, m_pInfo, PNG_INFO_tRNS);
        if (bKeyed)
            png_set_tRNS_to_alpha(m_pPng);
        // The filler goes only to pixels that still have no alpha after the other transformations,
        // so RGB, keyed RGB, gray with alpha and RGBA all end up with 4 bytes per pixel.
        png_set_filler(m_pPng, 0xFF, PNG_FILLER_AFTER);

        const bool bHasAlpha = bKeyed || (m_iColorType & PNG_COLOR_MASK_ALPHA);
        m_pSurface = CreateSurface(m_iWidth, m_iHeight, bHasAlpha ? LAYOUT_RGBA : LAYOUT_RGBX);
    }

    void ReadRows()
    {
        png_set_interlace_handling(m_pPng);
        // The requested transformations show in the row size only after this call. The check that
        // follows relies on that, and keeps libpng from writing rows that don't match the
        // surface's pitch.
        png_read_update_info(m_pPng, m_pInfo);
        if (png_get_rowbytes(m_pPng, m_pInfo) != static_cast<size_t>(m_pSurface->pitch))
            png_error(m_pPng, "unexpected row size");

        // An interlaced image is built in several passes over the picture, so libpng needs all the
        // row pointers at once.
        for (int y = 0; y < m_pSurface->h; ++y)
            m_vRows.push_back(m_pSurface->GetRow(y));
        png_read_image(m_pPng, m_vRows.data());
        // Reads the chunks after the pixels, so an error there fails the load as well.
        png_read_end(m_pPng, m_pInfo);
    }

    static PngReader& Self(png_struct* pPng) { return *static_cast<PngReader*>(png_get_error_ptr(pPng)); }

    [[noreturn]] static void OnError(png_struct* pPng, const char* szMessage)
    {
        LOG->Trace("loading \"%s\": err: %s", Self(pPng).m_File.GetPath().c_str(), szMessage);
        // szMessage can point into m_sError itself, as it does when ReadHeader or OnRead raises
        // the error, so the text is copied before the assignment. The temporary is gone before the
        // jump, which would skip its destructor.
        Self(pPng).m_sError = CStdStr(szMessage);
        png_longjmp(pPng, 1);
    }

    static void OnWarning(png_struct* pPng, const char* szMessage)
    {
        LOG->Trace("loading \"%s\": warning: %s", Self(pPng).m_File.GetPath().c_str(), szMessage);
    }

    static void OnRead(png_struct* pPng, png_byte* pBuffer, size_t iBytes)
    {
        PngReader& self = Self(pPng);
        const int iGot = self.m_File.Read(pBuffer, iBytes);
        // libpng takes a normal return to mean that the buffer is full, so a short read has to end
        // in png_error.
        if (iGot == static_cast<int>(iBytes))
            return;

        self.m_sError = iGot == -1 ? self.m_File.GetError() : CStdStr("Unexpected EOF");
        png_error(pPng, self.m_sError.c_str());
    }

    CoreFile& m_File;
    png_struct* m_pPng = nullptr;
    png_info* m_pInfo = nullptr;
    png_uint_32 m_iWidth = 0;
    png_uint_32 m_iHeight = 0;
    int m_iBitDepth = 0;
    int m_iColorType = 0;
    bool m_bIsPng = false;

    std::unique_ptr<CoreSurface> m_pSurface;
    std::vector<png_byte*> m_vRows;
    CStdStr m_sError;
};
} // namespace

OpenResult CoreSurface_Load_PNG(CoreFile& file, std::unique_ptr<CoreSurface>& pSurface, bool bHeaderOnly,
                                CStdStr& sError)
{
    PngReader reader(file);
    pSurface = reader.Read(bHeaderOnly);
    if (pSurface)
        return OPEN_OK;

    sError = reader.GetError();
    return reader.IsPng() ? OPEN_FAILED : OPEN_UNKNOWN_FORMAT;
}
