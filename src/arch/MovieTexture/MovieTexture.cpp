/*
 * Picks a driver for a movie and holds what the drivers share: the clock, the sizes and the
 * renderer's texture handle. MakeMovieTexture logs the codec, then passes the preferred driver
 * list and MakeDriver to MakeFirstWorkingDriver; MakeDriver looks a name up in a table of factory
 * functions. SetPictureSize has to come before CreateEmptyTexture, which takes its dimensions from
 * the sizes set there. A handle of 0 stands for no texture throughout.
 */
#include "arch/MovieTexture/MovieTexture.h"

#include "arch/DriverList.h"
#include "arch/MovieTexture/MovieTexture_DShow.h"
#include "arch/MovieTexture/MovieTexture_FFMpeg.h"
#include "arch/MovieTexture/MovieTexture_Null.h"
#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/CoreTimer.h"
#include "core/MathUtil.h"
#include "core/PathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "display/CoreTextureManager.h"
#include "file/CoreFile.h"
#include "image/CoreSurface.h"

#include <algorithm>

namespace
{
// Where an AVI file has its video stream's handler, and its bitmap header's compression.
constexpr int AVI_TYPE_OFFSET = 112;
constexpr int AVI_HANDLER_OFFSET = 188;

struct MovieDriver
{
    const char* szName;
    std::unique_ptr<MovieTexture> (*pMake)(const CoreTextureID&);
};

template <class Driver>
std::unique_ptr<MovieTexture> Make(const CoreTextureID& ID)
{
    return std::make_unique<Driver>(ID);
}

// Returns a reference to the one shared clock, so that SetClock can replace it in place. The
// static is made on first use, whichever of SetClock and GetClock comes first.
MovieTexture::Clock& GetClockInForce()
{
    static MovieTexture::Clock clock = GetMicrosecondsSinceStart;
    return clock;
}

constexpr MovieDriver MOVIE_DRIVERS[] = {
    {"DShow", Make<MovieTexture_DShow>},
    {"FFMpeg", Make<MovieTexture_FFMpeg>},
    {"Null", Make<MovieTexture_Null>},
};

CStdStr ReadCodecCode(CoreFile& file, int iOffset)
{
    constexpr int LENGTH = 4;
    CStdStr sCode;
    // A short file fails here or at the read below: the handler at 188 takes 4 bytes, so the file
    // needs at least 192.
    if (file.Seek(iOffset) != iOffset)
        CoreException::ThrowSilently("Could not seek.");
    if (file.ReadToString(sCode, LENGTH) != LENGTH)
        CoreException::ThrowSilently("Could not read.");

    // Control bytes would garble the log. The parameter is unsigned because a byte above 127 in a
    // signed char is negative, and would pass for a control character.
    std::ranges::replace_if(
        sCode, [](unsigned char c) { return c < ' ' || c == 127; }, '?');
    return sCode;
}

void LogMovieCodec(const CStdStr& sPath)
{
    CStdStr sHandler, sType;
    // A failure is only logged by GetMovieCodec, and the drivers still get their try at the file.
    if (GetMovieCodec(sPath, sHandler, sType))
        LOG->Trace("Movie %s has handler '%s', type '%s'", sPath.c_str(), sHandler.c_str(), sType.c_str());
}

std::unique_ptr<MovieTexture> MakeDriver(const CStdStr& sName, const CoreTextureID& ID)
{
    LOG->Trace("Initializing driver: %s", sName.c_str());
    for (const MovieDriver& driver : MOVIE_DRIVERS)
        if (sName.EqualsNoCase(driver.szName))
            return driver.pMake(ID);

    LOG->Warn("Unknown movie driver name: %s", sName.c_str());
    return nullptr;
}
} // namespace

void MovieTexture::SetClock(Clock clock)
{
    // Calling an empty std::function throws, so one is never stored.
    GetClockInForce() = clock ? std::move(clock) : GetMicrosecondsSinceStart;
}

const MovieTexture::Clock& MovieTexture::GetClock()
{
    return GetClockInForce();
}

MovieTexture::~MovieTexture()
{
    // Invalidate zeroes the handle without deleting anything, so a texture that the renderer has
    // already lost isn't deleted here.
    if (m_uTexHandle != 0)
        DISPLAY->DeleteTexture(m_uTexHandle);
}

