#pragma once

#include "core/CStdStr.h"

class Song;
class Steps;

// Writes song files and the song cache's files, which QNLoader reads.
namespace NotesWriterQN
{
// False, with a warning and the old file intact, when the file or one of its charts could not be written.
bool Write(const CStdStr& sPath, const Song& song, bool bSavingCache);

// A chart's note text as a file written from it gives it back. It is the same for text that was read from a file.
CStdStr GetNoteTextAsRead(const CStdStr& sNotes);

// Generated charts and the edits of profiles are left out of the file.
bool BelongsInSongFile(const Steps& steps);
// The format has no escapes: false when a text or file name of the song would not come back as it is.
bool CanWriteFaithfully(const Song& song);
} // namespace NotesWriterQN
