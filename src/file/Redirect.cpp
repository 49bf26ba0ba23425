/*
 * Replaces the path of a "redir" file by the path of the file it names and passes other paths
 * through, with Resolve doing the work for both public resolvers.
 */
#include "file/Redirect.h"

#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/PathUtil.h"
#include "core/StringUtil.h"
#include "file/CoreFile.h"
#include "file/CoreFileManager.h"

namespace
{
CStdStr Resolve(const CStdStr& sPath, bool bMissingIsFatal)
{
    if (GetFileExtension(sPath) != "redir")
        return sPath;

    const CStdStr sContents = GetRedirContents(sPath);
    // An empty name would otherwise leave just the redirect's own folder as the target.
    if (sContents.empty())
        return "";

    // For "a/b/x.redir" holding "..\c.png", this joins to "a/b/../c.png", which collapses to
    // "a/c.png".
    CStdStr sTarget = GetPathDirName(sPath) + ConvertBackslashesCopy(sContents);
    CollapsePathDots(sTarget);
    if (PathExists(sTarget))
        return sTarget;

    const CStdStr sProblem =
        FormatString("The redirect '%s' references a file '%s' which doesn't exist.", sPath.c_str(), sTarget.c_str());
    if (bMissingIsFatal)
        CoreException::Throw("%s", sProblem.c_str());
    LOG->Warn("%s", sProblem.c_str());
    return "";
}
} // namespace

CStdStr ResolveRedirect(const CStdStr& sPath)
{
    return Resolve(sPath, true);
}

CStdStr ResolveRedirectOrWarn(const CStdStr& sPath)
{
    return Resolve(sPath, false);
}

CStdStr GetRedirContents(const CStdStr& sPath)
{
    CoreFile file;
    CStdStr sLine;
    if (!file.Open(sPath) || file.GetLine(sLine) == -1)
    {
        LOG->Warn("GetRedirContents(%s): %s", sPath.c_str(), file.GetError().c_str());
        return "";
    }
    StripCrLf(sLine);
    return sLine;
}
