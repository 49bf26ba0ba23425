#pragma once

#include "core/CStdStr.h"

// The text of virtual paths, whose separator is '/'. Nothing here looks at a file; see file/Redirect.h for that.

// "a/b/c" gives "a/b/", "a/b/" gives "a/", and a path without a folder gives "./".
CStdStr GetPathDirName(std::string_view sPath);

// The last component, ignoring trailing separators. Backslashes separate too.
CStdStr GetPathBaseName(std::string_view sPath);

// Without the dot.
CStdStr GetFileExtension(std::string_view sPath);

// "a/b.c.png" gives "a/", "b.c" and ".png". An output may be the path itself.
void SplitPathParts(std::string_view sPath, std::string& sDir, std::string& sFileName, std::string& sExtension);

// The new extension is given without a dot; an empty one removes the extension.
[[nodiscard]] CStdStr ReplaceExtension(std::string_view sPath, std::string_view sExtension);

// Removes ".", empty and "name/.." components. Leading ".." components and a trailing '/' stay.
void CollapsePathDots(std::string& sPath, bool bRemoveLeadingDot = false);

void ConvertBackslashes(std::string& sPath);
[[nodiscard]] CStdStr ConvertBackslashesCopy(std::string_view sPath);

// The process's current directory, as the operating system names it.
CStdStr GetWorkingDirectory();
