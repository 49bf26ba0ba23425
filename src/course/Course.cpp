/*
 * Holds a course, a list of entries that stand for songs, and answers questions about its titles,
 * play mode, colour and trails. The entries come from a course file or from one of the Autogen
 * methods. GetTrail turns them into a playable trail when first asked and keeps the result in a
 * cache slot for each steps type and difficulty. Code that changes what a trail is built from must
 * mark those slots stale, or GetTrail goes on returning the old trail. The stats that the colours
 * depend on are refreshed separately, by UpdateCourseStats.
 */
#include "course/Course.h"

#include "core/Assert.h"
#include "core/CoreColor.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/RandomGenerator.h"
#include "core/StringUtil.h"
#include "course/CourseFile.h"
#include "course/TrailBuilder.h"
#include "file/CoreFileManager.h"
#include "rules/GameState.h"
#include "song/SongManager.h"
#include "theme/ThemeMetric.h"

#include <algorithm>

namespace
{
constexpr size_t GENERATED_COURSE_SONGS = 4;
constexpr int GENERATED_ONI_LIVES = 4;
constexpr int TOTAL_METER_UNKNOWN = 999999;

constexpr CoreColor RED(1, 0, 0, 1);
constexpr CoreColor ORANGE(1, 0.5f, 0, 1);
constexpr CoreColor YELLOW(1, 1, 0, 1);
constexpr CoreColor GREEN(0, 1, 0, 1);
constexpr CoreColor BLUE(0, 0, 1, 1);

const ThemeMetric<CStdStr> COURSES_TO_SHOW("ScreenRanking", "CoursesToShow");

CoreColor GetLengthColor(size_t iNumSongs)
{
    return iNumSongs >= 7 ? RED : iNumSongs >= 4 ? YELLOW : GREEN;
}

// The bounds are inclusive and tested from the top: 40 is red, 39 orange, 29 yellow and 19 green.
CoreColor GetTotalMeterColor(int iTotalMeter)
{
    return iTotalMeter >= 40 ? RED : iTotalMeter >= 30 ? ORANGE : iTotalMeter >= 20 ? YELLOW : GREEN;
}

CoreColor GetRankingColor(int iRanking)
{
    switch (iRanking)
    {
    case Course::RANKING_LISTED: return GREEN;
    case Course::RANKING_SHORT: return ORANGE;
    case Course::RANKING_LONG: return BLUE;
    default: return YELLOW;
    }
}

CStdStr JoinTitles(const CStdStr& sMainTitle, const CStdStr& sSubTitle)
{
    return sSubTitle.empty() ? sMainTitle : sMainTitle + " " + sSubTitle;
}
} // namespace

Course::Course()
{
    m_iCustomMeter.fill(-1);
}

void Course::Init()
{
    // The ranking is not part of what gets reset, so it is carried over the assignment; loading a
    // course again keeps its place.
    const int iSortRanking = m_iSortRanking;
    *this = Course();
    m_iSortRanking = iSortRanking;
}

// The path is taken by value because Init overwrites m_sPath: a caller may pass this course's own
// path to reload it.
void Course::LoadFromCRSFile(CStdStr sPath)
{
    LOG->Trace("Course::LoadFromCRSFile( '%s' )", sPath.c_str());
    Init();
    m_sPath = std::move(sPath);
    CourseFile::Read(*this);
}

bool Course::Save() const
{
    // A generated course is not written to a file.
    ASSERT(!m_bIsAutogen);
    return CourseFile::Write(*this);
}

// Sets its fields on top of what the course already holds, without calling Init. An empty group
// name stands for the whole library.
void Course::AutogenEndlessFromGroup(const CStdStr& sGroupName, Difficulty dc)
{
    m_bIsAutogen = true;
    m_bRepeat = true;
    m_bShuffle = true;
    m_iLives = -1;

    CourseEntry entry;
    entry.bMystery = true;
    entry.difficulty = dc;
    if (sGroupName.empty())
    {
        m_sMainTitle = "All Songs";
        entry.type = COURSE_ENTRY_RANDOM;
    }
    else
    {
        m_sMainTitle = SongManager::ShortenGroupName(sGroupName);
        m_sBannerPath = SONGMAN->GetGroupBannerPath(sGroupName);
        entry.type = COURSE_ENTRY_RANDOM_WITHIN_GROUP;
        entry.sGroupName = sGroupName;
    }

    std::vector<Song*> vpSongs;
    SONGMAN->GetSongs(vpSongs, sGroupName);
    // The songs are fetched for their number alone: a group of 30 gets 30 identical entries, and
    // which song each one plays is left to the building of the trail.
    m_entries.assign(vpSongs.size(), entry);
}

