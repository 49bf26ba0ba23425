// What the screens ask of the loaded library. Loading is in SongManagerLoading.cpp.

#include "song/SongManager.h"

#include "core/Assert.h"
#include "core/CoreColor.h"
#include "core/CoreLog.h"
#include "core/PathUtil.h"
#include "core/PrefsManager.h"
#include "core/RandomGenerator.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "course/CourseUtil.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "song/ExtraStage.h"
#include "song/Song.h"
#include "song/SongLookup.h"
#include "song/SongUtil.h"
#include "song/Steps.h"
#include "song/UnlockSystem.h"
#include "theme/ThemeMetric.h"

#include <algorithm>

SongManager* SONGMAN = nullptr;

namespace
{
// UpdateRankingCourses compares with this: a course of 7 entries is still short, one of 8 is long.
constexpr size_t MAX_SHORT_COURSE_SONGS = 7;

// Indexed directly by Difficulty, so the rows must stay in the order of that enumeration.
const ThemeMetric<CoreColor> DIFFICULTY_COLORS[NUM_DIFFICULTIES] = {
    {"SongManager", "BeginnerColor"}, {"SongManager", "EasyColor"},      {"SongManager", "MediumColor"},
    {"SongManager", "HardColor"},     {"SongManager", "ChallengeColor"}, {"SongManager", "EditColor"},
};
const ThemeMetric<CoreColor> EXTRA_COLOR("SongManager", "ExtraColor");
// A chart below challenge difficulty with at least this meter gives its song EXTRA_COLOR instead
// of the colour of its group.
const ThemeMetric<int> EXTRA_COLOR_METER("SongManager", "ExtraColorMeter");
const ThemeMetric<int> NUM_GROUP_COLORS("SongManager", "NumGroupColors");

struct ShortName
{
    const char* szLong;
    const char* szShort;
};

// ShortenGroupName applies the rows from top to bottom, each to what the earlier ones left, so
// their order matters: "Dancing Stage3DDX" first becomes "DS3DDX" and then, by a later row,
// "3DDX".
constexpr ShortName SHORT_GROUP_NAMES[] = {
    {"Dance Dance Revolution", "ZAR"},
    {"dance dance revolution", "ZAR"},
    {"DANCE DANCE REVOLUTION", "ZAR"},
    {"Pump It Up", "PIU"},
    {"pump it up", "PIU"},
    {"PUMP IT UP", "PIU"},
    {"ParaParaParadise", "PPP"},
    {"paraparaparadise", "PPP"},
    {"PARAPARAPARADISE", "PPP"},
    {"Para Para Paradise", "PPP"},
    {"para para paradise", "PPP"},
    {"PARA PARA PARADISE", "PPP"},
    {"Dancing Stage", "DS"},
    {"dancing stage", "DS"},
    {"DANCING STAGE", "DS"},
    {"Ez2dancer", "EZ2"},
    {"Ez 2 Dancer", "EZ2"},
    {"Technomotion", "TM"},
    {"Techno Motion", "TM"},
    {"Dance Station 3DDX", "3DDX"},
    {"DS3DDX", "3DDX"},
    {"BeatMania", "BM"},
    {"Beatmania", "BM"},
    {"BEATMANIA", "BM"},
    {"beatmania", "BM"},
};

// The theme's group colours repeat; a theme without any shows groups in white.
CoreColor GetColorOfGroupIndex(size_t iGroup)
{
    // This also keeps a zero divisor away from the modulo below.
    if (NUM_GROUP_COLORS <= 0)
        return {1, 1, 1, 1};

    // Grown on demand and kept for the whole run, so that a metric is set up once and not at each
    // call. The metric names count from 1: with 5 colours, group index 7 gives colour index 2,
    // which is GroupColor3.
    static std::vector<ThemeMetric<CoreColor>> colors;
    const size_t iColor = iGroup % NUM_GROUP_COLORS;
    while (colors.size() <= iColor)
        colors.emplace_back("SongManager", FormatString("GroupColor%zu", colors.size() + 1));
    return colors[iColor];
}

std::vector<Song*> FilterSongs(const std::vector<Song*>& vpSongs, const CStdStr& sGroup, int iMaxStages)
{
    std::vector<Song*> vpMatches;
    for (Song* pSong : vpSongs)
    {
        // The stage limit is inclusive: with 2, songs of one or two stages stay and those of three
        // go.
        if ((sGroup.empty() || pSong->m_sGroupName == sGroup) && SongManager::GetNumStagesForSong(pSong) <= iMaxStages)
            vpMatches.push_back(pSong);
    }
    return vpMatches;
}

// The last song fills each gap. Songs with equal play counts keep the resulting order, and best and worst
// courses pick by it.
std::vector<Song*> WithoutHiddenAndLocked(std::vector<Song*> vpSongs)
{
    // After a removal i stays where it is, because the song moved into the gap has not been
    // checked yet. With A, B, C, D and B hidden, D moves into the place of B, is checked next, and
    // the result is A, D, C.
    for (size_t i = 0; i < vpSongs.size();)
    {
        // Without an unlock manager, only the song's own visibility decides.
        if (UNLOCKMAN ? UNLOCKMAN->SongIsOnOffer(vpSongs[i]) : vpSongs[i]->NormallyDisplayed())
        {
            ++i;
            continue;
        }
        vpSongs[i] = vpSongs.back();
        vpSongs.pop_back();
    }
    return vpSongs;
}

// The counter moves before it is used, so a new counter of 0 starts with the second item and
// reaches the first one after the last. The modulo also brings a counter left over from a longer
// list back into range: 9 with 4 items gives 10 % 4 = 2.
template <typename T>
T* TakeNext(const std::vector<T*>& items, size_t& iCounter)
{
    if (items.empty())
        return nullptr;
    iCounter = (iCounter + 1) % items.size();
    return items[iCounter];
}

// The first match in list order wins. The list keeps ownership, so the result is good only until
// the courses are freed.
Course* FindCourseIf(const std::vector<std::unique_ptr<Course>>& courses, auto matches)
{
    const auto it = std::ranges::find_if(courses, [&](const auto& pCourse) { return matches(*pCourse); });
    return it == courses.end() ? nullptr : it->get();
}
} // namespace

