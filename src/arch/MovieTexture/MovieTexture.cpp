#include "arch/MovieTexture/MovieTexture.h"

#include "arch/DriverList.h"
#include "arch/MovieTexture/MovieTexture_Null.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/PathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "file/CoreFile.h"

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

constexpr MovieDriver MOVIE_DRIVERS[] = {
    {"Null", Make<MovieTexture_Null>},
};

CStdStr ReadCodecCode(CoreFile& file, int iOffset)
{
    constexpr int LENGTH = 4;
    CStdStr sCode;
    if (file.Seek(iOffset) != iOffset)
        CoreException::ThrowSilently("Could not seek.");
    if (file.ReadToString(sCode, LENGTH) != LENGTH)
        CoreException::ThrowSilently("Could not read.");

    std::ranges::replace_if(
        sCode, [](unsigned char c) { return c < ' ' || c == 127; }, '?');
    return sCode;
}

void LogMovieCodec(const CStdStr& sPath)
{
    CStdStr sHandler, sType;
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

bool GetMovieCodec(const CStdStr& sPath, CStdStr& sHandler, CStdStr& sType)
{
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
        sHandler = sType = "";
        return false;
    }
}

std::unique_ptr<MovieTexture> MakeMovieTexture(const CoreTextureID& ID)
{
    LogMovieCodec(ID.filename);

    CStdStr sDriver;
    const auto MakeNamed = [&ID](const CStdStr& sName) { return MakeDriver(sName, ID); };
    auto pMovie = MakeFirstWorkingDriver(PREFSMAN->m_sMovieDrivers, MakeNamed, &sDriver);
    if (!pMovie)
        CoreException::Throw("Couldn't create a movie texture");

    LOG->Trace("Created movie texture \"%s\" with driver \"%s\"", ID.filename.c_str(), sDriver.c_str());
    return pMovie;
}
