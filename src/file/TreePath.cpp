#include "file/TreePath.h"

#include "core/PathUtil.h"

std::optional<CStdStr> NormalizePath(const CStdStr& sPath)
{
    CStdStr sNormal = ConvertBackslashesCopy(sPath);
    CollapsePathDots(sNormal, true);
    sNormal.erase(0, sNormal.find_first_not_of('/'));

    // The system would end the path at a zero byte, which could turn a harmless name into "..".
    if (sNormal == ".." || sNormal.starts_with("../") || sNormal.find('\0') != CStdStr::npos)
        return std::nullopt;
    return sNormal;
}

PathName SplitPathName(const CStdStr& sPath)
{
    const CStdStr sBare = sPath.substr(0, sPath.find_last_not_of('/') + 1);
    const size_t iNameStart = sBare.rfind('/') + 1;
    return {sBare.substr(0, iNameStart), sBare.substr(iNameStart)};
}

CStdStr WithTrailingSlash(CStdStr sPath)
{
    if (!sPath.empty() && !sPath.ends_with('/'))
        sPath += '/';
    return sPath;
}