int SongManager::GetNumStagesForSong(const Song* pSong)
{
    ASSERT(pSong);
    // Both limits are exclusive: a song exactly as long as m_fLongVerSeconds still takes one
    // stage. The marathon limit has to be tested first, since a song beyond it is normally beyond
    // the long one too and would otherwise count as 2.
    if (pSong->m_fMusicLengthSeconds > PREFSMAN->m_fMarathonVerSeconds)
        return 3;
    return pSong->m_fMusicLengthSeconds > PREFSMAN->m_fLongVerSeconds ? 2 : 1;
}

// Only m_pSongs is reordered. The best and shuffled lists are copies and keep their order until
// their own updates.
void SongManager::SortSongs()
{
    // The songs are mostly in order already, and then the lookup, which lists each group's songs in this order,
    // still holds.
    const std::vector<Song*> vpBefore = m_pSongs;
    SongUtil::SortSongPointerArrayByTitle(m_pSongs);
    if (m_pSongs != vpBefore)
        m_pLookup.reset();
}

// The first question after a change pays for the whole index. The lists that GetSongsOfGroup and
// GetGroupNumbersOfSongs hand out lie inside it, so a reference to them must not be kept across
// anything that drops the lookup, such as AddSong or a SortSongs that changes the order.
const SongLookup& SongManager::GetLookup() const
{
    if (!m_pLookup)
        m_pLookup = std::make_unique<SongLookup>(m_pSongs);
    return *m_pLookup;
}

void SongManager::GetSongs(std::vector<Song*>& vpOut, const CStdStr& sGroup, int iMaxStages) const
{
    // Starting from the group's own list spares a walk through the whole library.
    vpOut = FilterSongs(sGroup.empty() ? m_pSongs : GetSongsOfGroup(sGroup), sGroup, iMaxStages);
}

const std::vector<Song*>& SongManager::GetSongsOfGroup(const CStdStr& sGroup) const
{
    return GetLookup().GetGroup(sGroup);
}

const std::vector<int>& SongManager::GetGroupNumbersOfSongs() const
{
    return GetLookup().GetGroupNumbers();
}

int SongManager::GetGroupNumber(const CStdStr& sGroup) const
{
    return GetLookup().GetGroupNumber(sGroup);
}

void SongManager::GetBestSongs(std::vector<Song*>& vpOut, const CStdStr& sGroup, int iMaxStages, ProfileSlot slot) const
{
    // Filtering keeps the order by play count that UpdateBest made.
    vpOut = FilterSongs(m_pBestSongs[slot], sGroup, iMaxStages);
}

void SongManager::GetGroupNames(std::vector<CStdStr>& asOut) const
{
    for (const Group& group : m_Groups)
        asOut.push_back(group.sName);
}

void SongManager::GetAllCourses(std::vector<Course*>& vpOut, bool bIncludeAutogen) const
{
    for (const auto& pCourse : m_pCourses)
    {
        if (bIncludeAutogen || !pCourse->m_bIsAutogen)
            vpOut.push_back(pCourse.get());
    }
}

