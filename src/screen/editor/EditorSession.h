#pragma once

#include "core/CStdStr.h"

class Course;
class Song;

// What the editors' screens all do.
namespace EditorSession
{
// The editors need no credits, and what they play is player 1's.
void JoinBothSides();
// Writes the song's files and shows the message, if there is one, or else that the save failed and which file.
bool SaveSong(Song& song, const CStdStr& sMessageWhenSaved);
void ReportFailedSave();
// Reads the course from its file again, if it still has one, dropping what was changed in memory.
void ReloadCourse(Course& course);
} // namespace EditorSession
