// The element tree of a profile's statistics file. Whatever is wrong inside it is warned about and skipped, so that a
// damaged file gives as much as can be read.

#include "profile/Profile.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "file/XmlNode.h"
#include "profile/Bookkeeper.h"
#include "rules/GameManager.h"

#include <cstdio>

namespace
{
// Applies on writing only: the recent lists in memory are not shortened by a save, and a file that
// holds more entries than this is still read in full.
constexpr size_t MAX_RECENT_SCORES_SAVED = 100;

// Beyond these, a damaged file's places are only counted, so that a file of thousands of broken entries neither
// floods the log nor takes long to describe.
constexpr int MOST_PLACES_TOLD = 20;

// The statistics file that this thread reads, named in the warnings about it, and how many places were wrong.
struct Reading
{
    CStdStr sPath;
    int iErrors = 0;
};
// Set anew by LoadStatsXmlFromNode before anything else, so that the helpers below can name the
// file and count errors without being handed either. Being per thread, two threads that read
// different files don't mix their counts.
thread_local Reading t_Reading;

// Where an element lies in the file, as "Stats > SongScores > Song 3": each name counts among its same-named
// neighbours, where it has any.
CStdStr DescribePlace(const XmlNode* pNode)
{
    // Walks from the node up to the root and puts each name in front of those found so far, so the
    // path reads from the root down.
    std::vector<CStdStr> asPlaces;
    for (; pNode; pNode = pNode->GetParent())
    {
        CStdStr sPlace = pNode->m_sName;
        if (const XmlNode* pParent = pNode->GetParent())
        {
            // The node is found among its siblings by its address, not by its content, and counted
            // from 1. The third of five Song elements becomes "Song 3", while a lone SongScores
            // gets no number.
            const std::vector<XmlNode*> vpSiblings = pParent->GetChildrenNamed(pNode->m_sName);
            if (vpSiblings.size() > 1)
                sPlace += FormatString(" %d",
                                       static_cast<int>(std::ranges::find(vpSiblings, pNode) - vpSiblings.begin()) + 1);
        }
        asPlaces.insert(asPlaces.begin(), sPlace);
    }
    return JoinStrings(" > ", asPlaces);
}

// What is wrong is skipped; the rest of the file is still read.
void WarnParseError(const XmlNode* pNode, const CStdStr& sProblem, const char* szOutcome = "it is skipped")
{
    // The count goes up even when nothing is logged, since LoadStatsXmlFromNode works out from it
    // how many places went untold. DescribePlace runs only inside the condition, so places past
    // the limit cost no search among siblings.
    if (++t_Reading.iErrors <= MOST_PLACES_TOLD)
        LOG->Warn("Error parsing \"%s\" at %s: %s; %s.", t_Reading.sPath.c_str(), DescribePlace(pNode).c_str(),
                  sProblem.c_str(), szOutcome);
}

// Recent scores that can't be kept, because they name nothing that could be played again.
void WarnOfUnnamedScores(const XmlNode* pSection, size_t iUnnamed, const char* szWhat)
{
    // However many scores are unnamed, they count as one place, that of the section, because the
    // scores have already been erased by then and can't be pointed at one by one. Zero says
    // nothing.
    if (iUnnamed == 1)
        WarnParseError(pSection, FormatString("one of its scores names no %s", szWhat));
    else if (iUnnamed > 1)
        WarnParseError(pSection, FormatString("%d of its scores name no %s", static_cast<int>(iUnnamed), szWhat),
                       "they are skipped");
}

// The children of a section that should hold only one kind.
std::vector<const XmlNode*> GetEntries(const XmlNode* pSection, std::string_view sName)
{
    // The pointers belong to the tree of pSection and are good only as long as it lives. A child
    // of another name is warned about here, whereas ForEachIdentified passes over such children in
    // silence.
    std::vector<const XmlNode*> vpEntries;
    for (const XmlNode* pChild : pSection->GetChildren())
    {
        if (pChild->m_sName == sName)
            vpEntries.push_back(pChild);
        else
            WarnParseError(pChild, FormatString("only %s belongs here", CStdStr(sName).c_str()));
    }
    return vpEntries;
}

// An absent element is no error here: the record just stays as it was. Callers that can't do
// without it must check afterwards, as the recent scores do with their chart or trail.
void LoadIfPresent(const XmlNode* pParent, std::string_view sName, auto& record)
{
    if (const XmlNode* pChild = pParent->GetChild(sName))
        record.LoadFromNode(pChild);
}

// Unlike LoadIfPresent this warns, since an entry for a chart, trail or category has no use
// without its list. The list passed in is then left as it was.
void LoadList(const XmlNode* pParent, HighScoreList& list)
{
    if (const XmlNode* pList = pParent->GetChild("HighScoreList"))
        list.LoadFromNode(pList);
    else
        WarnParseError(pParent, "it holds no HighScoreList");
}

// Calls load(id, element) for each child of that name that holds a valid identifier.
template <class ID>
void ForEachIdentified(const XmlNode* pParent, std::string_view sName, auto load)
{
    // ID can't be deduced from the arguments, so callers have to spell it out. The identifier is
    // read from the same element that load then gets, so load needs to read only what lies inside
    // it.
    for (const XmlNode* pChild : pParent->GetChildrenNamed(sName))
    {
        ID id;
        id.LoadFromNode(pChild);
        if (id.IsValid())
            load(id, pChild);
        else
            WarnParseError(pChild, "it names nothing that can be found again");
    }
}

// An element for each chart or trail that was played.
void SavePlayedLists(XmlNode* pParent, const auto& lists)
{
    // The play count decides, not the scores: a list whose count is 0 is left out even if it holds
    // something. The list's element goes inside the one that names the chart or trail, which is
    // where LoadLists looks for it.
    for (const auto& [id, scores] : lists)
        if (scores.hs.iNumTimesPlayed != 0)
            pParent->AppendChild(id.CreateNode())->AppendChild(scores.hs.CreateNode());
}

// lists[id] makes the map entry before LoadList looks for the list, so a chart whose HighScoreList
// is missing still ends up with a default entry. Two elements with the same identifier load into
// the same entry.
template <class ID, class Scores>
void LoadLists(const XmlNode* pParent, std::string_view sName, std::map<ID, Scores>& lists)
{
    ForEachIdentified<ID>(pParent, sName, [&](const ID& id, const XmlNode* pChild) { LoadList(pChild, lists[id].hs); });
}

// Takes the records from the end of the vector and keeps their order. With 250 records and a limit
// of 100, those at 150 to 249 are written. The minimum is needed because a span can't give more
// elements than it has; the default limit of SIZE_MAX therefore means all of them.
template <class Record>
std::unique_ptr<XmlNode> SaveRecords(const char* szSection, const std::vector<Record>& records,
                                     size_t iNewest = SIZE_MAX)
{
    auto pNode = std::make_unique<XmlNode>(szSection);
    for (const Record& record : std::span(records).last(std::min(iNewest, records.size())))
        pNode->AppendChild(record.CreateNode());
    return pNode;
}

// Appends in the order of the file and does not clear what the vector already holds. GetEntries
// lets only elements called sName through, which the assertions in the LoadFromNode of the recent
// scores rely on.
template <class Record>
void LoadRecords(const XmlNode* pSection, std::string_view sName, std::vector<Record>& records)
{
    for (const XmlNode* pEntry : GetEntries(pSection, sName))
        records.emplace_back().LoadFromNode(pEntry);
}

// A row of counters, each an element with a name of its own.
using CounterName = CStdStr (*)(int iIndex);

// Wraps a function that takes an enum in one that takes an int, so that the counters of every enum
// fit the one CounterName type. ToString is a template argument because a plain function pointer
// can't carry it along.
template <class Enum, auto ToString>
CStdStr EnumName(int iIndex)
{
    return ToString(static_cast<Enum>(iIndex));
}

// Meters have no enum, so the index itself goes into the name: counter 7 is stored as "Meter7".
CStdStr MeterName(int iMeter)
{
    return FormatString("Meter%d", iMeter);
}

// The general data in the order of the file, for both writing and reading.
void VisitGeneralData(auto& data, auto visit)
{
    // Writer and reader share this one list, so a field added here is both saved and loaded. The
    // texts are the element names in existing files; changing one means that the reader no longer
    // finds the value in files written before.
    visit("Guid", data.m_sGuid);
    visit("UsingProfileDefaultModifiers", data.m_bUsingProfileDefaultModifiers);
    visit("DefaultModifiers", data.m_sDefaultModifiers);
    // Both conversions are passed each time, although the writer uses only the first and the
    // reader only the second. The third argument is the value that the file shows as an empty
    // text.
    visit.Choice("SortOrder", data.m_SortOrder, SORT_INVALID, SortOrderToString, StringToSortOrder);
    visit.Choice("LastDifficulty", data.m_LastDifficulty, DIFFICULTY_INVALID, DifficultyToString, StringToDifficulty);
    visit.Choice("LastCourseDifficulty", data.m_LastCourseDifficulty, DIFFICULTY_INVALID, CourseDifficultyToString,
                 StringToCourseDifficulty);
    // The name matters only to the reader. The writer takes the element's name from the
    // identifier's own CreateNode, so the two have to agree or the value is written but never
    // found.
    visit.Identifier("Song", data.m_LastPlayedSong);
    visit.Identifier("Course", data.m_LastPlayedCourse);
    visit("TotalPlays", data.m_iTotalPlays);
    visit("TotalPlaySeconds", data.m_iTotalPlaySeconds);
    visit("TotalGameplaySeconds", data.m_iTotalGameplaySeconds);
    visit("CurrentCombo", data.m_iCurrentCombo);
    visit("TotalCaloriesBurned", data.m_fTotalCaloriesBurned);
    visit("LastPlayedMachineGuid", data.m_sLastPlayedMachineGuid);
    visit("LastPlayedDate", data.m_LastPlayedDate);
    visit("TotalDancePoints", data.m_iTotalDancePoints);
    visit("NumExtraStagesPassed", data.m_iNumExtraStagesPassed);
    visit("NumExtraStagesFailed", data.m_iNumExtraStagesFailed);
    visit("NumToasties", data.m_iNumToasties);
    visit("TotalTapsAndHolds", data.m_iTotalTapsAndHolds);
    visit("TotalJumps", data.m_iTotalJumps);
    visit("TotalHolds", data.m_iTotalHolds);
    visit("TotalMines", data.m_iTotalMines);
    visit("TotalHands", data.m_iTotalHands);
    visit.Unlocks("UnlockedSongs", data.m_UnlockedSongs);
    visit.Counters("NumSongsPlayedByPlayMode", data.m_iNumSongsPlayedByPlayMode, EnumName<PlayMode, PlayModeToString>);
    // Kept in a map by style rather than in an array by index, so it can't go through Counters.
    visit.Styles("NumSongsPlayedByStyle", data.m_iNumSongsPlayedByStyle);
    visit.Counters("NumSongsPlayedByDifficulty", data.m_iNumSongsPlayedByDifficulty,
                   EnumName<Difficulty, DifficultyToString>);
    visit.Counters("NumSongsPlayedByMeter", data.m_iNumSongsPlayedByMeter, MeterName);
    visit.Counters("NumStagesPassedByGrade", data.m_iNumStagesPassedByGrade, EnumName<Grade, GradeToString>);
    visit.Counters("NumStagesPassedByPlayMode", data.m_iNumStagesPassedByPlayMode,
                   EnumName<PlayMode, PlayModeToString>);
}

// The half of VisitGeneralData that writes. It appends to a node that it does not own, which must
// outlive the visit.
struct GeneralDataWriter
{
    XmlNode* pNode;

