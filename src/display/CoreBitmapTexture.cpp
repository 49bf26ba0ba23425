/*
 * Turns an image file into a texture of the renderer. Create does the whole job on a copy of the
 * ID: it loads the picture, lets its alpha and then the hints adjust the copy, settles the sizes,
 * scales, reduces the colours and uploads. The order matters, as later steps read what earlier
 * ones left in the copy or the image. The constructor and Reload both go through Create, which
 * leaves m_ID as it was requested, so a reload decides everything afresh.
 */
#include "display/CoreBitmapTexture.h"

#include "arch/Dialog/Dialog.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/Regex.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"
#include "display/CoreTextureManager.h"
#include "image/CoreSurfaceUtils.h"
#include "image/CoreSurface_Load.h"

#include <bit>

using namespace CoreSurfaceUtils;

namespace
{
constexpr int SMALLEST_TEXTURE_SIDE = 8;
constexpr int BLANK_SIDE = 64;

// A file that can't be loaded gives a 64 x 64 blank and sets bBlank, so Create can carry on as
// with any picture.
std::unique_ptr<CoreSurface> LoadImageOrBlank(const CStdStr& sPath, bool& bBlank)
{
    CStdStr sError;
    auto pImage = CoreSurface_Load::LoadFile(sPath, sError);
    bBlank = !pImage;
    if (pImage)
        return pImage;

    if (CoreSurface_Load::IsFirstWarningAbout(sPath))
        LOG->Warn("CoreBitmapTexture: Couldn't load %s: %s", sPath.c_str(), sError.c_str());
    return MakeBlankSurface(BLANK_SIDE, BLANK_SIDE);
}

// Bits that alpha doesn't need go to colour.
void FitAlphaBits(const CoreSurface& image, CoreTextureID& ID)
{
    const AlphaTraits traits = FindAlphaTraits(image);
    if (traits == TRAIT_OPAQUE)
        ID.iAlphaBits = 0;
    else if (traits == TRAIT_ON_OFF_ALPHA)
        ID.iAlphaBits = 1;
}

// Must follow FitAlphaBits, whose result the grayscale hint uses: an opaque picture leaves 8 - 0 =
// 8 bits for gray, one with on/off alpha 7.
void ApplyHints(const CoreSurface& image, CoreTextureID& ID)
{
    const CStdStr sHints = ToLowerCopy(ID.filename + ID.AdditionalTextureHints);
    const auto Has = [&sHints](const char* szHint) { return sHints.Find(szHint) != -1; };

    if (Has("32bpp"))
        ID.iColorDepth = 32;
    else if (Has("16bpp"))
        ID.iColorDepth = 16;
    // The hints can turn these two on but not off.
    ID.bDither |= Has("dither");
    ID.bStretch |= Has("stretch");
    // "nomipmaps" contains "mipmaps", so this test passes for both words and the inner one tells
    // them apart. With neither, the ID's own setting stands.
    if (Has("mipmaps"))
        ID.bMipMaps = !Has("nomipmaps");

    if (Has("grayscale"))
        ID.iGrayscaleBits = 8 - ID.iAlphaBits;
    // Tested after "grayscale", so it wins when both words are present.
    if (Has("alphamap"))
        ID.iGrayscaleBits = 0;
    // Gray is only a way to get down to 8 bits.
    if (image.fmt.IsPalettized())
        ID.iGrayscaleBits = -1;
}

PixelFormat GetPreferredFormat(const CoreSurface& image, const CoreTextureID& ID)
{
    // A palettized picture that the renderer can take as it is skips the colour depth altogether,
    // even an invalid one.
    if (image.fmt.IsPalettized() && DISPLAY->SupportsTextureFormat(FMT_PAL))
        return FMT_PAL;
    if (ID.iColorDepth == 32)
        return FMT_RGBA8;
    if (ID.iColorDepth != 16)
        CoreException::Throw("Invalid color depth: %d bits", ID.iColorDepth);

    // The picture's alpha and the ID's limit both count. With 8 bits in the picture and 4 in the
    // ID the result is 4, which picks FMT_RGBA4; at 0 or 1 the spare bits go to colour.
    const int iAlphaBits = std::min(GetBitsPerChannel(image.fmt)[CHANNEL_A], ID.iAlphaBits);
    return iAlphaBits <= 1 ? FMT_RGB5A1 : FMT_RGBA4;
}

PixelFormat ChooseFormat(const CoreSurface& image, const CoreTextureID& ID)
{
    // If the preferred format isn't supported, a deeper one is tried before giving up quality. The
    // last resort below is returned without a check.
    for (PixelFormat format : {GetPreferredFormat(image, ID), FMT_RGBA8})
        if (DISPLAY->SupportsTextureFormat(format))
            return format;
    return FMT_RGBA4;
}

void DitherTo(std::unique_ptr<CoreSurface>& pImage, const PixelFormatDesc& layout)
{
    auto pDithered = CreateSurface(pImage->w, pImage->h, layout);
    ErrorDiffusionDither(*pImage, *pDithered);
    pImage = std::move(pDithered);
}

CStdStr DescribeProperties(PixelFormat format, const CoreTextureID& ID)
{
    return PixelFormatToString(format) + (ID.iAlphaBits == 0 ? " opaque" : "") + (ID.iAlphaBits == 1 ? " matte" : "") +
           (ID.bStretch ? " stretch" : "") + (ID.bDither ? " dither" : "");
}

float RoundUpToEven(float fLength)
{
    // 31 gives 2 * round(15.995) = 32, and 32 gives 2 * round(16.495) = 32. Adding a full 1 would
    // push 32 on to 34, since 16.5 rounds up.
    return 2 * std::round((fLength + 0.99f) / 2);
}
} // namespace

