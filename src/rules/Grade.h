#pragma once

#include "core/CStdStr.h"
#include "rules/EnumRange.h"

// Lower is better.
enum Grade : int
{
    GRADE_TIER01,
    GRADE_TIER02,
    GRADE_TIER03,
    GRADE_TIER04,
    GRADE_TIER05,
    GRADE_TIER06,
    GRADE_TIER07,
    GRADE_TIER08,
    GRADE_TIER09,
    GRADE_TIER10,
    GRADE_TIER11,
    GRADE_TIER12,
    GRADE_TIER13,
    GRADE_TIER14,
    GRADE_TIER15,
    GRADE_TIER16,
    GRADE_TIER17,
    GRADE_TIER18,
    GRADE_TIER19,
    GRADE_TIER20,
    GRADE_FAILED,
    NUM_GRADES,
    GRADE_NO_DATA
};

inline constexpr Grade NUM_GRADE_TIERS = GRADE_FAILED;

// "Tier01" to "Tier20", "Failed" or "NoData".
CStdStr GradeToString(Grade grade);
CStdStr GradeToThemedString(Grade grade);
// The letters, "AAAA" to "E"; "N" for a grade that has none.
CStdStr GradeToOldString(Grade grade);
// Reads either form. Warns about any other text and gives GRADE_NO_DATA.
Grade StringToGrade(const CStdStr& sName);
