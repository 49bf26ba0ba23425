/*
 * Sorts lists of courses in place. Several orders rest on SortByKey leaving equal keys in the
 * order they had: they sort by title first and by the wanted value afterwards, so that ties stay
 * in title order. Orders by ranking or meter ask GAMESTATE for the current style, so the same list
 * can come out differently in another style.
 */
#include "course/CourseUtil.h"

#include "core/Assert.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "song/SortByKey.h"

namespace
{
// Titles pad their numbers with a second space so that "Course  9" comes before "Course 10".
CStdStr GetTitleKey(const Course* pCourse)
{
    CStdStr sTitle = pCourse->GetDisplayFullTitle();
    // "Course  9" gets the key "Course 09". Only this copy changes, not the title on display.
    StringReplaceAll(sTitle, "  ", " 0");
    return sTitle;
}

void SortByTitle(std::vector<Course*>& vpCourses)
{
    SortByKey(vpCourses, GetTitleKey, LessNoCase());
}

template <typename GetValue>
void SortByValueThenAutogenThenTitle(std::vector<Course*>& vpCourses, GetValue getValue)
{
    SortByTitle(vpCourses);
    // False sorts before true, so with equal values a course from a file precedes a generated one.
    // The title sort above must run first, or ties would keep the caller's order.
    SortByKey(vpCourses, [&](const Course* p) { return std::pair(getValue(p), p->m_bIsAutogen); });
}

// Has to run before a sort that reads m_iSortRanking or m_iSortTotalMeter, which are stored in the
// course and not worked out by the sort.
void UpdateStats(const std::vector<Course*>& vpCourses)
{
    for (Course* pCourse : vpCourses)
        pCourse->UpdateCourseStats(GAMESTATE->GetCurrentStyle()->m_StepsType);
}

// A course without a trail in the current style counts as 0 and so lands among the easiest.
int GetRegularMeter(const Course* pCourse)
{
    const Trail* pTrail = pCourse->GetTrail(GAMESTATE->GetCurrentStyle()->m_StepsType);
    return pTrail ? pTrail->GetMeter() : 0;
}
} // namespace

bool CourseUtil::CompareCoursePointersByTitle(const Course* a, const Course* b)
{
    return GetTitleKey(a).CompareNoCase(GetTitleKey(b)) < 0;
}

void CourseUtil::SortCoursePointerArrayByNumSongs(std::vector<Course*>& vpCourses)
{
    SortByValueThenAutogenThenTitle(vpCourses, [](const Course* p) { return p->m_entries.size(); });
}

void CourseUtil::SortCoursePointerArrayByRanking(std::vector<Course*>& vpCourses)
{
    UpdateStats(vpCourses);
    SortByValueThenAutogenThenTitle(vpCourses, [](const Course* p) { return p->m_iSortRanking; });
}

void CourseUtil::SortCoursePointerArrayByTotalMeter(std::vector<Course*>& vpCourses)
{
    UpdateStats(vpCourses);
    SortByValueThenAutogenThenTitle(vpCourses, [](const Course* p) { return p->m_iSortTotalMeter; });
}

void CourseUtil::SortCoursePointerArrayByAvgDifficulty(std::vector<Course*>& vpCourses)
{
    SortByTitle(vpCourses);
    // The first half of the pair puts courses with best or worst entries last. They all share the
    // 0, which leaves them in title order.
    SortByKey(vpCourses, [](const Course* p)
              { return p->HasBestOrWorst() ? std::pair(true, 0) : std::pair(false, GetRegularMeter(p)); });
}

void CourseUtil::SortCoursePointerArrayByType(std::vector<Course*>& vpCourses)
{
    SortByKey(vpCourses, [](const Course* p) { return p->GetPlayMode(); });
}

void CourseUtil::MoveRandomToEnd(std::vector<Course*>& vpCourses)
{
    std::ranges::stable_partition(vpCourses, &Course::IsFixed);
}

void CourseUtil::SortCoursePointerArrayByNumPlays(std::vector<Course*>& vpCourses, const Profile* pProfile,
                                                  bool bDescending)
{
    ASSERT(pProfile);
    SortByKey(
        vpCourses, [&](const Course* p) { return pProfile->GetCourseNumTimesPlayed(p); }, Direction{bDescending});
}

void CourseUtil::SortCoursePointerArrayByNumPlays(std::vector<Course*>& vpCourses, ProfileSlot slot, bool bDescending)
{
    if (const Profile* pProfile = PROFILEMAN->GetProfile(slot))
        SortCoursePointerArrayByNumPlays(vpCourses, pProfile, bDescending);
}
