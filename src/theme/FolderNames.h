#pragma once

#include "core/CStdStr.h"

#include <vector>

// Themes, note skins and announcers are each a folder, named by it and looked up without regard to case.

// The sorted names of the folders in sDir, which ends in '/', without source control's.
std::vector<CStdStr> ListFolderNames(const CStdStr& sDir);

// The count when the name is absent.
size_t IndexOfName(const std::vector<CStdStr>& asNames, const CStdStr& sName);

inline bool ContainsName(const std::vector<CStdStr>& asNames, const CStdStr& sName)
{
    return IndexOfName(asNames, sName) < asNames.size();
}
