/*
 * Refuses every open, with an error that tells writing from reading, and refills its directory
 * names from the list of mount points it is handed.
 */
#include "file/CoreFileDriverMountpoints.h"

#include "file/CoreFile.h"
#include "file/CoreFileObj.h"

#include <cerrno>

std::unique_ptr<CoreFileObj> CoreFileDriverMountpoints::Open(const CStdStr& /*sPath*/, int iMode, int& iError)
{
    iError = (iMode & CoreFile::WRITE) ? ERROR_DOES_NOT_WRITE : ENOENT;
    return nullptr;
}

void CoreFileDriverMountpoints::RebuildFromMounts(const std::vector<CStdStr>& asMountPoints)
{
    m_Names.FlushDirCache();
    for (const CStdStr& sMountPoint : asMountPoints)
        m_Names.AddFile(sMountPoint);
}