    void operator()(const char* szName, const auto& value) const { pNode->AppendChild(szName, value); }
    void Identifier(const char*, const auto& id) const { pNode->AppendChild(id.CreateNode()); }

    template <class Enum>
    void Choice(const char* szName, Enum value, Enum unset, auto ToString, auto) const
    {
        // The unset value is caught before ToString, which thus is not asked to name it.
        pNode->AppendChild(szName, value == unset ? CStdStr() : ToString(value));
    }

    // The number is part of the element's name and the element has no value: unlock 12 is an empty
    // element called "Unlock12".
    void Unlocks(const char* szName, const std::set<int>& unlocks) const
    {
        XmlNode* pGroup = pNode->AppendChild(szName);
        for (const int iUnlock : unlocks)
            pGroup->AppendChild(FormatString("Unlock%i", iUnlock));
    }

    // Counters of zero are left out to keep the file short: counts of 0, 3 and 0 give one element,
    // for index 1. The group itself is written even when it ends up empty.
    void Counters(const char* szName, std::span<const int> counts, CounterName GetName) const
    {
        XmlNode* pGroup = pNode->AppendChild(szName);
        for (int i = 0; i < std::ssize(counts); ++i)
            if (counts[i] != 0)
                pGroup->AppendChild(GetName(i), counts[i]);
    }

