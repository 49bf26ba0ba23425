#pragma once

#include "rules/ProfileSlot.h"

#include <vector>

class Course;
class Profile;

// The orders in which courses are listed. Those that look at meters need a current style.
namespace CourseUtil
{
bool CompareCoursePointersByTitle(const Course* a, const Course* b);

// Ties put courses from files before generated ones, and then go by title.
void SortCoursePointerArrayByNumSongs(std::vector<Course*>& vpCourses);
void SortCoursePointerArrayByRanking(std::vector<Course*>& vpCourses);
void SortCoursePointerArrayByTotalMeter(std::vector<Course*>& vpCourses);

// Easiest first; courses with best or worst entries come last, by title.
void SortCoursePointerArrayByAvgDifficulty(std::vector<Course*>& vpCourses);

// Ties keep their order.
void SortCoursePointerArrayByType(std::vector<Course*>& vpCourses);
void MoveRandomToEnd(std::vector<Course*>& vpCourses);
void SortCoursePointerArrayByNumPlays(std::vector<Course*>& vpCourses, const Profile* pProfile, bool bDescending);
// Does nothing when the slot has no profile.
void SortCoursePointerArrayByNumPlays(std::vector<Course*>& vpCourses, ProfileSlot slot, bool bDescending);
} // namespace CourseUtil
