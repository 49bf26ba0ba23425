/*
 * Takes path text apart and joins it again by searching for separators; only GetWorkingDirectory
 * asks the operating system. The functions that use SEPARATORS also split at a backslash, while
 * the others know only '/'. ReplaceExtension builds on SplitPathParts.
 */
#include "core/PathUtil.h"

#include "core/StringUtil.h"

#include <algorithm>
#include <climits>
#include <unistd.h>

namespace
{
constexpr std::string_view SEPARATORS = "/\\";
constexpr size_t NONE = std::string_view::npos;
} // namespace

CStdStr GetPathDirName(std::string_view sPath)
{
    if (sPath == "/")
        return sPath;

    const size_t iNameEnd = sPath.find_last_not_of('/');
    const size_t iSlash = iNameEnd == NONE ? NONE : sPath.rfind('/', iNameEnd);
    return iSlash == NONE ? "./" : sPath.substr(0, iSlash + 1);
}

CStdStr GetPathBaseName(std::string_view sPath)
{
    // When the path is nothing but separators, npos + 1 wraps to 0 and the result is empty. The
    // next line uses the same step to start at 0 when there is no separator.
    sPath = sPath.substr(0, sPath.find_last_not_of(SEPARATORS) + 1);
    return sPath.substr(sPath.find_last_of(SEPARATORS) + 1);
}

CStdStr GetFileExtension(std::string_view sPath)
{
    // Looking for the slash as well keeps a dot in a folder name out: "a.b/c" stops at the slash
    // and has no extension.
    const size_t iDot = sPath.find_last_of("./");
    return iDot == NONE || sPath[iDot] != '.' ? "" : sPath.substr(iDot + 1);
}

void SplitPathParts(std::string_view sPath, std::string& sDir, std::string& sFileName, std::string& sExtension)
{
    // Copied first, because writing one output would otherwise change the path when the two share
    // storage.
    const std::string sWhole(sPath);
    const size_t iName = sWhole.find_last_of(SEPARATORS) + 1;
    const size_t iDot = sWhole.rfind('.');
    // A dot that ends the path starts no extension: "a." gives the name "a." and an empty
    // extension.
    const bool bHasExtension = iDot != NONE && iDot >= iName && iDot + 1 < sWhole.size();
    const size_t iExtension = bHasExtension ? iDot : sWhole.size();

    sDir = sWhole.substr(0, iName);
    sFileName = sWhole.substr(iName, iExtension - iName);
    sExtension = sWhole.substr(iExtension);
}

CStdStr ReplaceExtension(std::string_view sPath, std::string_view sExtension)
{
    CStdStr sDir, sFileName, sOldExtension;
    SplitPathParts(sPath, sDir, sFileName, sOldExtension);
    return sDir + sFileName + (sExtension.empty() ? "" : ".") + sExtension;
}

void CollapsePathDots(std::string& sPath, bool bRemoveLeadingDot)
{
    // Empty pieces are kept here so that the first and the last can stand for a leading and a
    // trailing slash: "/a//b/../c/" becomes "/a/c/".
    std::vector<CStdStr> asPieces = SplitString(sPath, "/", false);
    std::vector<CStdStr> asKept;
    for (size_t i = 0; i < asPieces.size(); ++i)
    {
        CStdStr& sPiece = asPieces[i];
        const bool bRedundantSlash = sPiece.empty() && i > 0 && i + 1 < asPieces.size();
        const bool bRedundantDot = sPiece == "." && (i > 0 || bRemoveLeadingDot);

        if (sPiece == ".." && !asKept.empty() && asKept.back() != "..")
            asKept.pop_back();
        else if (!bRedundantSlash && !bRedundantDot)
            asKept.push_back(std::move(sPiece));
    }
    sPath = JoinStrings("/", asKept);
}

void ConvertBackslashes(std::string& sPath)
{
    std::replace(sPath.begin(), sPath.end(), '\\', '/');
}

CStdStr ConvertBackslashesCopy(std::string_view sPath)
{
    CStdStr sCopy = sPath;
    ConvertBackslashes(sCopy);
    return sCopy;
}

CStdStr GetWorkingDirectory()
{
    // A folder that has been deleted has no name, which is no reason not to start.
    char szPath[PATH_MAX];
    return getcwd(szPath, sizeof(szPath)) != nullptr ? szPath : "/";
}
