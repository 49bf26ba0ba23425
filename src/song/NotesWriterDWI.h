#pragma once

#include "core/CStdStr.h"

class Song;

// Writes a song as a DWI file, without what that format cannot hold: mines, attacks, edits and lights charts.
namespace NotesWriterDWI
{
// False, with a warning and the old file intact, when the file or one of its charts could not be written.
bool Write(const CStdStr& sPath, const Song& song);
} // namespace NotesWriterDWI