CoreBitmapTexture::CoreBitmapTexture(const CoreTextureID& ID) : CoreTexture(ID)
{
    Create();
}

CoreBitmapTexture::~CoreBitmapTexture()
{
    DISPLAY->DeleteTexture(m_uTexHandle);
}

void CoreBitmapTexture::Reload()
{
    // The handle is zeroed before Create runs. If Create throws, the destructor then deletes 0,
    // which is no texture, and not the same handle twice.
    DISPLAY->DeleteTexture(std::exchange(m_uTexHandle, 0));
    Create();
}

void CoreBitmapTexture::GetResolutionFromFileName(const CStdStr& sPath, int* piWidth, int* piHeight)
{
    // Other words may share the brackets: "title (dither, res 256x128).png" gives 256 and 128.
    static const Regex RESOLUTION("\\([^\\)]*res ([0-9]+)x([0-9]+).*\\)");
    std::vector<CStdStr> asNumbers;
    if (!RESOLUTION.Match(sPath, asNumbers))
        return;

    *piWidth = StringToInt(asNumbers[0]);
    *piHeight = StringToInt(asNumbers[1]);
}

void CoreBitmapTexture::Create()
{
    CoreTextureID actualID = m_ID;
    std::unique_ptr<CoreSurface> pImage = LoadImageOrBlank(m_ID.filename, m_bStandIn);
    if (actualID.bHotPinkColorKey)
        ApplyColorKey(pImage);
    // Comes after the colour key, so that it sees the alpha of the keyed picture.
    FitAlphaBits(*pImage, actualID);
    ApplyHints(*pImage, actualID);

    ChooseSizes(pImage->w, pImage->h, actualID);
    if (pImage->w != m_iImageWidth || pImage->h != m_iImageHeight)
        Zoom(pImage, m_iImageWidth, m_iImageHeight);
    // Here -1 means no conversion, while 0 is a real request, made by "alphamap".
    if (actualID.iGrayscaleBits != -1 && DISPLAY->SupportsTextureFormat(FMT_PAL))
        pImage = PalettizeToGrayscale(*pImage, actualID.iGrayscaleBits, actualID.iAlphaBits);

    // Chosen after the gray step, because a picture palettized there can go up as FMT_PAL.
    const PixelFormat format = ChooseFormat(*pImage, actualID);
    const PixelFormatDesc& layout = *DISPLAY->GetPixelFormatDesc(format);
    if (actualID.bDither && (format == FMT_RGBA4 || format == FMT_RGB5A1))
        DitherTo(pImage, layout);
    UnifyTransparentColor(*pImage);
    // Brings the surface to the power-of-two size that CreateTexture needs.
    ConvertSurface(pImage, m_iTextureWidth, m_iTextureHeight, layout);
    m_uTexHandle = DISPLAY->CreateTexture(format, pImage.get(), actualID.bMipMaps);

    CreateFrameRects();
    WarnAboutOddFrames();
    // Done after the check for odd frames, which must judge the picture's real pixels and not the
    // size its name asks for.
    GetResolutionFromFileName(m_ID.filename, &m_iSourceWidth, &m_iSourceHeight);

    LOG->Trace("CoreBitmapTexture: Loaded '%s' (%ux%u); %s, source %d,%d;  image %d,%d.", m_ID.filename.c_str(),
               m_iTextureWidth, m_iTextureHeight, DescribeProperties(format, actualID).c_str(), m_iSourceWidth,
               m_iSourceHeight, m_iImageWidth, m_iImageHeight);
}

