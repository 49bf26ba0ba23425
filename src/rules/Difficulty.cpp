/*
 * Converts difficulties to and from names, for songs and for courses, and steps through the course
 * difficulties that the theme shows. Both kinds share one enum but have separate name tables.
 */
#include "rules/Difficulty.h"

#include "rules/EnumNames.h"
#include "rules/GameState.h"
#include "theme/ThemeManager.h"

#include <utility>

namespace
{
const EnumNames<Difficulty, NUM_DIFFICULTIES> DifficultyNames("Beginner", "Easy", "Medium", "Hard", "Challenge",
                                                              "Edit");
// Courses have no names of their own for the beginner and challenge values; the fillers keep the
// other names at their enum positions.
const EnumNames<CourseDifficulty, NUM_COURSE_DIFFICULTIES> CourseDifficultyNames("(not used)", "Easy", "Regular",
                                                                                 "Difficult", "(not used)", "");

// These words hold for songs only. "Difficult" is DIFFICULTY_MEDIUM here, but as a course name it
// stands for DIFFICULTY_HARD.
constexpr std::pair<const char*, Difficulty> OTHER_DIFFICULTY_WORDS[] = {
    {"basic", DIFFICULTY_EASY},        {"light", DIFFICULTY_EASY},       {"another", DIFFICULTY_MEDIUM},
    {"trick", DIFFICULTY_MEDIUM},      {"standard", DIFFICULTY_MEDIUM},  {"difficult", DIFFICULTY_MEDIUM},
    {"ssr", DIFFICULTY_HARD},          {"maniac", DIFFICULTY_HARD},      {"heavy", DIFFICULTY_HARD},
    {"smaniac", DIFFICULTY_CHALLENGE}, {"expert", DIFFICULTY_CHALLENGE}, {"oni", DIFFICULTY_CHALLENGE},
};
} // namespace

const CStdStr& DifficultyToString(Difficulty dc)
{
    return DifficultyNames.ToString(dc);
}

CStdStr DifficultyToThemedString(Difficulty dc)
{
    // The plain name serves as the metric name, so DIFFICULTY_HARD looks up "Hard" in the group
    // "Difficulty".
    return THEME->GetMetric("Difficulty", DifficultyToString(dc));
}

Difficulty StringToDifficulty(const CStdStr& sName)
{
    for (const auto& [szWord, dc] : OTHER_DIFFICULTY_WORDS)
    {
        if (sName.EqualsNoCase(szWord))
            return dc;
    }
    return DifficultyNames.FromString(sName);
}

const CStdStr& CourseDifficultyToString(CourseDifficulty cd)
{
    return CourseDifficultyNames.ToString(cd);
}

CStdStr CourseDifficultyToThemedString(CourseDifficulty cd)
{
    return THEME->GetMetric("CourseDifficulty", CourseDifficultyToString(cd));
}

CourseDifficulty StringToCourseDifficulty(const CStdStr& sName)
{
    return CourseDifficultyNames.FromString(sName);
}

CourseDifficulty GetNextShownCourseDifficulty(int iPrevious)
{
    // Passing each result back in walks through the shown ones. If only easy (1) and difficult (3)
    // are shown, -1 gives 1, 1 gives 3, and 3 gives DIFFICULTY_INVALID, which gives itself again.
    for (int i = iPrevious + 1; i < NUM_COURSE_DIFFICULTIES; ++i)
    {
        const auto cd = static_cast<CourseDifficulty>(i);
        if (GAMESTATE->IsCourseDifficultyShown(cd))
            return cd;
    }
    return DIFFICULTY_INVALID;
}
