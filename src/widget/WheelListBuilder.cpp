/*
 * Turns a sort order into wheel rows: menu entries from theme metrics, courses, or songs. The
 * constructor collects the ordinary songs and every song's colour and flags once, and each call of
 * BuildWheelItemDatas works on copies of them. For songs, GetOrderedSongs sorts and names the
 * sections, then BuildSongList adds a header wherever the name changes; courses follow the same
 * header rule. The style, group and stage come from GAMESTATE, partly at construction and partly
 * at each call, so they must stay the same for as long as a builder is used.
 */
#include "widget/WheelListBuilder.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "course/CourseUtil.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/SongUtil.h"
#include "song/SortByKey.h"
#include "song/UnlockSystem.h"
#include "theme/ThemeManager.h"
#include "widget/SortKinds.h"

#include <algorithm>

namespace
{
constexpr const char* GROUP = "MusicWheel";
constexpr size_t NUM_RANKED_SONGS = 3;

// The values of the MusicWheelUsesSections preference.
enum SectionUse
{
    SECTIONS_NEVER,
    SECTIONS_ALWAYS,
    SECTIONS_BY_TITLE_ONLY
};

// Deals out the theme's header colours, round and round.
class SectionColors
{
public:
    SectionColors()
    {
        // At least one colour is read even if the theme counts none, because Next() divides by the
        // size of m_Colors.
        for (int i = 1; i <= std::max(THEME->GetCountOfMetrics(GROUP, "NumSectionColors", "SectionColor"), 1); ++i)
            m_Colors.push_back(THEME->GetMetricC(GROUP, FormatString("SectionColor%d", i)));
    }

