#pragma once

#include "core/CStdStr.h"

#include <initializer_list>
#include <vector>

// The full paths of the files, but not the folders, that match a mask, in caseless order.
std::vector<CStdStr> ListFiles(const CStdStr& sMask);

// The first file that matches the stem followed by one of the endings, which are tried in order. Empty when
// there is none.
CStdStr FindFirstFile(const CStdStr& sStem, std::initializer_list<const char*> endings);