void CoreBitmapTexture::ChooseSizes(int iSourceWidth, int iSourceHeight, CoreTextureID& actualID)
{
    // The limit comes from a preference, which may hold any number.
    const int iLimit = std::max(SMALLEST_TEXTURE_SIDE, std::min(actualID.iMaxSize, DISPLAY->GetMaxTextureSize()));
    // Rounding the limit down to a power of two, say 1000 to 512, keeps the rounding up below
    // within it: a picture 600 wide shrinks to 512, and one 300 wide gets a texture of 512.
    actualID.iMaxSize = std::bit_floor<unsigned>(iLimit);

    m_iSourceWidth = iSourceWidth;
    m_iSourceHeight = iSourceHeight;
    m_iImageWidth = std::min(iSourceWidth, actualID.iMaxSize);
    m_iImageHeight = std::min(iSourceHeight, actualID.iMaxSize);
    m_iTextureWidth = NextPowerOfTwo(m_iImageWidth);
    m_iTextureHeight = NextPowerOfTwo(m_iImageHeight);

    // A 4 x 100 picture would get a 4 x 128 texture. It is raised to 8 x 128, and the forced
    // stretch makes the image fill it.
    if (std::min(m_iTextureWidth, m_iTextureHeight) < SMALLEST_TEXTURE_SIDE)
    {
        actualID.bStretch = true;
        m_iTextureWidth = std::max(m_iTextureWidth, SMALLEST_TEXTURE_SIDE);
        m_iTextureHeight = std::max(m_iTextureHeight, SMALLEST_TEXTURE_SIDE);
    }
    if (actualID.bStretch)
    {
        m_iImageWidth = m_iTextureWidth;
        m_iImageHeight = m_iTextureHeight;
    }
}

// Sprites are drawn about their centres, so a frame of odd size falls between pixels and blurs.
void CoreBitmapTexture::WarnAboutOddFrames() const
{
    if (TEXTUREMAN->m_iNoWarnings > 0 || std::min(m_iSourceWidth, m_iSourceHeight) < 3)
        return;

    // A picture 126 wide with 4 frames has frames of 31.5, so the advice is frames of 32 and a
    // width of 128.
    const float fWidth = static_cast<float>(m_iSourceWidth) / m_iFramesWide;
    const float fHeight = static_cast<float>(m_iSourceHeight) / m_iFramesHigh;
    const float fEvenWidth = RoundUpToEven(fWidth);
    const float fEvenHeight = RoundUpToEven(fHeight);
    if (fWidth == fEvenWidth && fHeight == fEvenHeight)
        return;

    const CStdStr sMessage = FormatString(
        "The graphic '%s' has frame dimensions that aren't even numbers.\n\n"
        "The entire image is %dx%d and frame size is %.1fx%.1f.\n\n"
        "Image quality will be much improved if you resize the graphic to %.0fx%.0f, which is a frame size of "
        "%.0fx%.0f.",
        m_ID.filename.c_str(), m_iSourceWidth, m_iSourceHeight, fWidth, fHeight, m_iFramesWide * fEvenWidth,
        m_iFramesHigh * fEvenHeight, fEvenWidth, fEvenHeight);
    LOG->Warn("%s", sMessage.c_str());
    Dialog::OK(sMessage, "FRAME_DIMENSIONS_WARNING");
}