    // With three colours, successive calls give the first, second, third and then the first again.
    CoreColor Next() { return m_Colors[m_iNext++ % m_Colors.size()]; }

private:
    std::vector<CoreColor> m_Colors;
    size_t m_iNext = 0;
};

StepsType GetStepsType()
{
    return GAMESTATE->GetCurrentStyle()->m_StepsType;
}

bool StartsSection(const WheelItemList& items, const CStdStr& sSection)
{
    // Headers and their entries both carry the section name, so looking at the last row is enough.
    // Names A, A, B give a header before the first and the third entry. An empty name at the start
    // gives none, which keeps a list without sections free of headers, but an empty name after A
    // does start a section.
    return items.empty() ? !sSection.empty() : items.back().m_sSectionName != sSection;
}

bool HasSections(SortOrder so)
{
    const int iUse = PREFSMAN->m_iMusicWheelUsesSections;
    // A preference outside the three values acts like SECTIONS_ALWAYS, as just the other two are
    // tested for.
    if (iUse == SECTIONS_NEVER || (iUse == SECTIONS_BY_TITLE_ONLY && so != SORT_TITLE))
        return false;
    if (so == SORT_GROUP)
        return GAMESTATE->m_sChosenGroup.empty();
    return so != SORT_PREFERRED && so != SORT_ROULETTE && so != SORT_PLAYERS_BEST;
}

void AddSpecialEntries(WheelItemList& items)
{
    // Noted before the first push, since the roulette entry would make the list look filled. That
    // entry is added even without songs, and then keeps BuildWheelItemDatas from putting up the
    // empty notice.
    const bool bHasSongs = !items.empty();
    if (THEME->GetMetricB(GROUP, "ShowRoulette"))
        items.push_back({.m_Type = ITEM_ROULETTE});
    if (bHasSongs && THEME->GetMetricB(GROUP, "ShowRandom"))
        items.push_back({.m_Type = ITEM_RANDOM});
    if (bHasSongs && THEME->GetMetricB(GROUP, "ShowPortal"))
        items.push_back({.m_Type = ITEM_PORTAL});
}

std::vector<Course*> GetOrderedCourses(SortOrder so)
{
    const bool bAutogen = PREFSMAN->m_bAutogenGroupCourses;
    std::vector<Course*> vpCourses;
    switch (so)
    {
    case SORT_NONSTOP: SONGMAN->GetNonstopCourses(vpCourses, bAutogen); break;
    case SORT_ONI: SONGMAN->GetOniCourses(vpCourses, bAutogen); break;
    case SORT_ENDLESS: SONGMAN->GetEndlessCourses(vpCourses, bAutogen); break;
    default: SONGMAN->GetAllCourses(vpCourses, bAutogen); break;
    }

    // A preference that matches no case leaves the courses in the song manager's order.
    switch (PREFSMAN->m_iCourseSortOrder)
    {
    case COURSE_SORT_NUM_SONGS: CourseUtil::SortCoursePointerArrayByNumSongs(vpCourses); break;
    case COURSE_SORT_AVERAGE_METER: CourseUtil::SortCoursePointerArrayByAvgDifficulty(vpCourses); break;
    case COURSE_SORT_TOTAL_METER: CourseUtil::SortCoursePointerArrayByTotalMeter(vpCourses); break;
    case COURSE_SORT_RANKING: CourseUtil::SortCoursePointerArrayByRanking(vpCourses); break;
    }
    if (PREFSMAN->m_bMoveRandomToEnd)
        CourseUtil::MoveRandomToEnd(vpCourses);
    // Sorting by type has to come last: BuildCourseList starts a header at every change of type,
    // so a later sort that mixed the types would repeat headers.
    if (so == SORT_COURSES)
        CourseUtil::SortCoursePointerArrayByType(vpCourses);
    return vpCourses;
}

CStdStr GetCourseSection(const Course& course)
{
    switch (course.GetPlayMode())
    {
    case PLAY_MODE_NONSTOP: return "Nonstop";
    case PLAY_MODE_ONI: return "Oni";
    case PLAY_MODE_ENDLESS: return "Endless";
    default: return "";
    }
}

WheelItemList BuildCourseList(SortOrder so)
{
    WheelItemList items;
    SectionColors colors;
    for (Course* pCourse : GetOrderedCourses(so))
    {
        if (UNLOCKMAN->CourseIsLocked(pCourse) || !pCourse->IsPlayableIn(GetStepsType()))
            continue;
        // The orders for one kind of course get empty names and so no headers.
        const CStdStr sSection = so == SORT_COURSES ? GetCourseSection(*pCourse) : "";
        if (StartsSection(items, sSection))
            items.push_back({.m_Color = colors.Next(), .m_sSectionName = sSection});
        items.push_back(
            {.m_Type = ITEM_COURSE, .m_Color = pCourse->GetColor(), .m_sSectionName = sSection, .m_pCourse = pCourse});
    }
    return items;
}

// Finds the sort order that a menu action switches to. The last sort command wins, an action
// without one means SORT_GROUP, and a bare "sort" with no argument gives SORT_INVALID, which makes
// BuildMenu skip the entry.
SortOrder GetSortOrderOfAction(const CStdStr& sAction)
{
    SortOrder so = SORT_GROUP;
    for (const CStdStr& sCommand : SplitString(sAction, ";"))
    {
        const std::vector<CStdStr> asWords = SplitString(sCommand, ",");
        if (!asWords.empty() && asWords[0].EqualsNoCase("sort"))
            so = asWords.size() > 1 ? StringToSortOrder(asWords[1]) : SORT_INVALID;
    }
    return so;
}

// sMenu is "Sort" or "Mode".
WheelItemList BuildMenu(const CStdStr& sMenu)
{
    // Names and actions are paired by position, so the two lists must be equally long.
    const std::vector<CStdStr> asNames = SplitString(THEME->GetMetric(GROUP, sMenu + "MenuNames"), ":");
    const std::vector<CStdStr> asActions = SplitString(THEME->GetMetric(GROUP, sMenu + "MenuActions"), ":");
    if (asNames.size() != asActions.size())
        CoreException::Throw(
            "MusicWheel::MenuNames and MusicWheel::MenuActions must have the same number of components");

    // Outside event mode, entries that lead to courses are offered on the first stage only.
    const bool bCoursesAllowed = PREFSMAN->m_bEventMode || GAMESTATE->m_iStageIndex == 0;
    WheelItemList items;
    for (size_t i = 0; i < asNames.size(); ++i)
    {
        // The arguments fill the members of WheelMenuEntry in the order of their declaration, so
        // reordering that struct changes what lands where.
        auto pEntry = std::make_unique<WheelMenuEntry>(asNames[i], ModeChoice(), GetSortOrderOfAction(asActions[i]));
        if (pEntry->m_SortOrder == SORT_INVALID)
        {
            LOG->Warn("The menu entry \"%s\" names no sort order: \"%s\"", asNames[i].c_str(), asActions[i].c_str());
            continue;
        }

        // The index is the position in the theme's list, not the row: if the second of three
        // entries is skipped, the third still loads with 2. Loading must come before IsPlayable()
        // is asked.
        pEntry->m_Choice.Load(static_cast<int>(i), asActions[i]);
        if (pEntry->m_Choice.IsPlayable() && (bCoursesAllowed || !IsCourseSort(pEntry->m_SortOrder)))
            items.push_back({.m_Type = ITEM_SORT,
                             .m_Color = THEME->GetMetricC(GROUP, "SortMenuColor"),
                             .m_pMenuEntry = std::move(pEntry)});
    }
    return items;
}
} // namespace

