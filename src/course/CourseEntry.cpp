/*
 * Turns an entry type into its name, using a table that must stay in the order of the enum.
 */
#include "course/CourseEntry.h"

#include "core/Assert.h"

CStdStr CourseEntryTypeToString(CourseEntryType type)
{
    static constexpr const char* NAMES[NUM_COURSE_ENTRY_TYPES] = {"fixed", "random", "random_within_group", "best",
                                                                  "worst"};
    ASSERT(type >= 0 && type < NUM_COURSE_ENTRY_TYPES);
    return NAMES[type];
}