    void Styles(const char* szName, const std::map<StyleID, int>& counts) const
    {
        XmlNode* pGroup = pNode->AppendChild(szName);
        // The element that names the style also carries the count as its value. Zero counts are
        // written too, unlike in Counters.
        for (const auto& [styleID, iCount] : counts)
            pGroup->AppendChild(styleID.CreateNode())->SetValue(iCount);
    }
};

// The half of VisitGeneralData that reads. Its methods take the same arguments as the writer's,
// but the fields by reference, to fill them. A group that is absent leaves its field alone and
// gives no warning.
struct GeneralDataReader
{
    const XmlNode* pNode;

    void operator()(const char* szName, auto& value) const { pNode->GetChildValue(szName, value); }
    void Identifier(const char* szName, auto& id) const { LoadIfPresent(pNode, szName, id); }

    // An empty text means "unset", although one of the course difficulties has an empty name too.
    template <class Enum>
    void Choice(const char* szName, Enum& value, Enum unset, auto, auto FromString) const
    {
        // Starts out empty, so where nothing is read into it the value becomes unset.
        CStdStr sText;
        pNode->GetChildValue(szName, sText);
        value = sText.empty() ? unset : FromString(sText);
    }

    // The number is taken from the element's name, so "Unlock12" adds 12. Names that don't begin
    // this way are passed over without a warning, and a repeated number changes nothing in the
    // set.
    void Unlocks(const char* szName, std::set<int>& unlocks) const
    {
        if (const XmlNode* pGroup = pNode->GetChild(szName))
            for (const XmlNode* pChild : pGroup->GetChildren())
                if (int iUnlock; std::sscanf(pChild->m_sName.c_str(), "Unlock%d", &iUnlock) == 1)
                    unlocks.insert(iUnlock);
    }