void SongManager::GetCourses(PlayMode mode, std::vector<Course*>& vpOut, bool bIncludeAutogen) const
{
    // Collected aside first, so that what the caller already has in vpOut is neither filtered nor
    // lost.
    std::vector<Course*> vpAll;
    GetAllCourses(vpAll, bIncludeAutogen);
    std::ranges::copy_if(vpAll, std::back_inserter(vpOut),
                         [mode](const Course* p) { return p->GetPlayMode() == mode; });
}

void SongManager::GetNonstopCourses(std::vector<Course*>& vpOut, bool bIncludeAutogen) const
{
    GetCourses(PLAY_MODE_NONSTOP, vpOut, bIncludeAutogen);
}

void SongManager::GetOniCourses(std::vector<Course*>& vpOut, bool bIncludeAutogen) const
{
    GetCourses(PLAY_MODE_ONI, vpOut, bIncludeAutogen);
}

void SongManager::GetEndlessCourses(std::vector<Course*>& vpOut, bool bIncludeAutogen) const
{
    GetCourses(PLAY_MODE_ENDLESS, vpOut, bIncludeAutogen);
}

Song* SongManager::GetSongFromDir(CStdStr sDir) const
{
    // The folders in the lookup have forward slashes and end in one, so "Songs\Group\Song" must
    // become "Songs/Group/Song/" to be found. Case is left to the lookup.
    ConvertBackslashes(sDir);
    if (!sDir.ends_with('/'))
        sDir += '/';
    return GetLookup().FindByDir(sDir);
}

Song* SongManager::FindSong(const CStdStr& sGroup, const CStdStr& sName) const
{
    // A named group narrows the search to its own songs. Without one, the first match in library
    // order wins, even if songs of other groups have the same name.
    const std::vector<Song*>& vpSongs = sGroup.empty() ? m_pSongs : GetSongsOfGroup(sGroup);
    const auto it = std::ranges::find_if(vpSongs, [&](const Song* p) { return p->Matches(sGroup, sName); });
    return it == vpSongs.end() ? nullptr : *it;
}

Song* SongManager::FindSong(const CStdStr& sPath) const
{
    // "Group/Name" gives two pieces and "Name" one. A longer path, such as "Songs/Group/Name" with
    // its three, finds nothing; GetSongFromDir is the one that takes whole folders.
    const std::vector<CStdStr> asPieces = SplitString(ConvertBackslashesCopy(sPath), "/");
    if (asPieces.size() == 1)
        return FindSong("", asPieces[0]);
    return asPieces.size() == 2 ? FindSong(asPieces[0], asPieces[1]) : nullptr;
}

Course* SongManager::GetCourseFromPath(const CStdStr& sPath) const
{
    // An empty path would otherwise match a course whose own path is empty.
    if (sPath.empty())
        return nullptr;
    return FindCourseIf(m_pCourses, [&](const Course& course) { return course.m_sPath.EqualsNoCase(sPath); });
}

Course* SongManager::GetCourseFromName(const CStdStr& sName) const
{
    // Likewise, an empty name must not match a course with an empty title. FindCourse itself does
    // not check for that.
    return sName.empty() ? nullptr : FindCourse(sName);
}

Course* SongManager::FindCourse(const CStdStr& sName) const
{
    return FindCourseIf(m_pCourses,
                        [&](const Course& course) { return course.GetDisplayFullTitle().EqualsNoCase(sName); });
}

bool SongManager::DoesGroupExist(const CStdStr& sGroup) const
{
    // A group exists here only while some loaded song carries its name.
    return !GetSongsOfGroup(sGroup).empty();
}

CStdStr SongManager::GetGroupBannerPath(const CStdStr& sGroup) const
{
    // The map holds positions in m_Groups, so the two must be filled and cleared together, as
    // AddGroup and FreeSongs do.
    const auto it = m_GroupIndexByName.find(sGroup);
    return it == m_GroupIndexByName.end() ? CStdStr() : m_Groups[it->second].sBannerPath;
}

CStdStr SongManager::ShortenGroupName(CStdStr sGroup)
{
    for (const ShortName& name : SHORT_GROUP_NAMES)
        StringReplaceAll(sGroup, name.szLong, name.szShort);
    return sGroup;
}

Song* SongManager::GetRandomSong()
{
    return TakeNext(m_pShuffledSongs, m_iRandomSong);
}

Course* SongManager::GetRandomCourse()
{
    return TakeNext(m_pShuffledCourses, m_iRandomCourse);
}

