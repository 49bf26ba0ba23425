#pragma once

#include "core/CStdStr.h"

#include <optional>

class Song;
class Steps;

// Writes song files and the song cache's files, which QNLoader reads.
namespace NotesWriterQN
{
// False, with a warning, when the file or one of its charts could not be written; a song file is then left intact.
// With pText, that text is written in place of the one the song would give: see MakeText.
bool Write(const CStdStr& sPath, const Song& song, bool bSavingCache, const CStdStr* pText = nullptr);
// The file's text, or nothing when the notes of a chart cannot be read. It logs nothing, so it can be made ahead.
std::optional<CStdStr> MakeText(const Song& song, bool bSavingCache);

// A chart's note text as a file written from it gives it back. It is the same for text that was read from a file.
CStdStr GetNoteTextAsRead(const CStdStr& sNotes);

// Generated charts and the edits of profiles are left out of the file.
bool BelongsInSongFile(const Steps& steps);
// The format has no escapes: false when a text or file name of the song would not come back as it is.
bool CanWriteFaithfully(const Song& song);
} // namespace NotesWriterQN
