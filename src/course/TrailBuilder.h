#pragma once

#include "rules/Difficulty.h"
#include "rules/StepsType.h"

#include <vector>

class Course;
struct CourseEntry;
class Trail;

// Resolves a course's entries into songs and charts. The result depends only on the course, the library and
// the round seed. False when the course difficulty has no trail, as when it would change no chart.
bool BuildTrail(const Course& course, StepsType st, CourseDifficulty cd, Trail& trailOut);

// Whether one of these random entries would find a song with a chart in that style, without drawing one.
bool CanDrawRandomEntry(const std::vector<CourseEntry>& vEntries, StepsType st);
