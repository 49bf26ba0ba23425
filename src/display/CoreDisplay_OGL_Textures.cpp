/*
 * Turns surfaces into OpenGL textures and sets how textures are applied when drawing. One table,
 * indexed by PixelFormat, drives the uploads: the row of the texture's format says how OpenGL
 * stores it, and the row of the image's format says how to read the pixels in memory.
 * CreateTexture and UpdateTexture first ask GetImgPixelFormat for a readable format, converting to
 * RGBA8 if need be, then bind the texture, describe the rows with a ScopedUpload and send the
 * pixels. Binding has to come first because the filter, wrapping and upload calls name no texture
 * and act on the bound one.
 */
#include "display/CoreDisplay_OGL.h"

#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/StringUtil.h"
#include "display/CoreTexture.h"
#include "display/GLExtensions.h"
#include "image/CoreSurfaceUtils.h"

#include <GL/glu.h>

namespace
{
constexpr int NUM_TEXTURE_UNITS = 2;
// GLU versions are held as ten times the number, so 13 stands for 1.3.
constexpr int FIRST_GLU_WITH_PACKED_PIXELS = 13;

// internalFormat is how OpenGL keeps the texture. format and type describe pixels in main memory,
// and layout describes those same pixels to the surface code, so these three must agree.
struct GLPixelFormat
{
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    PixelFormatDesc layout;
};

// The rows must follow the order of PixelFormat. A row left out at the end would compile and be
// filled with zeros. In the GL_RGB5 row the spare bit is read as alpha and then dropped, since
// that internal format stores none.
constexpr GLPixelFormat PIXEL_FORMATS[NUM_PIX_FORMATS] = {
    {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, LAYOUT_RGBA},
    {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, LAYOUT_R4G4B4A4},
    {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, LAYOUT_R5G5B5A1},
    {GL_RGB5, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, LAYOUT_R5G5B5X1},
    {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, LAYOUT_RGB},
    {GL_COLOR_INDEX8_EXT, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, LAYOUT_PALETTIZED},
    {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, LAYOUT_BGR},
    {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, LAYOUT_A1R5G5B5},
};

// Whether pixels in this format can be handed over as they are.
bool SupportsSurfaceFormat(PixelFormat pf)
{
    // The reversed 1-5-5-5 layout depends on two features at once: the BGRA channel order and the
    // reversed packed types.
    return PIXEL_FORMATS[pf].type != GL_UNSIGNED_SHORT_1_5_5_5_REV || (GLExt.bBGRA && GLExt.bReversedPackedPixels);
}

// Tells OpenGL how the rows of an image lie in memory, for as long as it lives.
class ScopedUpload
{
public:
    explicit ScopedUpload(const CoreSurface& image)
    {
        // OpenGL counts the row length in pixels and then rounds each row up to the alignment. A
        // 24-bit row of 2 pixels padded to 8 bytes gives 8 / 3 = 2 pixels, or 6 bytes, which an
        // alignment of 4 rounds up to 8 again.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, image.pitch / image.fmt.BytesPerPixel);
        glPixelStorei(GL_UNPACK_ALIGNMENT, image.pitch % 4 == 0 ? 4 : 1);
    }

    ~ScopedUpload()
    {
        // Zero means that rows are as long as the uploaded image is wide. Without this, later
        // uploads would step through memory by this image's pitch.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glFlush();
    }
};

bool CanBuildMipMaps(PixelFormat pixfmt, PixelFormat imgpixfmt)
{
    if (GLExt.iGLUVersion >= FIRST_GLU_WITH_PACKED_PIXELS || PIXEL_FORMATS[pixfmt].type == GL_UNSIGNED_BYTE)
        return true;

    LOG->Trace("Can't generate mipmaps for type %s because GLU version %.1f is too old.",
               GLToString(PIXEL_FORMATS[imgpixfmt].type).c_str(), GLExt.iGLUVersion / 10.f);
    return false;
}

void SetFilters(const VideoModeParams& mode, bool bMipMaps)
{
    const GLint iMipMapFilter = mode.bTrilinearFiltering ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    // Magnification never uses mipmaps, so only the minifying filter depends on bMipMaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, bMipMaps ? iMipMapFilter : GL_LINEAR);

    if (mode.bAnisotropicFiltering && GLExt.Has("GL_EXT_texture_filter_anisotropic"))
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, GetGLInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT));
}

void UploadPalette(const CoreSurfacePalette& palette)
{
    // Works on a copy so that the entries past ncolors can be reset: with 16 colours, entries 16
    // and up get the default colour. The table is sent at full length either way.
    auto colors = palette.colors;
    std::fill(colors.begin() + palette.ncolors, colors.end(), CoreSurfaceColor{});
    GLExt.glColorTableEXT(GL_TEXTURE_2D, GL_RGBA8, colors.size(), GL_RGBA, GL_UNSIGNED_BYTE, colors.data());

    // The driver may pick another format than the one requested, so the format it really used is
    // read back.
    GLint RealFormat = 0;
    GLExt.glGetColorTableParameterivEXT(GL_TEXTURE_2D, GL_COLOR_TABLE_FORMAT, &RealFormat);
    ASSERT(RealFormat == GL_RGBA8);
}