// Builds the endless course first and then changes it. The lives stay at -1, so once m_bRepeat is
// off, GetPlayMode reports nonstop. The group must have a song, as its first entry is the pattern
// for the rest.
void Course::AutogenNonstopFromGroup(const CStdStr& sGroupName, Difficulty dc)
{
    AutogenEndlessFromGroup(sGroupName, dc);
    ASSERT(!m_entries.empty());
    m_bRepeat = false;
    m_sMainTitle += " Random";
    // Always four entries, even for a group with fewer songs. The new list is complete before it
    // replaces the one that front() refers to.
    m_entries = std::vector(GENERATED_COURSE_SONGS, m_entries.front());
}

// The song list is taken by value, as it is shuffled and cut here. Neither it nor the artist's
// name may be empty.
void Course::AutogenOniFromArtist(const CStdStr& sArtistName, const CStdStr& sArtistNameTranslit,
                                  std::vector<Song*> aSongs, Difficulty dc)
{
    ASSERT(sArtistName != "");
    ASSERT(aSongs.size() > 0);

    m_bIsAutogen = true;
    m_bRepeat = false;
    m_bShuffle = true;
    m_bSortByMeter = true;
    m_iLives = GENERATED_ONI_LIVES;
    m_sMainTitle = "by " + sArtistName;
    if (sArtistNameTranslit != sArtistName)
        m_sMainTitleTranslit = "by " + sArtistNameTranslit;

    // The choice stays the same from run to run, until the artist gets another song.
    RandomGenerator random(static_cast<int>(GetStringHash(sArtistName) + aSongs.size()));
    random.Shuffle(aSongs.begin(), aSongs.end());
    // Cutting after the shuffle lets any of the artist's songs be picked. An artist with two songs
    // gets a course of two.
    aSongs.resize(std::min(aSongs.size(), GENERATED_COURSE_SONGS));

    for (Song* pSong : aSongs)
    {
        CourseEntry& entry = m_entries.emplace_back();
        entry.pSong = pSong;
        entry.difficulty = dc;
    }
}

CStdStr Course::GetTranslitMainTitle() const
{
    return m_sMainTitleTranslit.empty() ? m_sMainTitle : m_sMainTitleTranslit;
}

CStdStr Course::GetTranslitSubTitle() const
{
    return m_sSubTitleTranslit.empty() ? m_sSubTitle : m_sSubTitleTranslit;
}

CStdStr Course::GetTranslitFullTitle() const
{
    return JoinTitles(GetTranslitMainTitle(), GetTranslitSubTitle());
}

CStdStr Course::GetDisplayMainTitle() const
{
    return PREFSMAN->m_bShowNative ? m_sMainTitle : GetTranslitMainTitle();
}

CStdStr Course::GetDisplaySubTitle() const
{
    return PREFSMAN->m_bShowNative ? m_sSubTitle : GetTranslitSubTitle();
}

CStdStr Course::GetDisplayFullTitle() const
{
    return JoinTitles(GetDisplayMainTitle(), GetDisplaySubTitle());
}

// Repeating is tested first, so an endless course stays endless whatever its lives. Otherwise
// lives above 0 mean oni, and the -1 of a generated nonstop course does not.
PlayMode Course::GetPlayMode() const
{
    if (m_bRepeat)
        return PLAY_MODE_ENDLESS;
    return m_iLives > 0 ? PLAY_MODE_ONI : PLAY_MODE_NONSTOP;
}

bool Course::HasBanner() const
{
    return !m_sBannerPath.empty() && IsRegularFile(m_sBannerPath);
}

// True for a course without entries as well, so callers that need an entry must test for one
// themselves.
bool Course::IsFixed() const
{
    return std::ranges::all_of(m_entries, [](const CourseEntry& e) { return e.type == COURSE_ENTRY_FIXED; });
}

// Returns the first match, or null. The pointer leads into m_entries and is valid only until that
// list changes.
const CourseEntry* Course::FindFixedSong(const Song* pSong) const
{
    const auto it = std::ranges::find_if(m_entries, [&](const CourseEntry& entry)
                                         { return entry.type == COURSE_ENTRY_FIXED && entry.pSong == pSong; });
    return it == m_entries.end() ? nullptr : &*it;
}

bool Course::HasMods() const
{
    return std::ranges::any_of(m_entries,
                               [](const CourseEntry& e) { return !e.sModifiers.empty() || !e.attacks.empty(); });
}

bool Course::HasBestOrWorst() const
{
    return std::ranges::any_of(m_entries, &CourseEntry::IsBestOrWorst);
}

bool Course::IsRanking() const
{
    return std::ranges::any_of(SplitString(COURSES_TO_SHOW.GetValue(), ","),
                               [this](const CStdStr& sPath) { return sPath.EqualsNoCase(m_sPath); });
}

