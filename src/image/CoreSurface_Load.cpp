/*
 * Picks a reader for an image file and turns what it reports into a surface, an error text or a
 * warning. LoadFile first runs the reader that the extension names, then goes down the table for
 * as long as bKeepTrying stays true. LoadWithFormat opens the file anew for each reader, so none
 * depends on where another stopped. The set of files already warned of is shared between threads
 * and has its own lock.
 */
#include "image/CoreSurface_Load.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PathUtil.h"
#include "image/ImageFile.h"

#include <algorithm>
#include <mutex>
#include <set>

using namespace CoreSurfaceUtils;

namespace
{
struct ImageFormat
{
    const char* szName;
    ImageReader* pRead;
};

// LoadFile tries them in this order and tells them apart by their address in the table.
constexpr ImageFormat IMAGE_FORMATS[] = {
    {"bmp", CoreSurface_Load_BMP},
    {"gif", CoreSurface_Load_GIF},
    {"jpg", CoreSurface_Load_JPEG},
    {"png", CoreSurface_Load_PNG},
};

const ImageFormat* FindFormat(const CStdStr& sName)
{
    for (const ImageFormat& format : IMAGE_FORMATS)
        if (sName.CompareNoCase(format.szName) == 0)
            return &format;
    return nullptr;
}

bool OpenImage(CoreFile& file, const CStdStr& sPath, CStdStr& sError)
{
    if (file.Open(sPath, CoreFile::READ))
        return true;
    sError = file.GetError();
    return false;
}
} // namespace

bool CoreSurface_Load::IsFirstWarningAbout(const CStdStr& sPath)
{
    // Banners are read ahead on other threads.
    static std::mutex mutex;
    // Never emptied, so a file that is loaded again later isn't reported again.
    static std::set<CStdStr> asWarnedOf;
    const std::scoped_lock lock(mutex);
    return asWarnedOf.insert(sPath).second;
}

CStdStr CoreSurfaceUtils::DescribeInvalidSize(int64_t iWidth, int64_t iHeight)
{
    return "invalid image size " + std::to_string(iWidth) + "x" + std::to_string(iHeight);
}

std::unique_ptr<CoreSurface> CoreSurface_Load::LoadWithFormat(const CStdStr& sPath, const CStdStr& sFormat,
                                                              bool bHeaderOnly, CStdStr& sError, bool& bKeepTrying)
{
    const ImageFormat* pFormat = FindFormat(sFormat);
    if (!pFormat)
    {
        sError = "Unsupported format";
        bKeepTrying = true;
        return nullptr;
    }

    CoreFile file;
    std::unique_ptr<CoreSurface> ret;
    const OpenResult result =
        OpenImage(file, sPath, sError) ? pFormat->pRead(file, ret, bHeaderOnly, sError) : OPEN_FAILED;
    // Only an unrecognised format lets the other readers try. Any other failure, such as a file
    // that can't be opened, ends the search and keeps its own error text.
    bKeepTrying = result == OPEN_UNKNOWN_FORMAT;
    if (result == OPEN_OK || result == OPEN_CUT_SHORT)
    {
        ASSERT(ret);
        if (result == OPEN_CUT_SHORT && IsFirstWarningAbout(sPath))
            LOG->Warn("The picture \"%s\" ends early; only the part before its end is shown.", sPath.c_str());
        return ret;
    }

    // Logged first, because the reader's own text may be replaced below.
    LOG->Trace("Format %s failed: %s", sFormat.c_str(), sError.c_str());
    if (bKeepTrying)
        sError = "Unknown file format";
    return nullptr;
}

std::unique_ptr<CoreSurface> CoreSurface_Load::LoadFile(const CStdStr& sPath, CStdStr& sError, bool bHeaderOnly)
{
    // Opened only to see whether it can be, so that a missing file fails before any reader is
    // tried.
    if (CoreFile file; !OpenImage(file, sPath, sError))
        return nullptr;

    bool bKeepTrying = true;
    const ImageFormat* pNamed = FindFormat(GetFileExtension(sPath));
    if (pNamed)
        if (auto pSurface = LoadWithFormat(sPath, pNamed->szName, bHeaderOnly, sError, bKeepTrying))
            return pSurface;

    for (const ImageFormat& format : IMAGE_FORMATS)
    {
        // The named reader has had its turn, and once bKeepTrying is false the rest are passed
        // over.
        if (&format == pNamed || !bKeepTrying)
            continue;
        if (auto pSurface = LoadWithFormat(sPath, format.szName, bHeaderOnly, sError, bKeepTrying))
        {
            LOG->Warn("File \"%s\" is really %s", sPath.c_str(), format.szName);
            return pSurface;
        }
    }
    return nullptr;
}
