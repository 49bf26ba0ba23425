/*
 * Turns grades into text and back, in two forms: the tier names, which also serve as metric names
 * in the theme, and the older letters. One table of letters serves both directions, and
 * StringToGrade accepts both forms.
 */
#include "rules/Grade.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "theme/ThemeManager.h"

#include <cstdio>
#include <utility>

namespace
{
constexpr std::pair<Grade, const char*> GRADE_LETTERS[] = {
    {GRADE_TIER01, "AAAA"}, {GRADE_TIER02, "AAA"}, {GRADE_TIER03, "AA"}, {GRADE_TIER04, "A"},  {GRADE_TIER05, "B"},
    {GRADE_TIER06, "C"},    {GRADE_TIER07, "D"},   {GRADE_FAILED, "E"},  {GRADE_NO_DATA, "N"},
};
} // namespace

CStdStr GradeToString(Grade grade)
{
    switch (grade)
    {
    case GRADE_FAILED: return "Failed";
    case GRADE_NO_DATA: return "NoData";
    // Tiers are stored from 0 but named from 1, so GRADE_TIER01, whose value is 0, gives "Tier01".
    default: return FormatString("Tier%02d", grade + 1);
    }
}

CStdStr GradeToThemedString(Grade grade)
{
    const CStdStr sName = GradeToString(grade);
    return THEME->HasMetric("Grade", sName) ? THEME->GetMetric("Grade", sName) : CStdStr("???");
}

CStdStr GradeToOldString(Grade grade)
{
    for (const auto& [letterGrade, szLetters] : GRADE_LETTERS)
    {
        if (letterGrade == grade)
            return szLetters;
    }
    // Tiers 8 to 20 have no letter and end here. Reading that "N" back gives GRADE_NO_DATA, so the
    // tier is lost on the way.
    return "N";
}

Grade StringToGrade(const CStdStr& sName)
{
    for (const auto& [grade, szLetters] : GRADE_LETTERS)
    {
        if (sName.EqualsNoCase(szLetters))
            return grade;
    }
    for (Grade grade : {GRADE_FAILED, GRADE_NO_DATA})
    {
        if (sName.EqualsNoCase(GradeToString(grade)))
            return grade;
    }

    // The range check keeps the cast inside the tiers: "Tier20" becomes 19, which is GRADE_TIER20,
    // while "Tier00" and "Tier21" fall through to the warning.
    int iTier = 0;
    if (std::sscanf(sName.c_str(), "Tier%02d", &iTier) == 1 && iTier >= 1 && iTier <= NUM_GRADE_TIERS)
        return static_cast<Grade>(iTier - 1);

    LOG->Warn("Invalid grade: %s", sName.c_str());
    return GRADE_NO_DATA;
}