CoreColor SongManager::GetGroupColor(const CStdStr& sGroup) const
{
    const auto it = m_GroupIndexByName.find(sGroup);
    ASSERT_M(it != m_GroupIndexByName.end(), sGroup);
    return GetColorOfGroupIndex(it->second);
}

CoreColor SongManager::GetSongColor(const Song* pSong) const
{
    ASSERT(pSong);
    // One such chart is enough. Challenge charts don't count, however high their meter, nor do
    // those that come after them in the enumeration.
    const auto isExtraHard = [](const Steps* p)
    { return p->GetDifficulty() < DIFFICULTY_CHALLENGE && p->GetMeter() >= EXTRA_COLOR_METER; };
    return std::ranges::any_of(pSong->GetAllSteps(), isExtraHard) ? EXTRA_COLOR : GetGroupColor(pSong->m_sGroupName);
}

CoreColor SongManager::GetDifficultyColor(Difficulty dc) const
{
    ASSERT(dc >= 0 && dc < NUM_DIFFICULTIES);
    return DIFFICULTY_COLORS[dc];
}

void SongManager::UpdateBest()
{
    // The songs on offer are the same for every slot, so they are worked out once. Each slot then
    // sorts its own copy by the play counts of its profile.
    const std::vector<Song*> vpOffered = WithoutHiddenAndLocked(m_pSongs);
    for (ProfileSlot slot : EnumRange(NUM_PROFILE_SLOTS))
    {
        m_pBestSongs[slot] = vpOffered;
        SongUtil::SortSongPointerArrayByNumPlays(m_pBestSongs[slot], slot, true);

        // GetAllCourses appends, so without this each update would list the courses once more.
        // Automatic courses are included.
        m_pBestCourses[slot].clear();
        GetAllCourses(m_pBestCourses[slot], true);
        CourseUtil::SortCoursePointerArrayByNumPlays(m_pBestCourses[slot], slot, true);
    }
}

void SongManager::UpdateShuffled()
{
    // Copies are shuffled, so the library keeps its order. The counters are not reset:
    // GetRandomSong and GetRandomCourse go on from their old position in the new order.
    m_pShuffledSongs = m_pSongs;
    SharedRandom.Shuffle(m_pShuffledSongs.begin(), m_pShuffledSongs.end());

    m_pShuffledCourses.clear();
    GetAllCourses(m_pShuffledCourses, true);
    SharedRandom.Shuffle(m_pShuffledCourses.begin(), m_pShuffledCourses.end());
}

void SongManager::UpdateRankingCourses()
{
    for (const auto& pCourse : m_pCourses)
    {
        const bool bLong = pCourse->m_entries.size() > MAX_SHORT_COURSE_SONGS;
        // Being a ranking course counts before length: one with 10 entries is still
        // RANKING_LISTED, not RANKING_LONG.
        pCourse->m_iSortRanking = pCourse->IsRanking() ? Course::RANKING_LISTED
                                  : bLong              ? Course::RANKING_LONG
                                                       : Course::RANKING_SHORT;
    }
}

// Without a chosen group, that of the current song stands in. If there is no current song either,
// a random one is stored in the game state, so asking for the extra stage can change m_pCurSong.
CStdStr SongManager::GetExtraStageGroup()
{
    if (!GAMESTATE->m_sChosenGroup.empty())
        return GAMESTATE->m_sChosenGroup;

    if (!GAMESTATE->m_pCurSong)
    {
        LOG->Warn("GetExtraStageInfo() called in GROUP_ALL_MUSIC, but GAMESTATE->m_pCurSong == NULL");
        GAMESTATE->m_pCurSong = GetRandomSong();
    }
    const Song* pSong = GAMESTATE->m_pCurSong;
    // GetRandomSong gives null while the shuffled list is empty, so the game stops here if
    // UpdateShuffled has not run or found no songs.
    ASSERT(pSong);
    ASSERT_M(!pSong->m_sGroupName.empty(), FormatString("%p '%s' '%s'", static_cast<const void*>(pSong),
                                                        pSong->m_sSongDir.c_str(), pSong->m_sGroupName.c_str()));
    return pSong->m_sGroupName;
}

void SongManager::GetExtraStageInfo(bool bExtra2, const Style* pStyle, Song*& pSongOut, Steps*& pStepsOut,
                                    PlayerOptions& poOut, SongOptions& soOut)
{
    const ExtraStage stage = ChooseExtraStage(GetExtraStageGroup(), bExtra2, pStyle->m_StepsType);
    pSongOut = stage.pSong;
    pStepsOut = stage.pSteps;
    poOut = stage.playerOptions;
    soOut = stage.songOptions;
}