    // Goes through the known indexes and asks for each one's name, rather than through the
    // children. A name in the file that matches no index is therefore never looked at, and can't
    // lead outside the array.
    void Counters(const char* szName, std::span<int> counts, CounterName GetName) const
    {
        if (const XmlNode* pGroup = pNode->GetChild(szName))
            for (int i = 0; i < std::ssize(counts); ++i)
                pGroup->GetChildValue(GetName(i), counts[i]);
    }

    // The name "Style" has to match the element that StyleID's CreateNode makes. counts[id] starts
    // a style that is not in the map yet at 0 before its value is read.
    void Styles(const char* szName, std::map<StyleID, int>& counts) const
    {
        if (const XmlNode* pGroup = pNode->GetChild(szName))
            ForEachIdentified<StyleID>(pGroup, "Style",
                                       [&](const StyleID& id, const XmlNode* pChild) { pChild->GetValue(counts[id]); });
    }
};

// Describes one group of coin counts. GetCoins fills a plain array whose size it isn't told, so
// iLength must be the number of values that it writes.
struct CoinSummary
{
    const char* szName;
    int iLength;
    void (Bookkeeper::*GetCoins)(int*);
    CounterName GetName;
};

constexpr CoinSummary COIN_SUMMARIES[] = {
    {"LastDays", NUM_LAST_DAYS, &Bookkeeper::GetCoinsLastDays, LastDayToString},
    {"LastWeeks", NUM_LAST_WEEKS, &Bookkeeper::GetCoinsLastWeeks, LastWeekToString},
    {"DayOfWeek", DAYS_IN_WEEK, &Bookkeeper::GetCoinsByDayOfWeek, DayOfWeekToString},
    {"Hour", HOURS_IN_DAY, &Bookkeeper::GetCoinsByHour, HourInDayToString},
};

// Takes the row of lists for one steps type, indexed by ranking category. RANKING_INVALID is
// turned away before the lookup, so that it never serves as an index; a category with a bad Type
// costs only itself, and the others are still read.
void LoadRankingCategories(const XmlNode* pStepsType, std::span<HighScoreList> lists)
{
    for (const XmlNode* pCategory : pStepsType->GetChildrenNamed("RankingCategory"))
    {
        CStdStr sType;
        if (!pCategory->GetAttrValue("Type", sType))
            WarnParseError(pCategory, "it has no Type");
        else if (const RankingCategory rc = StringToRankingCategory(sType); rc == RANKING_INVALID)
            WarnParseError(pCategory, FormatString("its Type \"%s\" is no ranking category", sType.c_str()));
        else
            LoadList(pCategory, lists[rc]);
    }
}
} // namespace

