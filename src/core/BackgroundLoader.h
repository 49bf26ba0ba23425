#pragma once

#include "core/CStdStr.h"

// Where the music selection screen asks for a banner or sample to be made ready ahead of its use. Every mounted
// file can be read where it lies, so a request is complete at once and there is never anything to release.
class BackgroundLoader
{
public:
    void RequestFile(const CStdStr& /*sPath*/) {}

    bool IsRequestDone(const CStdStr& sPath, CStdStr& sPathToUse) const
    {
        sPathToUse = sPath;
        return true;
    }

    void ReleaseFile(const CStdStr& /*sPath*/) {}
    void AbortAll() {}
};