// CollectSongs reads m_pExtraSong while m_vpSongs is being initialized, so m_pExtraSong must stay
// declared first in the class.
WheelListBuilder::WheelListBuilder(Song* pExtraSong) : m_pExtraSong(pExtraSong), m_vpSongs(CollectSongs(SORT_TITLE))
{
    m_Looks.reserve(SONGMAN->GetNumSongs());
    // Goes over all songs and not just m_vpSongs, because the best and roulette orders collect
    // their own and BuildSongList looks up each song here.
    for (const Song* pSong : SONGMAN->GetAllSongs())
    {
        m_Looks[pSong] = {pSong == pExtraSong ? THEME->GetMetricC(GROUP, "SongRealExtraColor")
                                              : SONGMAN->GetSongColor(pSong),
                          {.bEasy = pSong->IsEasy(STEPS_TYPE_DANCE_SINGLE),
                           .bEdits = pSong->HasEdits(STEPS_TYPE_DANCE_SINGLE),
                           .iStages = SongManager::GetNumStagesForSong(pSong)}};
    }
}

WheelItemList WheelListBuilder::BuildWheelItemDatas(SortOrder so) const
{
    ASSERT(so >= 0 && so < NUM_SORT_ORDERS);
    WheelItemList items = IsMenuSort(so)     ? BuildMenu(so == SORT_SORT_MENU ? "Sort" : "Mode")
                          : IsCourseSort(so) ? BuildCourseList(so)
                                             : BuildSongList(so);
    if (items.empty())
        items.push_back(WheelItemData::MakeEmptyNotice());
    return items;
}

// The style is tested first, so even the extra song fails here if it has no steps for it;
// CollectSongs then puts it back. The roulette has its own test in place of the unlock test.
bool WheelListBuilder::IsOffered(const Song* pSong, SortOrder so) const
{
    if (!pSong->HasStepsType(GetStepsType()))
        return false;
    if (pSong == m_pExtraSong)
        return true;
    if (so == SORT_ROULETTE)
        return pSong->ShowInDemonstrationAndRanking();
    return UNLOCKMAN->SongIsOnOffer(pSong);
}

std::vector<Song*> WheelListBuilder::CollectSongs(SortOrder so) const
{
    std::vector<Song*> vpSongs;
    if (so == SORT_PLAYERS_BEST)
        SONGMAN->GetBestSongs(vpSongs, GAMESTATE->m_sChosenGroup, GAMESTATE->NumStagesLeft());
    else
        SONGMAN->GetSongs(vpSongs, GAMESTATE->m_sChosenGroup, GAMESTATE->NumStagesLeft());

    std::erase_if(vpSongs, [&](const Song* pSong) { return !IsOffered(pSong, so); });
    // The search keeps the extra song from being listed twice when it passed the filter.
    if (m_pExtraSong && std::ranges::find(vpSongs, m_pExtraSong) == vpSongs.end())
        vpSongs.push_back(m_pExtraSong);
    return vpSongs;
}