// The caller owns the tree. Coin data is written for the machine alone and comes from the
// bookkeeper, not from the profile, which is why loading has no section for it.
std::unique_ptr<XmlNode> Profile::SaveStatsXmlCreateNode() const
{
    auto pRoot = std::make_unique<XmlNode>("Stats");
    pRoot->AppendChild(SaveGeneralDataCreateNode());
    pRoot->AppendChild(SaveSongScoresCreateNode());
    pRoot->AppendChild(SaveCourseScoresCreateNode());
    pRoot->AppendChild(SaveCategoryScoresCreateNode());
    pRoot->AppendChild(SaveScreenshotDataCreateNode());
    pRoot->AppendChild(SaveCalorieDataCreateNode());
    pRoot->AppendChild(SaveRecentSongScoresCreateNode());
    pRoot->AppendChild(SaveRecentCourseScoresCreateNode());
    if (IsMachine())
        pRoot->AppendChild(SaveCoinDataCreateNode());
    return pRoot;
}

// True only when each section in the table is there. Wrong entries inside a section are warned
// about but don't make the result false, and after false from a missing section the others have
// still been loaded. Nothing is cleared first, so what the file holds is added to what the profile
// already has.
bool Profile::LoadStatsXmlFromNode(const XmlNode* pRoot, const CStdStr& sPath)
{
    // Also sets the error count back to 0, so that an earlier file's errors don't use up this
    // one's warnings.
    t_Reading = {sPath};
    if (pRoot->m_sName != "Stats")
    {
        // A web page in the file's place holds no statistics, but is not damage either.
        if (pRoot->m_sName != "html")
            WarnParseError(pRoot, "the file holds no Stats");
        return false;
    }

    // Pairs each element name with the method that reads it. A new section needs a line here, and
    // files written before it existed will then give false, since they lack it.
    static constexpr std::pair<const char*, void (Profile::*)(const XmlNode*)> SECTIONS[] = {
        {"GeneralData", &Profile::LoadGeneralDataFromNode},
        {"SongScores", &Profile::LoadSongScoresFromNode},
        {"CourseScores", &Profile::LoadCourseScoresFromNode},
        {"CategoryScores", &Profile::LoadCategoryScoresFromNode},
        {"ScreenshotData", &Profile::LoadScreenshotDataFromNode},
        {"CalorieData", &Profile::LoadCalorieDataFromNode},
        {"RecentSongScores", &Profile::LoadRecentSongScoresFromNode},
        {"RecentCourseScores", &Profile::LoadRecentCourseScoresFromNode},
    };
    bool bComplete = true;
    for (const auto& [szName, Load] : SECTIONS)
    {
        const XmlNode* pSection = pRoot->GetChild(szName);
        // Remembers a missing section without stopping, so the sections after it still get read.
        bComplete &= pSection != nullptr;
        if (pSection)
            (this->*Load)(pSection);
        else
            LOG->Warn("Failed to read section %s", szName);
    }
    // With 23 wrong places, 20 were described and this line reports the other 3. With 20 or fewer
    // the difference is not positive and nothing is added.
    if (const int iUntold = t_Reading.iErrors - MOST_PLACES_TOLD; iUntold > 0)
        LOG->Warn("Error parsing \"%s\": %d more places are wrong and skipped.", sPath.c_str(), iUntold);
    return bComplete;
}

// The profile is const here, so the visit sees its fields as const and can only read them.
std::unique_ptr<XmlNode> Profile::SaveGeneralDataCreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("GeneralData");
    // These two are only for the style sheet.
    pNode->AppendChild("DisplayName", GetDisplayName());
    pNode->AppendChild("IsMachine", IsMachine());
    VisitGeneralData(*this, GeneralDataWriter{pNode.get()});
    return pNode;
}

// DisplayName and IsMachine are not in the shared list, so they are ignored on reading.
void Profile::LoadGeneralDataFromNode(const XmlNode* pNode)
{
    VisitGeneralData(*this, GeneralDataReader{pNode});
}

