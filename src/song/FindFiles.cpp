/*
 * Lists the matches of a mask with the folders filtered out, and builds on that to try endings in
 * turn.
 */
#include "song/FindFiles.h"

#include "file/CoreFileManager.h"

std::vector<CStdStr> ListFiles(const CStdStr& sMask)
{
    std::vector<CStdStr> asPaths;
    ListDirectory(sMask, asPaths, false, true);
    std::erase_if(asPaths, IsDirectory);
    return asPaths;
}

CStdStr FindFirstFile(const CStdStr& sStem, std::initializer_list<const char*> endings)
{
    for (const char* szEnding : endings)
    {
        const std::vector<CStdStr> asPaths = ListFiles(sStem + szEnding);
        // Later endings are not looked up after a hit.
        if (!asPaths.empty())
            return asPaths.front();
    }
    return "";
}
