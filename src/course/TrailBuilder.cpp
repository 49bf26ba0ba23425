#include "course/TrailBuilder.h"

#include "core/Assert.h"
#include "core/PrefsManager.h"
#include "core/RandomGenerator.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "rules/GameState.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/SortByKey.h"
#include "song/Steps.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <tuple>

namespace
{
constexpr int DIFFICULTY_SHIFT[NUM_COURSE_DIFFICULTIES] = {-1, -1, 0, +1, +1, 0};
constexpr int LOWEST_METER = 1;
constexpr int HIGHEST_METER = 10;

struct Pick
{
    Song* pSong = nullptr;
    Steps* pSteps = nullptr;
};

Steps* FindChart(const Song& song, StepsType st, const CourseEntry& entry)
{
    if (entry.difficulty == DIFFICULTY_INVALID)
        return song.GetStepsByMeter(st, entry.iLowMeter, entry.iHighMeter);
    return song.GetStepsByDifficulty(st, entry.difficulty, true);
}

// What decides which songs a random entry can draw. Entries that share these find the same songs.
using DrawConditions = std::tuple<CourseEntryType, CStdStr, Difficulty, int, int>;

DrawConditions GetDrawConditions(const CourseEntry& entry)
{
    return {entry.type, entry.sGroupName, entry.difficulty, entry.iLowMeter, entry.iHighMeter};
}

// The one-stage songs with a Medium and a Hard chart, most played first.
std::vector<Song*> GetBestWorstSongList(StepsType st)
{
    const bool bIncludeAutogen = PREFSMAN->m_bAutogenSteps;
    std::vector<Song*> vpSongs;
    for (Song* pSong : SONGMAN->GetBestSongs())
    {
        if (SongManager::GetNumStagesForSong(pSong) == 1 &&
            pSong->GetStepsByDifficulty(st, DIFFICULTY_MEDIUM, bIncludeAutogen) &&
            pSong->GetStepsByDifficulty(st, DIFFICULTY_HARD, bIncludeAutogen))
            vpSongs.push_back(pSong);
    }
    return vpSongs;
}

// All songs in one shuffled order. Each random entry takes the next song that suits it, so that a song comes
// up again only after the whole deck has gone round.
class SongDeck
{
public:
    SongDeck(StepsType st, RandomGenerator& random)
        : m_StepsType(st), m_vpLibrary(SONGMAN->GetAllSongs()), m_viGroupNumbers(SONGMAN->GetGroupNumbersOfSongs()),
          m_viOrder(m_vpLibrary.size())
    {
        std::iota(m_viOrder.begin(), m_viOrder.end(), 0);
        random.Shuffle(m_viOrder.begin(), m_viOrder.end());
    }

    Pick Draw(const CourseEntry& entry)
    {
        const int iPosition = FindNext(entry);
        if (iPosition == NONE)
            return {};
        m_iCursor = After(iPosition);
        Song* pSong = GetSongAt(iPosition);
        return {pSong, FindChart(*pSong, m_StepsType, entry)};
    }

private:
    static constexpr int NONE = -1;
    static constexpr int NOT_SEARCHED = -2;

    int Size() const { return static_cast<int>(m_viOrder.size()); }
    Song* GetSongAt(int iPosition) const { return m_vpLibrary[m_viOrder[iPosition]]; }
    int After(int iPosition) const { return iPosition + 1 == Size() ? 0 : iPosition + 1; }

    // What is known of the deck for one kind of entry.
    struct Search
    {
        // For each position, where a search that starts there ends.
        std::vector<int> viNext;
        // The number of the entry's group: reading every song's own group name would take a large library
        // through the processor's cache once for every group course.
        int iGroupNumber = -1;
    };

    Search& GetSearch(const CourseEntry& entry)
    {
        const auto [it, bNew] = m_Searches.try_emplace(GetDrawConditions(entry));
        Search& search = it->second;
        if (bNew)
        {
            search.viNext.assign(m_viOrder.size(), NOT_SEARCHED);
            if (entry.type == COURSE_ENTRY_RANDOM_WITHIN_GROUP)
                search.iGroupNumber = SONGMAN->GetGroupNumber(entry.sGroupName);
        }
        return search;
    }

    bool Suits(int iPosition, const CourseEntry& entry, const Search& search) const
    {
        if (entry.type == COURSE_ENTRY_RANDOM_WITHIN_GROUP &&
            m_viGroupNumbers[m_viOrder[iPosition]] != search.iGroupNumber)
            return false;
        return FindChart(*GetSongAt(iPosition), m_StepsType, entry) != nullptr;
    }

