/*
 * Keeps a profile's scores, play counts, recent results and calorie totals in memory, and answers
 * queries about them. Songs, charts, courses and trails arrive as pointers and are turned into
 * identifiers, which are the keys of nested maps: song then chart, course then trail. The
 * non-const list getters create missing entries and serve the methods that record something, while
 * the const ones fall back on one shared empty list and change nothing. Completion figures are not
 * stored but summed on each request from the songs or courses that SONGMAN lists. The calorie
 * methods depend on m_iWeightPounds, where 0 means that nothing is counted or shown.
 */
#include "profile/Profile.h"

#include "core/MathUtil.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "crypto/NoisePool.h"
#include "profile/ProfileManager.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"

#include <numeric>

namespace
{
// Each byte becomes two hex digits, so an identifier has 16 characters.
constexpr int GUID_BYTES = 8;
constexpr const char* GUID_NOISE = "Torvell profile";

// What one step of a kind burns.
struct CalorieRate
{
    float fAt100Pounds;
    float fPerFurtherPound;

    // A straight line through the rate at 100 pounds. A tap at 150 pounds burns 0.029 + 50 *
    // 0.00023 = 0.0405; a lighter player burns less than the base, and the result stays above zero
    // for all three rates even at weight 0.
    float For(int iWeightPounds) const { return fPerFurtherPound * (iWeightPounds - 100.f) + fAt100Pounds; }
};
// Holds are charged at this rate too; see AddStepTotals.
constexpr CalorieRate TAP_CALORIES = {0.029f, 0.00023f};
constexpr CalorieRate JUMP_CALORIES = {0.111f, 0.00082f};
constexpr CalorieRate HAND_CALORIES = {0.222f, 0.00164f};

// Const lookups return a reference to this list when there is no entry. It lives as long as the
// program, so such a reference does not dangle.
const HighScoreList NEVER_PLAYED;

CStdStr MakeGuid()
{
    NoisePool::Init();
    NoisePool::AddNoise(GUID_NOISE);
    CStdStr sGuid;
    // The format pads to two digits: a byte of 10 gives "0a", which keeps the length fixed.
    for (int i = 0; i < GUID_BYTES; ++i)
        sGuid += FormatString("%02x", NoisePool::GetByte());
    return sGuid;
}

// The ToID overloads build the map keys, so that a stored score is tied to an identifier and not
// to the lifetime of a Song, Steps, Course or Trail object.
SongID ToID(const Song* pSong)
{
    SongID id;
    id.FromSong(pSong);
    return id;
}

StepsID ToID(const Steps* pSteps)
{
    StepsID id;
    id.FromSteps(pSteps);
    return id;
}

CourseID ToID(const Course* pCourse)
{
    CourseID id;
    id.FromCourse(pCourse);
    return id;
}

TrailID ToID(const Trail* pTrail)
{
    TrailID id;
    id.FromTrail(pTrail);
    return id;
}

// Looks up without inserting, which operator[] would do, and so works on const maps. The pointer
// leads into the map: adding other entries leaves it valid, erasing this one or clearing the map
// does not.
template <class Key, class Value>
const Value* FindOrNull(const std::map<Key, Value>& map, const Key& key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// A chart's list among its song's scores, which may be null.
const HighScoreList& FindStepsList(const HighScoresForASong* pScores, const Steps* pSteps)
{
    // Either step may come up empty: the song may have no scores, or have scores only for other
    // charts. Both end in NEVER_PLAYED.
    const HighScoresForASteps* pEntry = pScores ? FindOrNull(pScores->m_StepsHighScores, ToID(pSteps)) : nullptr;
    return pEntry ? pEntry->hs : NEVER_PLAYED;
}

// Takes a song's chart map or a course's trail map, as the entries of both hold their list in hs.
int SumTimesPlayed(const auto& lists)
{
    int iSum = 0;
    for (const auto& [id, scores] : lists)
        iSum += scores.hs.iNumTimesPlayed;
    return iSum;
}

// How much there is to earn, and how much of it a profile has.
struct Completion
{
    float fPossible = 0;
    float fActual = 0;

    // An unplayed chart still adds 1 to what is possible and, as its top score is unset, 0 to what
    // is earned. Two charts with tops of 0.8 and none give 0.8 of 2, a fraction of 0.4.
    void Add(const HighScoreList& list)
    {
        fPossible += 1;
        fActual += list.GetTopScore().fPercentDP;
    }
    // With nothing to earn, the result is 0 and not a division by zero.
    float GetFraction() const { return fPossible > 0 ? fActual / fPossible : 0; }
};

// The profile is const here, so the lookups pick the const overload and a walk over the whole
// library adds no empty entries.
Completion GetSongsCompletion(const Profile& profile, StepsType st, Difficulty dc)
{
    Completion completion;
    for (const Song* pSong : SONGMAN->GetAllSongs())
    {
        // Songs that cannot be selected count on neither side, so they do not keep a player below
        // full completion.
        if (pSong->m_SelectableState == Song::SELECTABLE_NO)
            continue;
        // Every chart of this difficulty counts, should a song have more than one.
        for (const Steps* pSteps : pSong->GetStepsByStepsType(st))
            if (pSteps->GetDifficulty() == dc)
                completion.Add(profile.GetStepsHighScoreList(pSong, pSteps));
    }
    return completion;
}

Completion GetCoursesCompletion(const Profile& profile, StepsType st, CourseDifficulty cd)
{
    std::vector<Course*> vpCourses;
    SONGMAN->GetAllCourses(vpCourses, true);

    Completion completion;
    // A course that is not fixed, or has no trail for this type and difficulty, is left out of
    // both sums.
    for (const Course* pCourse : vpCourses)
        if (const Trail* pTrail = pCourse->IsFixed() ? pCourse->GetTrail(st, cd) : nullptr)
            completion.Add(profile.GetCourseHighScoreList(pCourse, pTrail));
    return completion;
}
} // namespace

CStdStr FormatCalories(float fCalories)
{
    // The fraction is cut off, not rounded: 1234.9 shows as "1,234 Cal".
    return FormatWithCommas(TruncateToInt(fCalories)) + " Cal";
}

// Called by the constructor as well, so a new Profile already has its own identifier. None of the
// steps touches m_sRejectedStatsDir, so the note about a rejected statistics file outlives a
// reset.
void Profile::InitAll()
{
    InitEditableData();
    InitGeneralData();
    InitSongScores();
    InitCourseScores();
    InitCategoryScores();
    InitScreenshotData();
    InitCalorieData();
    InitRecentSongScores();
    InitRecentCourseScores();
}

void Profile::InitEditableData()
{
    m_sDisplayName.clear();
    m_sLastUsedHighScoreName.clear();
    // Without a weight, AddStepTotals stops counting calories and the display methods show "N/A".
    m_iWeightPounds = 0;
}

void Profile::InitGeneralData()
{
    // Assigns only the base-class part, so every counter returns to its initializer, including
    // those added later, while scores and editable data stay.
    static_cast<ProfileGeneralData&>(*this) = {};
    // Must follow the assignment above, which empties the identifier.
    m_sGuid = MakeGuid();
}

void Profile::InitSongScores()
{
    m_SongHighScores.clear();
}

void Profile::InitCourseScores()
{
    m_CourseHighScores.clear();
}

void Profile::InitCategoryScores()
{
    // The lists sit in a fixed array, so they are emptied in place; the references matter, as
    // copies would leave the originals filled.
    for (auto& lists : m_CategoryHighScores)
        for (HighScoreList& list : lists)
            list.Init();
}

void Profile::InitScreenshotData()
{
    m_vScreenshots.clear();
}

void Profile::InitCalorieData()
{
    m_mapDayToCaloriesBurned.clear();
}

void Profile::InitRecentSongScores()
{
    m_vRecentStepsScores.clear();
}

void Profile::InitRecentCourseScores()
{
    m_vRecentCourseScores.clear();
}

bool Profile::IsMachine() const
{
    // Compares addresses, so a copy of the machine's profile is not the machine. Before the
    // profile manager exists the answer is false.
    return PROFILEMAN && this == PROFILEMAN->GetMachineProfile();
}

bool Profile::IsBlankName(const CStdStr& sName)
{
    // An empty name is blank too, since the search finds nothing in it.
    return sName.find_first_not_of(WHITE_SPACE) == CStdStr::npos;
}

CStdStr Profile::GetDisplayName() const
{
    // Blanks only decide whether the name is used; a name that is used comes back untrimmed.
    if (!IsBlankName(m_sDisplayName))
        return m_sDisplayName;
    return m_sLastUsedHighScoreName.empty() ? "NoName" : m_sLastUsedHighScoreName;
}

CStdStr Profile::GetDisplayTotalCaloriesBurned() const
{
    // The weight decides, not the total: calories counted before the weight was cleared stay
    // stored but are not shown.
    return m_iWeightPounds == 0 ? "N/A" : FormatCalories(m_fTotalCaloriesBurned);
}

CStdStr Profile::GetDisplayTotalCaloriesBurnedToday() const
{
    return m_iWeightPounds == 0 ? "N/A" : FormatCalories(GetCaloriesBurnedForDay(DateTime::GetNowDate()));
}

float Profile::GetCaloriesBurnedForDay(const DateTime& day) const
{
    // AddStepTotals files calories under DateTime::GetNowDate(), so the day asked for has to equal
    // such a value. A day without an entry gives 0.
    const float* pCalories = FindOrNull(m_mapDayToCaloriesBurned, day);
    return pCalories ? *pCalories : 0;
}

HighScoreList& Profile::GetStepsHighScoreList(const Song* pSong, const Steps* pSteps)
{
    // Both uses of [] insert what is missing, so even a mere look leaves an entry behind; queries
    // should go through the const overload. The reference stays valid while other songs and charts
    // are added.
    return m_SongHighScores[ToID(pSong)].m_StepsHighScores[ToID(pSteps)].hs;
}

const HighScoreList& Profile::GetStepsHighScoreList(const Song* pSong, const Steps* pSteps) const
{
    return FindStepsList(GetHighScoresForASong(ToID(pSong)), pSteps);
}

void Profile::IncrementStepsPlayCount(const Song* pSong, const Steps* pSteps)
{
    // This method is not const, so the creating overload is chosen: a first play makes the entry
    // at 0 and raises it to 1.
    ++GetStepsHighScoreList(pSong, pSteps).iNumTimesPlayed;
}

int Profile::GetStepsNumTimesPlayed(const Song* pSong, const Steps* pSteps) const
{
    return GetStepsHighScoreList(pSong, pSteps).iNumTimesPlayed;
}

// A score that misses the list leaves iIndexOut alone, so the caller should set it beforehand to a
// value that it can tell from a place. IsMachine tells the list whose record it is.
void Profile::AddStepsHighScore(const Song* pSong, const Steps* pSteps, const HighScore& hs, int& iIndexOut)
{
    GetStepsHighScoreList(pSong, pSteps).AddHighScore(hs, iIndexOut, IsMachine());
}

const HighScoresForASong* Profile::GetHighScoresForASong(const SongID& songID) const
{
    // The pointer leads into m_SongHighScores and is good until that map is cleared or the entry
    // removed.
    return FindOrNull(m_SongHighScores, songID);
}

int Profile::GetSongNumTimesPlayed(const Song* pSong) const
{
    return GetSongNumTimesPlayed(ToID(pSong));
}

int Profile::GetSongNumTimesPlayed(const SongID& songID) const
{
    // Goes by the stored entries, not by the song's present charts, so plays of a chart that has
    // since gone still count.
    const HighScoresForASong* pScores = GetHighScoresForASong(songID);
    return pScores ? SumTimesPlayed(pScores->m_StepsHighScores) : 0;
}

HighScoreList& Profile::GetCourseHighScoreList(const Course* pCourse, const Trail* pTrail)
{
    return m_CourseHighScores[ToID(pCourse)].m_TrailHighScores[ToID(pTrail)].hs;
}

const HighScoreList& Profile::GetCourseHighScoreList(const Course* pCourse, const Trail* pTrail) const
{
    // Follows the chart lookup: a course without scores ends the search before the trail is looked
    // up.
    const HighScoresForACourse* pScores = GetHighScoresForACourse(ToID(pCourse));
    const HighScoresForATrail* pEntry = pScores ? FindOrNull(pScores->m_TrailHighScores, ToID(pTrail)) : nullptr;
    return pEntry ? pEntry->hs : NEVER_PLAYED;
}

void Profile::IncrementCoursePlayCount(const Course* pCourse, const Trail* pTrail)
{
    ++GetCourseHighScoreList(pCourse, pTrail).iNumTimesPlayed;
}

void Profile::AddCourseHighScore(const Course* pCourse, const Trail* pTrail, const HighScore& hs, int& iIndexOut)
{
    GetCourseHighScoreList(pCourse, pTrail).AddHighScore(hs, iIndexOut, IsMachine());
}

const HighScoresForACourse* Profile::GetHighScoresForACourse(const CourseID& courseID) const
{
    return FindOrNull(m_CourseHighScores, courseID);
}

int Profile::GetCourseNumTimesPlayed(const Course* pCourse) const
{
    return GetCourseNumTimesPlayed(ToID(pCourse));
}

int Profile::GetCourseNumTimesPlayed(const CourseID& courseID) const
{
    const HighScoresForACourse* pScores = GetHighScoresForACourse(courseID);
    return pScores ? SumTimesPlayed(pScores->m_TrailHighScores) : 0;
}

HighScoreList& Profile::GetCategoryHighScoreList(StepsType st, RankingCategory rc)
{
    // Each pair has its list from the start, so nothing is created here. Both values index the
    // array directly and must lie within its bounds.
    return m_CategoryHighScores[st][rc];
}

const HighScoreList& Profile::GetCategoryHighScoreList(StepsType st, RankingCategory rc) const
{
    return m_CategoryHighScores[st][rc];
}

void Profile::IncrementCategoryPlayCount(StepsType st, RankingCategory rc)
{
    ++m_CategoryHighScores[st][rc].iNumTimesPlayed;
}

void Profile::AddCategoryHighScore(StepsType st, RankingCategory rc, const HighScore& hs, int& iIndexOut)
{
    m_CategoryHighScores[st][rc].AddHighScore(hs, iIndexOut, IsMachine());
}

int Profile::GetCategoryNumTimesPlayed(StepsType st) const
{
    int iSum = 0;
    for (const HighScoreList& list : m_CategoryHighScores[st])
        iSum += list.iNumTimesPlayed;
    return iSum;
}

void Profile::AddScreenshot(const Screenshot& screenshot)
{
    m_vScreenshots.push_back(screenshot);
}

void Profile::AddStepsRecentScore(const Song* pSong, const Steps* pSteps, const HighScore& hs)
{
    // Each result is appended, even for a chart already in the list, and no length limit is
    // applied here.
    m_vRecentStepsScores.push_back({ToID(pSong), ToID(pSteps), hs});
}

void Profile::AddCourseRecentScore(const Course* pCourse, const Trail* pTrail, const HighScore& hs)
{
    m_vRecentCourseScores.push_back({ToID(pCourse), ToID(pTrail), hs});
}

void Profile::AddStepTotals(int iTapsAndHolds, int iJumps, int iHolds, int iMines, int iHands)
{
    m_iTotalTapsAndHolds += iTapsAndHolds;
    m_iTotalJumps += iJumps;
    m_iTotalHolds += iHolds;
    m_iTotalMines += iMines;
    m_iTotalHands += iHands;
    // The step totals above are raised in any case; only the calories need a weight.
    if (m_iWeightPounds == 0)
        return;

    // Holds are added to iTapsAndHolds at the tap rate, and mines burn nothing. At 100 pounds, 100
    // taps and holds, 10 holds and 20 jumps give 110 * 0.029 + 20 * 0.111 = 5.41.
    const float fCalories = (iTapsAndHolds + iHolds) * TAP_CALORIES.For(m_iWeightPounds) +
                            iJumps * JUMP_CALORIES.For(m_iWeightPounds) + iHands * HAND_CALORIES.For(m_iWeightPounds);
    m_fTotalCaloriesBurned += fCalories;
    // A day's first entry starts at 0. The date is taken when the totals are added, so steps
    // danced across midnight go to the day on which they are recorded.
    m_mapDayToCaloriesBurned[DateTime::GetNowDate()] += fCalories;
}

int Profile::GetTotalNumSongsPlayed() const
{
    // Without a start value std::reduce begins at 0, and the order of adding does not matter for
    // ints.
    return std::reduce(m_iNumSongsPlayedByPlayMode.begin(), m_iNumSongsPlayedByPlayMode.end());
}

int Profile::GetTotalNumSongsPassed() const
{
    // Sums the stages passed in each play mode; the tally by grade is separate and not used here.
    return std::reduce(m_iNumStagesPassedByPlayMode.begin(), m_iNumStagesPassedByPlayMode.end());
}

// This and the next two methods each walk all songs again, so asking for all three figures costs
// three walks.
float Profile::GetSongsPossible(StepsType st, Difficulty dc) const
{
    return GetSongsCompletion(*this, st, dc).fPossible;
}

float Profile::GetSongsActual(StepsType st, Difficulty dc) const
{
    return GetSongsCompletion(*this, st, dc).fActual;
}

float Profile::GetSongsPercentComplete(StepsType st, Difficulty dc) const
{
    return GetSongsCompletion(*this, st, dc).GetFraction();
}

// The course figures work the same way, with one walk over the courses per call.
float Profile::GetCoursesPossible(StepsType st, CourseDifficulty cd) const
{
    return GetCoursesCompletion(*this, st, cd).fPossible;
}

float Profile::GetCoursesActual(StepsType st, CourseDifficulty cd) const
{
    return GetCoursesCompletion(*this, st, cd).fActual;
}

float Profile::GetCoursesPercentComplete(StepsType st, CourseDifficulty cd) const
{
    return GetCoursesCompletion(*this, st, cd).GetFraction();
}

void Profile::GetGrades(const Song* pSong, StepsType st, int iCountsOut[NUM_GRADES]) const
{
    // The array parameter is really a pointer, so the caller must provide room for NUM_GRADES
    // ints. Old contents are wiped, and a song without scores gives zeros throughout.
    std::fill_n(iCountsOut, NUM_GRADES, 0);
    // The song is looked up once, not for each chart: the music wheel asks this of every song in the library.
    const HighScoresForASong* pScores = GetHighScoresForASong(ToID(pSong));
    // Only a chart's top score counts, so each chart adds to at most one grade. The comparison
    // with NUM_GRADES keeps a value that has no slot from being written past the end of the array.
    for (const Steps* pSteps : pSong->GetStepsByStepsType(st))
        if (const Grade grade = FindStepsList(pScores, pSteps).GetTopScore().grade; grade < NUM_GRADES)
            ++iCountsOut[grade];
}
