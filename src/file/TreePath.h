#pragma once

#include "core/CStdStr.h"

#include <optional>

// The form in which drivers get their paths: '/' between components, none in front, and no "." or ".." among
// them. A trailing '/' stays. There is no such form for a path that leads out of the tree.
std::optional<CStdStr> NormalizePath(const CStdStr& sPath);

struct PathName
{
    CStdStr sDir; // empty, or ending in '/'
    CStdStr sName;
};

// Cuts a normalised path in front of its last component, ignoring a trailing '/'.
PathName SplitPathName(const CStdStr& sPath);

// Adds the '/' that makes a path the prefix of what lies in it. The empty path is that already.
CStdStr WithTrailingSlash(CStdStr sPath);