void WheelListBuilder::KeepMostPlayed(std::vector<Song*>& vpSongs) const
{
    // A negative metric counts as 0; converted to size_t unclamped, it would become a huge number
    // and nothing would be cut.
    const size_t iCount = std::max(THEME->GetMetricI(GROUP, "MostPlayedSongsToShow"), 0);
    // Also keeps begin() + iCount within the list below.
    if (vpSongs.size() <= iCount)
        return;
    const auto isNotExtra = [this](const Song* pSong) { return pSong != m_pExtraSong; };
    // With 50 to show and 60 songs, those from the 51st on are removed, except the extra song, so
    // 51 can remain.
    vpSongs.erase(std::remove_if(vpSongs.begin() + iCount, vpSongs.end(), isNotExtra), vpSongs.end());
}

// Each song with the name of its section, which is worked out once.
std::vector<WheelListBuilder::PlacedSong> WheelListBuilder::GetOrderedSongs(SortOrder so) const
{
    // These two orders differ in their source or their filter and are collected afresh. The others
    // sort a copy, which leaves m_vpSongs as it was for the next order.
    std::vector<Song*> vpSongs = so == SORT_PLAYERS_BEST || so == SORT_ROULETTE ? CollectSongs(so) : m_vpSongs;
    switch (so)
    {
    case SORT_PREFERRED:
    case SORT_ROULETTE: SongUtil::SortSongPointerArrayByGroupAndDifficulty(vpSongs); break;
    case SORT_GROUP: SongUtil::SortSongPointerArrayByGroupAndTitle(vpSongs); break;
    case SORT_TITLE: SongUtil::SortSongPointerArrayByTitle(vpSongs); break;
    case SORT_BPM: SongUtil::SortSongPointerArrayByBPM(vpSongs); break;
    // No sort here: the order of GetBestSongs is the ranking, and BuildSongList numbers the songs
    // by it.
    case SORT_PLAYERS_BEST: KeepMostPlayed(vpSongs); break;
    case SORT_TOP_GRADE: SongUtil::SortSongPointerArrayByGrade(vpSongs); break;
    case SORT_ARTIST: SongUtil::SortSongPointerArrayByArtist(vpSongs); break;
    // Takes the four orders by one difficulty's meter, and any other order not named above with
    // DIFFICULTY_INVALID.
    default: SongUtil::SortSongPointerArrayByMeter(vpSongs, GetMeterSortDifficulty(so)); break;
    }

    // Without sections every name is empty, so no header is added and the order from above stands.
    const bool bSections = HasSections(so);
    std::vector<PlacedSong> placed;
    placed.reserve(vpSongs.size());
    for (Song* pSong : vpSongs)
        placed.push_back({pSong, bSections ? SongUtil::GetSectionNameFromSongAndSort(pSong, so) : CStdStr()});

    // The names of these two orders' sections would not sort as their values do.
    if (bSections && so != SORT_TOP_GRADE && so != SORT_BPM)
        SortByKey(placed, [](const PlacedSong& song) { return SongUtil::GetSectionSortKey(song.sSection); });
    return placed;
}

WheelItemList WheelListBuilder::BuildSongList(SortOrder so) const
{
    std::vector<PlacedSong> placed = GetOrderedSongs(so);
    SectionColors colors;

    WheelItemList items;
    items.reserve(placed.size());
    for (auto& [pSong, sSection] : placed)
    {
        if (StartsSection(items, sSection))
            items.push_back({.m_Color = so == SORT_GROUP ? SONGMAN->GetGroupColor(sSection) : colors.Next(),
                             .m_sSectionName = sSection});

        // Throws if the constructor did not see the song, so songs must not be added while the
        // builder is in use.
        const Look& look = m_Looks.at(pSong);
        // The name can be moved from here because the header above took its own copy and nothing
        // reads it afterwards.
        items.push_back({.m_Type = ITEM_SONG,
                         .m_Color = look.color,
                         .m_Flags = look.flags,
                         .m_sSectionName = std::move(sSection),
                         .m_pSong = pSong});
        // The size equals the rank because HasSections refuses this order, so there are no headers
        // to count: the first song makes the size 1 and gets rank 1.
        if (so == SORT_PLAYERS_BEST && items.size() <= NUM_RANKED_SONGS)
            items.back().m_Flags.iBestRank = static_cast<int>(items.size());
    }

    if (so != SORT_ROULETTE)
        AddSpecialEntries(items);
    return items;
}
