#pragma once

#include "core/CStdStr.h"
#include "image/CoreSurface.h"

// Reads BMP, GIF, JPEG and PNG files, each into the layout that the file has.
namespace CoreSurface_Load
{
// Tries the reader that the extension names, then the others. Null, with sError set, if none reads the file.
// With bHeaderOnly only w and h of the result may be used.
std::unique_ptr<CoreSurface> LoadFile(const CStdStr& sPath, CStdStr& sError, bool bHeaderOnly = false);

// Runs the one reader "bmp", "gif", "jpg" or "png". On failure bKeepTrying tells whether another might succeed.
// A file that ends before its picture does gives what came before, with a warning.
std::unique_ptr<CoreSurface> LoadWithFormat(const CStdStr& sPath, const CStdStr& sFormat, bool bHeaderOnly,
                                            CStdStr& sError, bool& bKeepTrying);

// True the first time that it is asked about a file, so that a picture shown on every screen is warned of once.
bool IsFirstWarningAbout(const CStdStr& sPath);
} // namespace CoreSurface_Load

// Reads XPM text from a list of lines that ends with a null entry.
std::unique_ptr<CoreSurface> CoreSurface_Load_XPM(const char* const* pLines, CStdStr& sError);