    // A generated course repeats one entry for every song of the library, so searches are remembered: no
    // song is tested twice for the same conditions.
    int FindNext(const CourseEntry& entry)
    {
        Search& search = GetSearch(entry);
        std::vector<int>& viNext = search.viNext;

        int iFound = NONE;
        int iPassed = 0;
        for (int i = m_iCursor; iPassed < Size(); i = After(i), ++iPassed)
        {
            if (viNext[i] == NOT_SEARCHED && Suits(i, entry, search))
                viNext[i] = i;
            if (viNext[i] != NOT_SEARCHED)
            {
                iFound = viNext[i];
                break;
            }
        }
        for (int i = m_iCursor; iPassed > 0; i = After(i), --iPassed)
            viNext[i] = iFound;
        return iFound;
    }

    StepsType m_StepsType;
    const std::vector<Song*>& m_vpLibrary;
    const std::vector<int>& m_viGroupNumbers; // of the library's songs
    std::vector<int> m_viOrder;               // positions in the library
    int m_iCursor = 0;
    std::map<DrawConditions, Search> m_Searches;
};

// One pass over a course's entries. Every random decision draws from the one generator, in entry order.
class EntryResolver
{
public:
    EntryResolver(const Course& course, StepsType st, CourseDifficulty cd)
        : m_Course(course), m_StepsType(st), m_CourseDifficulty(cd),
          m_Random(static_cast<int>(GetStringHash(course.m_sMainTitle) + GAMESTATE->m_iStageSeed))
    {
    }

    std::vector<TrailEntry> ResolveAll()
    {
        std::vector<const CourseEntry*> vpEntries;
        for (const CourseEntry& entry : m_Course.m_entries)
            vpEntries.push_back(&entry);
        if (m_Course.m_bShuffle)
            m_Random.Shuffle(vpEntries.begin(), vpEntries.end());

        std::vector<TrailEntry> vResolved;
        for (const CourseEntry* pEntry : vpEntries)
        {
            const Pick pick = Choose(*pEntry);
            if (pick.pSteps)
                vResolved.push_back(MakeTrailEntry(*pEntry, pick));
        }
        return vResolved;
    }

    bool ShiftedAChart() const { return m_bShiftedAChart; }

private:
    Pick Choose(const CourseEntry& entry)
    {
        if (entry.IsRandom())
        {
            if (!m_Deck)
                m_Deck.emplace(m_StepsType, m_Random);
            return m_Deck->Draw(entry);
        }
        if (entry.IsBestOrWorst())
            return ChooseByPlays(entry);
        ASSERT(entry.type == COURSE_ENTRY_FIXED);
        return ChooseFixed(entry);
    }

    Pick ChooseFixed(const CourseEntry& entry) const
    {
        if (!entry.pSong)
            return {};
        if (entry.difficulty == DIFFICULTY_INVALID && !entry.HasMeterRange())
            return {entry.pSong, entry.pSong->GetStepsByDifficulty(m_StepsType, DIFFICULTY_MEDIUM, true)};
        return {entry.pSong, FindChart(*entry.pSong, m_StepsType, entry)};
    }

    Pick ChooseByPlays(const CourseEntry& entry)
    {
        if (!m_MostPlayed)
            m_MostPlayed = GetBestWorstSongList(m_StepsType);
        const size_t iRank = entry.iPlayersIndex;
        if (iRank >= m_MostPlayed->size())
            return {};

        Song* pSong = (*m_MostPlayed)[entry.type == COURSE_ENTRY_BEST ? iRank : m_MostPlayed->size() - iRank - 1];
        Steps* pSteps = FindChart(*pSong, m_StepsType, entry);
        return {pSong, pSteps ? pSteps : pSong->GetClosestNotes(m_StepsType, DIFFICULTY_MEDIUM)};
    }

    // The chart that the course difficulty plays in place of the picked one; null when that one stays.
    Steps* FindShiftedChart(const CourseEntry& entry, const Pick& pick) const
    {
        const bool bExempt = entry.bNoDifficult && m_CourseDifficulty == COURSE_DIFFICULTY_DIFFICULT;
        if (bExempt || m_CourseDifficulty == COURSE_DIFFICULTY_REGULAR)
            return nullptr;

        const Difficulty dc = pick.pSteps->GetDifficulty();
        const Difficulty shifted =
            std::clamp(EnumAdd(dc, DIFFICULTY_SHIFT[m_CourseDifficulty]), DIFFICULTY_BEGINNER, DIFFICULTY_CHALLENGE);
        return shifted == dc ? nullptr : pick.pSong->GetStepsByDifficulty(m_StepsType, shifted, true);
    }