int MovieTexture::GetMaxImageSide() const
{
    return std::min(m_ID.iMaxSize, DISPLAY->GetMaxTextureSize());
}

void MovieTexture::SetPictureSize(int iWidth, int iHeight)
{
    m_iSourceWidth = iWidth;
    m_iSourceHeight = iHeight;
    // Each side is limited by itself: 4096x1024 under a limit of 2048 becomes 2048x1024. The
    // texture then grows to powers of two, so a 640x480 image lies in a 1024x512 texture. The
    // rectangles come last because they depend on these sizes.
    m_iImageWidth = std::min(iWidth, GetMaxImageSide());
    m_iImageHeight = std::min(iHeight, GetMaxImageSide());
    m_iTextureWidth = NextPowerOfTwo(m_iImageWidth);
    m_iTextureHeight = NextPowerOfTwo(m_iImageHeight);
    CreateFrameRects();
}

PixelFormat MovieTexture::ChooseOpaqueFormat()
{
    const int iDepth = TEXTUREMAN->m_Prefs.m_iMovieColorDepth;
    ASSERT(iDepth == 16 || iDepth == 32);
    // In order of preference. At a depth of 16, a supported format with more bits per pixel is
    // still passed over.
    for (const PixelFormat pixfmt : {FMT_RGB8, FMT_RGBA8, FMT_RGB5})
        if (DISPLAY->SupportsTextureFormat(pixfmt) && DISPLAY->GetPixelFormatDesc(pixfmt)->bpp <= iDepth)
            return pixfmt;
    // Reached when none of the three is both supported and within the depth.
    return FMT_RGBA4;
}

void MovieTexture::CreateEmptyTexture(PixelFormat pixfmt)
{
    // Makes a repeated call harmless: an existing texture is kept, whatever its format.
    if (m_uTexHandle != 0)
        return;
    const auto pEmpty = CreateSurface(m_iTextureWidth, m_iTextureHeight, *DISPLAY->GetPixelFormatDesc(pixfmt));
    m_uTexHandle = DISPLAY->CreateTexture(pixfmt, pEmpty.get(), false);
}

void MovieTexture::CreateTransparentTexture()
{
    const PixelFormat pixfmt = DISPLAY->SupportsTextureFormat(FMT_RGBA4) ? FMT_RGBA4 : FMT_RGBA8;
    ASSERT(DISPLAY->SupportsTextureFormat(pixfmt));
    CreateEmptyTexture(pixfmt);
}

bool GetMovieCodec(const CStdStr& sPath, CStdStr& sHandler, CStdStr& sType)
{
    // These files have no AVI header to read, so the extension alone decides and the file isn't
    // opened.
    for (const char* szExtension : {"mpg", "mpeg", "mpv", "mpe"})
        if (GetFileExtension(sPath).EqualsNoCase(szExtension))
        {
            sHandler = sType = "MPEG";
            return true;
        }

    try
    {
        CoreFile file;
        if (!file.Open(sPath))
            CoreException::ThrowSilently("Could not open file.");
        sType = ReadCodecCode(file, AVI_TYPE_OFFSET);
        sHandler = ReadCodecCode(file, AVI_HANDLER_OFFSET);
        return true;
    }
    catch (const CoreException& e)
    {
        LOG->Warn("Error reading %s: %s", sPath.c_str(), e.what());
        // The type may have been read before the handler failed, so both are cleared.
        sHandler = sType = "";
        return false;
    }
}

std::unique_ptr<MovieTexture> MakeMovieTexture(const CoreTextureID& ID)
{
    LogMovieCodec(ID.filename);

    CStdStr sDriver;
    const auto MakeNamed = [&ID](const CStdStr& sName) { return MakeDriver(sName, ID); };
    // A list that names no driver at all would leave every movie without one.
    const CStdStr& sDrivers = PREFSMAN->m_sMovieDrivers;
    const bool bNamesNone = SplitString(sDrivers, ",").empty();
    auto pMovie =
        MakeFirstWorkingDriver(bNamesNone ? PrefsValues::DEFAULT_MOVIE_DRIVERS : sDrivers, MakeNamed, &sDriver);
    if (!pMovie)
        CoreException::Throw("Couldn't create a movie texture");

    LOG->Trace("Created movie texture \"%s\" with driver \"%s\"", ID.filename.c_str(), sDriver.c_str());
    return pMovie;
}
