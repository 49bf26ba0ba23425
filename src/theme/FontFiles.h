#pragma once

#include "core/CStdStr.h"

#include <vector>

// A font is the files of one folder that share a font name: at most one INI file, and its page textures.
// "Common normal [alt] 16x16 (res 256x256).png" is the page "alt" of the font "common normal".

struct FontPaths
{
    CStdStr sIniPath; // empty when there is none
    std::vector<CStdStr> asPagePaths;
};

// In lower case. Throws CoreException when nothing is left of the file name.
CStdStr GetFontName(const CStdStr& sPath);
// "main" for a page without a tag.
CStdStr GetFontPageName(const CStdStr& sPagePath);
// Takes any one of the font's files.
FontPaths GetFontPaths(const CStdStr& sPath);
// Keeps the paths that belong to the same font as sFileName.
void WeedFontNames(std::vector<CStdStr>& asPaths, const CStdStr& sFileName);