// A song is checked as a whole first, so that one never played leaves no empty element behind.
// SavePlayedLists then checks each chart: if one was played 4 times and another 0 times, the
// song's element holds only the first.
std::unique_ptr<XmlNode> Profile::SaveSongScoresCreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("SongScores");
    for (const auto& [songID, scores] : m_SongHighScores)
        if (GetSongNumTimesPlayed(songID) != 0)
            SavePlayedLists(pNode->AppendChild(songID.CreateNode()), scores.m_StepsHighScores);
    return pNode;
}

// Two levels of the same pattern: the outer one finds the song's entry, or makes it, and the inner
// one fills its charts. A chart with a bad identifier is skipped without losing the rest of its
// song.
void Profile::LoadSongScoresFromNode(const XmlNode* pNode)
{
    ForEachIdentified<SongID>(pNode, "Song",
                              [&](const SongID& id, const XmlNode* pSong)
                              { LoadLists(pSong, "Steps", m_SongHighScores[id].m_StepsHighScores); });
}

// Built just like the song scores, with courses in place of songs and trails in place of charts.
std::unique_ptr<XmlNode> Profile::SaveCourseScoresCreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("CourseScores");
    for (const auto& [courseID, scores] : m_CourseHighScores)
        if (GetCourseNumTimesPlayed(courseID) != 0)
            SavePlayedLists(pNode->AppendChild(courseID.CreateNode()), scores.m_TrailHighScores);
    return pNode;
}

void Profile::LoadCourseScoresFromNode(const XmlNode* pNode)
{
    ForEachIdentified<CourseID>(pNode, "Course",
                                [&](const CourseID& id, const XmlNode* pCourse)
                                { LoadLists(pCourse, "Trail", m_CourseHighScores[id].m_TrailHighScores); });
}

// Steps types and categories are stored by name in a Type attribute, not by number, so the file
// does not depend on the order of the enums. Both levels leave out what was never played.
std::unique_ptr<XmlNode> Profile::SaveCategoryScoresCreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("CategoryScores");
    for (const StepsType st : EnumRange(NUM_STEPS_TYPES))
    {
        if (GetCategoryNumTimesPlayed(st) == 0)
            continue;
        XmlNode* pStepsType = pNode->AppendChild("StepsType");
        pStepsType->AppendAttr("Type", GameManager::StepsTypeToString(st));

        for (const RankingCategory rc : EnumRange(NUM_RANKING_CATEGORIES))
        {
            const HighScoreList& list = m_CategoryHighScores[st][rc];
            if (list.iNumTimesPlayed == 0)
                continue;
            XmlNode* pCategory = pStepsType->AppendChild("RankingCategory");
            pCategory->AppendAttr("Type", RankingCategoryToString(rc));
            pCategory->AppendChild(list.CreateNode());
        }
    }
    return pNode;
}

void Profile::LoadCategoryScoresFromNode(const XmlNode* pNode)
{
    for (const XmlNode* pStepsType : pNode->GetChildrenNamed("StepsType"))
    {
        if (CStdStr sType; pStepsType->GetAttrValue("Type", sType))
            LoadRankingCategories(pStepsType, m_CategoryHighScores[GameManager::StringToStepsType(sType)]);
        else
            WarnParseError(pStepsType, "it has no Type");
    }
}

// No limit is given, so all screenshots are written.
std::unique_ptr<XmlNode> Profile::SaveScreenshotDataCreateNode() const
{
    return SaveRecords("ScreenshotData", m_vScreenshots);
}

void Profile::LoadScreenshotDataFromNode(const XmlNode* pNode)
{
    LoadRecords(pNode, "Screenshot", m_vScreenshots);
}

// One element for each day, with the calories as its value and the day as its Date attribute.
std::unique_ptr<XmlNode> Profile::SaveCalorieDataCreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("CalorieData");
    for (const auto& [day, fCalories] : m_mapDayToCaloriesBurned)
        pNode->AppendChild("CaloriesBurned", fCalories)->AppendAttr("Date", day);
    return pNode;
}

