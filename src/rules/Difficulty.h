#pragma once

#include "core/CStdStr.h"
#include "rules/EnumRange.h"

enum Difficulty : int
{
    DIFFICULTY_BEGINNER,
    DIFFICULTY_EASY,
    DIFFICULTY_MEDIUM,
    DIFFICULTY_HARD,
    DIFFICULTY_CHALLENGE,
    DIFFICULTY_EDIT,
    NUM_DIFFICULTIES,
    DIFFICULTY_INVALID
};

const CStdStr& DifficultyToString(Difficulty dc);
CStdStr DifficultyToThemedString(Difficulty dc);
// Also knows the other words that chart files use, such as "basic" and "maniac".
Difficulty StringToDifficulty(const CStdStr& sName);

// Courses use three of the same values under names of their own. DIFFICULTY_INVALID stands for none.
using CourseDifficulty = Difficulty;
inline constexpr CourseDifficulty COURSE_DIFFICULTY_EASY = DIFFICULTY_EASY;
inline constexpr CourseDifficulty COURSE_DIFFICULTY_REGULAR = DIFFICULTY_MEDIUM;
inline constexpr CourseDifficulty COURSE_DIFFICULTY_DIFFICULT = DIFFICULTY_HARD;
inline constexpr CourseDifficulty NUM_COURSE_DIFFICULTIES = NUM_DIFFICULTIES;

const CStdStr& CourseDifficultyToString(CourseDifficulty cd);
CStdStr CourseDifficultyToThemedString(CourseDifficulty cd);
CourseDifficulty StringToCourseDifficulty(const CStdStr& sName);
// The next one after iPrevious (-1 to start) that the theme shows, or DIFFICULTY_INVALID.
CourseDifficulty GetNextShownCourseDifficulty(int iPrevious);
