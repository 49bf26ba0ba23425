/*
 * Finds which files make up a font by reducing each file name to a font name and comparing the
 * results. GetFontPaths starts from one file, lists candidates by prefix, weeds out other fonts
 * and sorts the rest into the INI file and the pages.
 */
#include "theme/FontFiles.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/PathUtil.h"
#include "core/Regex.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"

CStdStr GetFontName(const CStdStr& sPath)
{
    // Each suffix is tried once, in this order, at the end of what is left of the name. "Common
    // normal [alt] 16x16" loses the grid and then the tag, but in "a 16x16 [alt]" the grid is not
    // at the end when tested, so it stays.
    static const Regex SUFFIXES[] = {
        Regex("(\\....)$"),                   // a second extension
        Regex("( \\(res [0-9]+x[0-9]+\\))$"), // a resolution
        Regex("( [0-9]+x[0-9]+)$"),           // a frame grid
        Regex("( \\([^\\)]+\\))$"),           // texture hints
        Regex("( \\[.+\\])$"),                // a page tag
    };

    CStdStr sDir, sName, sExtension;
    SplitPathParts(sPath, sDir, sName, sExtension);
    std::vector<CStdStr> asFound;
    for (const Regex& suffix : SUFFIXES)
        if (suffix.Match(sName, asFound))
            sName.resize(sName.size() - asFound[0].size());

    TrimRightChars(sName);
    if (sName.empty())
        CoreException::Throw("Can't parse font filename \"%s\"", sPath.c_str());
    return sName.ToLower();
}

CStdStr GetFontPageName(const CStdStr& sPagePath)
{
    const CStdStr sFileName = GetPathBaseName(sPagePath);
    const size_t iOpen = sFileName.find('[');
    // Without a '[' this search starts at npos and finds nothing either, so testing iClose covers
    // both brackets.
    const size_t iClose = sFileName.find(']', iOpen);
    if (iClose == CStdStr::npos || iClose - iOpen == 2)
        return "main";
    return sFileName.substr(iOpen + 1, iClose - iOpen - 1);
}

void WeedFontNames(std::vector<CStdStr>& asPaths, const CStdStr& sFileName)
{
    if (asPaths.empty())
        return;
    const CStdStr sFontName = GetFontName(sFileName);
    std::erase_if(asPaths, [&](const CStdStr& sPath) { return GetFontName(sPath) != sFontName; });
}

FontPaths GetFontPaths(const CStdStr& sPath)
{
    ASSERT_M(GetFileExtension(sPath) != "redir", sPath);

    CStdStr sDir, sName, sExtension;
    SplitPathParts(sPath, sDir, sName, sExtension);
    std::vector<CStdStr> asFiles;
    // The pattern "common*" also finds "common normal.png", hence the comparison of whole font
    // names next.
    ListDirectory(sDir + GetFontName(sPath) + "*", asFiles, false, true);
    WeedFontNames(asFiles, sPath);

    FontPaths paths;
    for (const CStdStr& sFile : asFiles)
    {
        if (!GetFileExtension(sFile).EqualsNoCase("ini"))
            paths.asPagePaths.push_back(sFile);
        else if (paths.sIniPath.empty())
            paths.sIniPath = sFile;
        else
            CoreException::Throw("More than one INI found\n%s\n%s", paths.sIniPath.c_str(), sFile.c_str());
    }
    return paths;
}