// The date has to be read before the map is touched, since it is the key; an entry without a
// usable date thus adds no day. Two entries for the same date share one place in the map.
void Profile::LoadCalorieDataFromNode(const XmlNode* pNode)
{
    for (const XmlNode* pEntry : GetEntries(pNode, "CaloriesBurned"))
    {
        CStdStr sDate;
        if (!pEntry->GetAttrValue("Date", sDate))
            WarnParseError(pEntry, "it has no Date");
        else if (DateTime day; day.FromString(sDate))
            pEntry->GetValue(m_mapDayToCaloriesBurned[day]);
        else
            WarnParseError(pEntry, FormatString("its Date \"%s\" is no day", sDate.c_str()));
    }
}

std::unique_ptr<XmlNode> Profile::SaveRecentSongScoresCreateNode() const
{
    return SaveRecords("RecentSongScores", m_vRecentStepsScores, MAX_RECENT_SCORES_SAVED);
}

// The whole section is loaded first and the unusable scores are erased after, because a score's
// chart is known only once its element has been read. The number erased is what the warning
// reports.
void Profile::LoadRecentSongScoresFromNode(const XmlNode* pNode)
{
    LoadRecords(pNode, "HighScoreForASongAndSteps", m_vRecentStepsScores);
    // A score that names no chart could not be written again.
    WarnOfUnnamedScores(pNode,
                        std::erase_if(m_vRecentStepsScores, [](const auto& score) { return !score.stepsID.IsValid(); }),
                        "chart");
}

std::unique_ptr<XmlNode> Profile::SaveRecentCourseScoresCreateNode() const
{
    return SaveRecords("RecentCourseScores", m_vRecentCourseScores, MAX_RECENT_SCORES_SAVED);
}

void Profile::LoadRecentCourseScoresFromNode(const XmlNode* pNode)
{
    LoadRecords(pNode, "HighScoreForACourseAndTrail", m_vRecentCourseScores);
    WarnOfUnnamedScores(
        pNode, std::erase_if(m_vRecentCourseScores, [](const auto& score) { return !score.trailID.IsValid(); }),
        "trail");
}

std::unique_ptr<XmlNode> Profile::SaveCoinDataCreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("CoinData");
    for (const CoinSummary& summary : COIN_SUMMARIES)
    {
        // The buffer gets its full size before the bookkeeper writes into it through a bare
        // pointer. All counts are then written, zeros included.
        std::vector<int> coins(summary.iLength);
        (BOOKKEEPER->*summary.GetCoins)(coins.data());

        XmlNode* pSummary = pNode->AppendChild(summary.szName);
        for (int i = 0; i < summary.iLength; ++i)
            pSummary->AppendChild(summary.GetName(i), coins[i]);
    }
    return pNode;
}

// The root's name must stay the same as the one that LoadRecentSongScoresFromNode asks for and
// LoadFromNode asserts, or saved scores would not be read back.
std::unique_ptr<XmlNode> HighScoreForASongAndSteps::CreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("HighScoreForASongAndSteps");
    pNode->AppendChild(songID.CreateNode());
    pNode->AppendChild(stepsID.CreateNode());
    pNode->AppendChild(hs.CreateNode());
    return pNode;
}

void HighScoreForASongAndSteps::LoadFromNode(const XmlNode* pNode)
{
    // A wrong name here is a mistake in the calling code, not damage in the file, as GetEntries
    // has already sorted out other elements. Missing parts are no such mistake: they are left as
    // they were, and a score without a valid chart is dropped later.
    ASSERT(pNode->m_sName == "HighScoreForASongAndSteps");
    LoadIfPresent(pNode, "Song", songID);
    LoadIfPresent(pNode, "Steps", stepsID);
    LoadIfPresent(pNode, "HighScore", hs);
}

std::unique_ptr<XmlNode> HighScoreForACourseAndTrail::CreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("HighScoreForACourseAndTrail");
    pNode->AppendChild(courseID.CreateNode());
    pNode->AppendChild(trailID.CreateNode());
    pNode->AppendChild(hs.CreateNode());
    return pNode;
}

// Works as for songs; here it is the trail that must be valid for the score to be kept.
void HighScoreForACourseAndTrail::LoadFromNode(const XmlNode* pNode)
{
    ASSERT(pNode->m_sName == "HighScoreForACourseAndTrail");
    LoadIfPresent(pNode, "Course", courseID);
    LoadIfPresent(pNode, "Trail", trailID);
    LoadIfPresent(pNode, "HighScore", hs);
}