bool Course::IsPlayableIn(StepsType st) const
{
    // A course of random entries has a trail when one of them can draw a song. Finding out without drawing spares
    // shuffling the whole library for each course of each group whenever the music wheel opens.
    if (!m_entries.empty() && std::ranges::all_of(m_entries, &CourseEntry::IsRandom))
        return CanDrawRandomEntry(m_entries, st);
    return GetTrail(st, DIFFICULTY_MEDIUM) != nullptr;
}

// Only a fixed course has a length that does not hang on a draw. When the result is false,
// fSecondsOut is left as it was.
bool Course::GetTotalSeconds(StepsType st, float& fSecondsOut) const
{
    const Trail* pTrail = IsFixed() ? GetTrail(st) : nullptr;
    if (!pTrail)
        return false;
    fSecondsOut = pTrail->GetLengthSeconds();
    return true;
}

CoreColor Course::GetColor() const
{
    switch (PREFSMAN->m_iCourseSortOrder)
    {
    case COURSE_SORT_NUM_SONGS: return GetLengthColor(m_entries.size());
    case COURSE_SORT_AVERAGE_METER: return IsFixed() ? YELLOW : BLUE;
    // Reads the total that UpdateCourseStats stored, so that must have run before for the colour
    // to be right.
    case COURSE_SORT_TOTAL_METER: return IsFixed() ? GetTotalMeterColor(m_iSortTotalMeter) : BLUE;
    case COURSE_SORT_RANKING: return GetRankingColor(m_iSortRanking);
    default: FAIL_M(FormatString("CourseSortOrder %i", PREFSMAN->m_iCourseSortOrder));
    }
}

// A course that is not fixed cannot be totalled, so it gets a value far above real totals, and a
// short ranking is turned into a long one. A fixed course without a trail counts as 0.
void Course::UpdateCourseStats(StepsType st)
{
    if (!IsFixed())
    {
        if (m_iSortRanking == RANKING_SHORT)
            m_iSortRanking = RANKING_LONG;
        m_iSortTotalMeter = TOTAL_METER_UNKNOWN;
        return;
    }

    const Trail* pTrail = GetTrail(st);
    m_iSortTotalMeter = pTrail ? pTrail->GetTotalMeter() : 0;
    LOG->Trace("%s: Total feet: %d", m_sMainTitle.c_str(), m_iSortTotalMeter);
}

// Returns null when there is no trail. Otherwise the pointer leads into this course's own cache,
// and a later rebuild of the same slot changes the trail behind it.
Trail* Course::GetTrail(StepsType st, CourseDifficulty cd) const
{
    ASSERT(cd != DIFFICULTY_INVALID);
    ASSERT(st < NUM_STEPS_TYPES);

    // A new stage seed calls for new draws, but a course without random entries keeps its trails.
    // The seed is noted either way, so this runs once for each change.
    if (m_iTrailCacheSeed != GAMESTATE->m_iStageSeed)
    {
        if (std::ranges::any_of(m_entries, &CourseEntry::IsRandom))
            MarkTrailsStale();
        m_iTrailCacheSeed = GAMESTATE->m_iStageSeed;
    }

    TrailSlot& slot = m_TrailCache[st][cd];
    if (!slot.bCached)
    {
        // A failed or empty build is remembered too, so that a course without a trail is not built
        // again on each call.
        slot.bNoTrail = !BuildTrail(*this, st, cd, slot.trail) || slot.trail.m_vEntries.empty();
        slot.bCached = true;
    }
    return slot.bNoTrail ? nullptr : &slot.trail;
}

// Appends to the list without clearing it, and leaves out difficulties that have no trail.
void Course::GetTrails(std::vector<Trail*>& vpTrailsOut, StepsType st) const
{
    for (CourseDifficulty cd : GAMESTATE->GetCourseDifficultiesToShow())
    {
        if (Trail* pTrail = GetTrail(st, cd))
            vpTrailsOut.push_back(pTrail);
    }
}

// Compares addresses, not contents, so an equal copy of a trail is not owned, while one in a stale
// slot still is.
bool Course::OwnsTrail(const Trail* pTrail) const
{
    for (const auto& slots : m_TrailCache)
    {
        if (std::ranges::any_of(slots, [pTrail](const TrailSlot& slot) { return &slot.trail == pTrail; }))
            return true;
    }
    return false;
}

void Course::InvalidateTrails()
{
    MarkTrailsStale();
}

// One entry that is not fixed is enough to have all the course's trails rebuilt.
void Course::RegenerateNonFixedTrails()
{
    if (!IsFixed())
        MarkTrailsStale();
}

// Clears just the flags. Trails already handed out keep their contents until GetTrail next
// rebuilds their slot.
void Course::MarkTrailsStale() const
{
    for (auto& slots : m_TrailCache)
    {
        for (TrailSlot& slot : slots)
            slot.bCached = false;
    }
}