    // Moves the shown range so that it still holds the chart's meter, without giving that meter away.
    void MoveMeterRange(TrailEntry& entry)
    {
        // Files may hold any number.
        const int64_t iMeter = entry.pSteps->GetMeter(), iLow = entry.iLowMeter, iHigh = entry.iHighMeter;
        const int64_t iLeast = std::min(iMeter - iLow, std::max(iMeter - iHigh, LOWEST_METER - iLow));
        const int64_t iMost = std::max(iLeast, std::min(iMeter - iLow, HIGHEST_METER - iHigh));
        const int64_t iDelta = iLeast + (iLeast == iMost ? 0 : m_Random.NextInt(static_cast<int>(iMost - iLeast)));
        entry.iLowMeter = static_cast<int>(iLow + iDelta);
        entry.iHighMeter = static_cast<int>(iHigh + iDelta);
    }

    TrailEntry MakeTrailEntry(const CourseEntry& entry, const Pick& pick)
    {
        Steps* pShifted = FindShiftedChart(entry, pick);
        m_bShiftedAChart |= pShifted != nullptr;

        TrailEntry resolved{.pSong = pick.pSong,
                            .pSteps = pShifted ? pShifted : pick.pSteps,
                            .sModifiers = entry.sModifiers,
                            .attacks = entry.attacks,
                            .bMystery = entry.bMystery,
                            .iLowMeter = entry.iLowMeter,
                            .iHighMeter = entry.iHighMeter};
        if (entry.difficulty != DIFFICULTY_INVALID)
            resolved.difficulty = resolved.pSteps->GetDifficulty();
        else if (pShifted)
            MoveMeterRange(resolved);
        return resolved;
    }

    const Course& m_Course;
    StepsType m_StepsType;
    CourseDifficulty m_CourseDifficulty;
    RandomGenerator m_Random;
    std::optional<SongDeck> m_Deck;
    std::optional<std::vector<Song*>> m_MostPlayed;
    bool m_bShiftedAChart = false;
};

// Going by the Regular meters gives every course difficulty the same order of songs. The Regular trail is its own
// measure: resolving it again would draw the same songs, and with a large library the random courses of every
// group would be drawn twice each time the music wheel opens.
void SortByRegularMeter(const Course& course, Trail& trail)
{
    const bool bRegular = trail.m_CourseDifficulty == COURSE_DIFFICULTY_REGULAR;
    const std::vector<TrailEntry> vResolved =
        bRegular ? std::vector<TrailEntry>()
                 : EntryResolver(course, trail.m_StepsType, COURSE_DIFFICULTY_REGULAR).ResolveAll();
    const std::vector<TrailEntry>& vRegular = bRegular ? trail.m_vEntries : vResolved;
    ASSERT_M(trail.m_vEntries.size() == vRegular.size(),
             FormatString("%i %i", static_cast<int>(trail.m_vEntries.size()), static_cast<int>(vRegular.size())));

    const auto getRegularMeter = [&](const TrailEntry& entry)
    { return vRegular[&entry - trail.m_vEntries.data()].pSteps->GetMeter(); };
    SortByKey(trail.m_vEntries, getRegularMeter);
}
} // namespace

bool CanDrawRandomEntry(const std::vector<CourseEntry>& vEntries, StepsType st)
{
    // A generated course repeats one entry for every song it may play: when none of the library suits it, testing
    // the library once for each entry would grow with the square of the library.
    std::set<DrawConditions> tested;
    for (const CourseEntry& entry : vEntries)
    {
        ASSERT(entry.IsRandom());
        if (!tested.insert(GetDrawConditions(entry)).second)
            continue;
        const std::vector<Song*>& vpSongs = entry.type == COURSE_ENTRY_RANDOM_WITHIN_GROUP
                                                ? SONGMAN->GetSongsOfGroup(entry.sGroupName)
                                                : SONGMAN->GetAllSongs();
        if (std::ranges::any_of(vpSongs, [&](const Song* pSong) { return FindChart(*pSong, st, entry) != nullptr; }))
            return true;
    }
    return false;
}

bool BuildTrail(const Course& course, StepsType st, CourseDifficulty cd, Trail& trailOut)
{
    trailOut.Init();
    if (cd == DIFFICULTY_BEGINNER || cd == DIFFICULTY_CHALLENGE)
        return false;

    EntryResolver resolver(course, st, cd);
    trailOut.m_StepsType = st;
    trailOut.m_CourseDifficulty = cd;
    trailOut.m_vEntries = resolver.ResolveAll();
    trailOut.m_iSpecifiedMeter = course.m_iCustomMeter[cd];
    if (!course.IsFixed() || course.m_bShuffle)
        trailOut.SetRadarValuesUnknown();

    if (cd != COURSE_DIFFICULTY_REGULAR && !resolver.ShiftedAChart())
        return false;
    if (course.m_bSortByMeter)
        SortByRegularMeter(course, trailOut);
    return true;
}