void CheckIndexSize()
{
    // Works only after the upload, when level 0 of the bound texture exists. A driver that stored
    // something other than indices of the expected size is caught here.
    GLint iBits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INDEX_SIZE_EXT, &iBits);
    if (iBits != LAYOUT_PALETTIZED.bpp)
        CoreException::Throw("Thought paletted textures worked, but they don't.");
}

void UploadWithMipMaps(PixelFormat pixfmt, const CoreSurface& image, PixelFormat imgpixfmt)
{
    const GLenum internalFormat = PIXEL_FORMATS[pixfmt].internalFormat;
    const GLPixelFormat& source = PIXEL_FORMATS[imgpixfmt];
    // GLU returns its error code directly, with 0 for success, so glGetError isn't needed here as
    // it is in Upload.
    const GLint iError =
        gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, image.w, image.h, source.format, source.type, image.pixels);
    if (iError == 0)
        return;

    LOG->Trace("gluBuild2DMipmaps(format %s, w %i, h %i, format %s, type %s): %s", GLToString(internalFormat).c_str(),
               image.w, image.h, GLToString(source.format).c_str(), GLToString(source.type).c_str(),
               gluErrorString(iError));
    ASSERT(0);
}

void Upload(PixelFormat pixfmt, const CoreSurface& image, PixelFormat imgpixfmt)
{
    const GLenum internalFormat = PIXEL_FORMATS[pixfmt].internalFormat;
    const GLPixelFormat& source = PIXEL_FORMATS[imgpixfmt];
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, image.w, image.h, 0, source.format, source.type, image.pixels);

    const CStdStr sCall =
        FormatString("glTexImage2D(format %s, %ix%i, format %s, type %s, pixfmt %i, imgpixfmt %i",
                     GLToString(internalFormat).c_str(), image.w, image.h, GLToString(source.format).c_str(),
                     GLToString(source.type).c_str(), pixfmt, imgpixfmt);
    LOG->Trace("%s", sCall.c_str());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
    {
        LOG->Trace("%s): %s", sCall.c_str(), GLToString(error).c_str());
        ASSERT(0);
    }
}
} // namespace

const PixelFormatDesc* CoreDisplay_OGL::GetPixelFormatDesc(PixelFormat pf) const
{
    ASSERT(pf < NUM_PIX_FORMATS);
    return &PIXEL_FORMATS[pf].layout;
}

bool CoreDisplay_OGL::SupportsTextureFormat(PixelFormat pf, bool bRealtime) const
{
    if (bRealtime && !SupportsSurfaceFormat(pf))
        return false;

    // Paletted textures need both colour table functions because UploadPalette sets the table and
    // then reads its format back.
    switch (PIXEL_FORMATS[pf].format)
    {
    case GL_COLOR_INDEX: return GLExt.glColorTableEXT && GLExt.glGetColorTableParameterivEXT;
    case GL_BGR:
    case GL_BGRA: return GLExt.bBGRA;
    default: return true;
    }
}

int CoreDisplay_OGL::GetMaxTextureSize() const
{
    return GetGLInteger(GL_MAX_TEXTURE_SIZE);
}

PixelFormat CoreDisplay_OGL::GetImgPixelFormat(const CoreSurface& image, int iWidth, int iHeight,
                                               std::unique_ptr<CoreSurface>& pConverted) const
{
    // NUM_PIX_FORMATS is the answer for a layout that isn't in the table, so it must be ruled out
    // before it is used as an index.
    const PixelFormat pixfmt = FindPixelFormat(image.fmt.GetLayout());
    if (pixfmt != NUM_PIX_FORMATS && SupportsSurfaceFormat(pixfmt))
        return pixfmt;

    // RGBA8 is the fallback because plain OpenGL 1.1 can read it without extensions.
    pConverted = CoreSurfaceUtils::ConvertSurface(image, iWidth, iHeight, PIXEL_FORMATS[FMT_RGBA8].layout);
    return FMT_RGBA8;
}

