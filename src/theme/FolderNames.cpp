/*
 * Lists a directory's folders and finds names among them; the search subtracts iterators, so the
 * first match gives its index and a miss the list's size.
 */
#include "theme/FolderNames.h"

#include "file/CoreFileManager.h"

#include <algorithm>

std::vector<CStdStr> ListFolderNames(const CStdStr& sDir)
{
    std::vector<CStdStr> asNames;
    ListDirectory(sDir + "*", asNames, true);
    std::erase_if(asNames, [](const CStdStr& s) { return s.EqualsNoCase("CVS"); });
    return asNames;
}

size_t IndexOfName(const std::vector<CStdStr>& asNames, const CStdStr& sName)
{
    return std::ranges::find_if(asNames, [&](const CStdStr& s) { return s.EqualsNoCase(sName); }) - asNames.begin();
}
