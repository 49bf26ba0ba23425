#pragma once

#include "core/CStdStr.h"

class Song;

namespace LyricsLoader
{
// Replaces the song's lyrics with those of an LRC file, in time order. When the file cannot be opened it
// warns, gives false and leaves them as they are.
bool LoadFromLRCFile(const CStdStr& sPath, Song& song);
} // namespace LyricsLoader