unsigned CoreDisplay_OGL::CreateTexture(PixelFormat pixfmt, const CoreSurface* img, bool bMipMaps)
{
    ASSERT(pixfmt < NUM_PIX_FORMATS);
    // A side of 256 passes; a side of 100 fails, as its next power of two is 128.
    ASSERT(img->w == NextPowerOfTwo(img->w) && img->h == NextPowerOfTwo(img->h));

    std::unique_ptr<CoreSurface> pConverted;
    const PixelFormat imgpixfmt = GetImgPixelFormat(*img, img->w, img->h, pConverted);
    // Refers to the converted copy if there is one, so pConverted has to live until the upload is
    // done.
    const CoreSurface& image = pConverted ? *pConverted : *img;
    // Settled before SetFilters runs: with a mipmap filter but no mipmaps the texture would be
    // incomplete, and OpenGL would draw as if texturing were off.
    bMipMaps = bMipMaps && CanBuildMipMaps(pixfmt, imgpixfmt);

    GLuint uTexHandle = 0;
    glGenTextures(1, &uTexHandle);
    ASSERT(uTexHandle);
    glBindTexture(GL_TEXTURE_2D, uTexHandle);
    SetFilters(GetVideoModeParams(), bMipMaps);
    SetTextureWrapping(false);

    const ScopedUpload upload(image);
    if (pixfmt == FMT_PAL)
        UploadPalette(*image.fmt.palette);
    // Upload reads glGetError afterwards, and an error left by an earlier call would be blamed on
    // it.
    FlushGLErrors();
    (bMipMaps ? UploadWithMipMaps : Upload)(pixfmt, image, imgpixfmt);
    if (pixfmt == FMT_PAL)
        CheckIndexSize();
    return uTexHandle;
}

void CoreDisplay_OGL::UpdateTexture(unsigned uTexHandle, const CoreSurface* img, int iX, int iY, int iWidth,
                                    int iHeight)
{
    std::unique_ptr<CoreSurface> pConverted;
    const GLPixelFormat& source = PIXEL_FORMATS[GetImgPixelFormat(*img, iWidth, iHeight, pConverted)];
    const CoreSurface& image = pConverted ? *pConverted : *img;

    glBindTexture(GL_TEXTURE_2D, uTexHandle);
    const ScopedUpload upload(image);
    // If nothing was converted, image is the whole surface. The row length set by ScopedUpload
    // lets OpenGL read just iWidth pixels of each row and skip the rest.
    glTexSubImage2D(GL_TEXTURE_2D, 0, iX, iY, iWidth, iHeight, source.format, source.type, image.pixels);
}

void CoreDisplay_OGL::DeleteTexture(unsigned uTexHandle)
{
    FlushGLErrors();
    glDeleteTextures(1, &uTexHandle);
    ASSERT_NO_GL_ERROR();
}

void CoreDisplay_OGL::ClearAllTextures()
{
    // Unit 0 goes last, and so stays current.
    for (int iUnit = NUM_TEXTURE_UNITS - 1; iUnit >= 0; --iUnit)
        SetTexture(iUnit, nullptr);
}

void CoreDisplay_OGL::SetTexture(int iUnit, const CoreTexture* pTexture)
{
    ASSERT(iUnit >= 0 && iUnit < NUM_TEXTURE_UNITS);
    // Without multitexturing there is only unit 0. A call for unit 1 is then ignored, or it would
    // replace the texture of unit 0.
    if (GLExt.glActiveTextureARB)
        GLExt.glActiveTextureARB(GL_TEXTURE0_ARB + iUnit);
    else if (iUnit != 0)
        return;

    if (!pTexture)
        return glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, pTexture->GetTexHandle());
}

void CoreDisplay_OGL::SetTextureModeModulate()
{
    // Setting the mode also ends the combining that SetTextureModeGlow may have set up on this
    // unit.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void CoreDisplay_OGL::SetTextureModeAdd()
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
}

void CoreDisplay_OGL::SetTextureModeGlow(GlowMode mode)
{
    // Brightening is done by blending: the colour times its alpha is added to the frame, so an
    // alpha of 0.5 adds half the colour. It also serves for whitening when the driver can't
    // combine. This path changes the blend function and leaves the texture environment alone.
    if (mode == GLOW_BRIGHTEN || !GLExt.bTextureEnvCombine)
        return glBlendFunc(GL_SRC_ALPHA, GL_ONE);

    // The colour is the vertex's; the alpha is the vertex's times the texture's.
    constexpr std::pair<GLenum, GLint> WHITEN[] = {
        {GL_TEXTURE_ENV_MODE, GL_COMBINE}, {GL_COMBINE_RGB, GL_REPLACE},         {GL_SOURCE0_RGB, GL_PRIMARY_COLOR},
        {GL_COMBINE_ALPHA, GL_MODULATE},   {GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR}, {GL_OPERAND0_ALPHA, GL_SRC_ALPHA},
        {GL_SOURCE1_ALPHA, GL_TEXTURE},    {GL_OPERAND1_ALPHA, GL_SRC_ALPHA},
    };
    for (const auto& [setting, iValue] : WHITEN)
        glTexEnvi(GL_TEXTURE_ENV, setting, iValue);
}

void CoreDisplay_OGL::SetTextureWrapping(bool bRepeat)
{
    for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, axis, bRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

// Each texture gets its filters when it is made.
void CoreDisplay_OGL::SetTextureFiltering(bool) {}
