#pragma once

#include "core/CStdStr.h"

class CoreFile;

// Copying whole files, and files of one value to a line.

// Refuses to copy a file over itself. On failure the destination keeps what it had.
bool CopyFileContents(const CStdStr& sSource, const CStdStr& sDestination);
// The path of a file beside this one, named by its name with the suffix after it, such as "song.vk.old". A name with
// no room left for the suffix gives up as much of its end as the suffix and a hash of the whole name need, so that
// every name a folder takes has such a neighbour.
CStdStr GetSuffixedPath(const CStdStr& sPath, const CStdStr& sSuffix);

// False on an error and once the file is at its end. The read that meets the end still succeeds, with an empty
// line or 0.
bool ReadStringLine(CoreFile& file, CStdStr& sOut);
bool ReadIntLine(CoreFile& file, int& iOut);
bool ReadFloatLine(CoreFile& file, float& fOut);

// False on an error.
bool WriteStringLine(CoreFile& file, const CStdStr& sLine);
bool WriteIntLine(CoreFile& file, int i);
bool WriteFloatLine(CoreFile& file, float f);

// True also for a folder that does not exist.
bool DirectoryIsEmpty(const CStdStr& sDir);
