#pragma once

class Course;

// The *.crs format. Both functions use the file that the course's m_sPath names.
namespace CourseFile
{
// Adds the file's contents, and the banner that lies beside it, to an empty course. Bad contents are logged
// and skipped; a file that cannot be read leaves the course empty, with a warning.
void Read(Course& course);

// Warns and gives false, leaving the old file as it was, when the course cannot be written.
bool Write(const Course& course);
} // namespace CourseFile
