#pragma once

// What the readers and writers of the image formats share. Others go through CoreSurface_Load and CoreSurfaceUtils.

#include "file/CoreFile.h"
#include "image/CoreSurface.h"

namespace CoreSurfaceUtils
{
enum OpenResult
{
    OPEN_OK,
    OPEN_UNKNOWN_FORMAT, // another reader may know it
    OPEN_FAILED,         // unreadable, or of this format and broken
    OPEN_CUT_SHORT       // a surface was made, but the file ended before the picture did
};

// False on an error and on a short count.
inline bool ReadExactly(CoreFile& file, void* pBuffer, int iBytes)
{
    return file.Read(pBuffer, iBytes) == iBytes;
}

inline bool WriteExactly(CoreFile& file, const void* pBuffer, int iBytes)
{
    return file.Write(pBuffer, iBytes) == iBytes;
}

// The error text for a size that IsValidSurfaceSize refuses.
CStdStr DescribeInvalidSize(int64_t iWidth, int64_t iHeight);
} // namespace CoreSurfaceUtils

// A reader takes a file at its start and gives either a surface or an error text.
using ImageReader = CoreSurfaceUtils::OpenResult(CoreFile& file, std::unique_ptr<CoreSurface>& pSurface,
                                                 bool bHeaderOnly, CStdStr& sError);

ImageReader CoreSurface_Load_BMP;
ImageReader CoreSurface_Load_GIF;
ImageReader CoreSurface_Load_JPEG;
ImageReader CoreSurface_Load_PNG;
