/*
 * Puts lists of songs in order and names the section that each song falls under. A sort gives
 * SortByKey a function that turns a song into a key: title, group and tempo have key types with
 * their own operator<, while the rest use strings, numbers, pairs or arrays that compare element
 * by element. The section names draw on the same helpers as the sorts, so a change to how a tempo,
 * grade or title is read affects both the order and the headings. Besides the songs themselves,
 * results depend on the current style, the machine profile and the preferences, which are read
 * anew on each call.
 */
#include "song/SongUtil.h"

#include "core/Assert.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "profile/ProfileManager.h"
#include "rules/BpmRange.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "song/Song.h"
#include "song/SortByKey.h"
#include "song/Steps.h"

#include <array>
#include <cmath>

namespace
{
constexpr int BPM_SECTION_WIDTH = 20;
// Leaves room in an int for the upper end of the section, which adds 19 to a number of at most
// this size.
constexpr float LARGEST_SECTION_BPM = 1e9f;

using GradeCounts = std::array<int, NUM_GRADES>;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsCapital(char c)
{
    return c >= 'A' && c <= 'Z';
}

StepsType GetCurrentStepsType()
{
    return GAMESTATE->GetCurrentStyle()->m_StepsType;
}

// Null when the song has no such chart for the current style, so callers must test the result.
const Steps* GetChart(const Song* pSong, Difficulty dc)
{
    return pSong->GetStepsByDifficulty(GetCurrentStepsType(), dc, true);
}

float GetMaxBpm(const Song* pSong)
{
    BpmRange bpms;
    pSong->GetDisplayBPM(bpms);
    return bpms.GetMax();
}

// One count per grade, in enum order. Arrays compare from the first element on, which is what
// makes the result usable as a sort key: {2, 0, 5} is greater than {1, 9, 9}.
GradeCounts GetGradeCounts(const Song* pSong)
{
    GradeCounts counts{};
    PROFILEMAN->GetMachineProfile()->GetGrades(pSong, GetCurrentStepsType(), counts.data());
    return counts;
}

bool FileNameIsLess(const Song* a, const Song* b)
{
    return a->m_sSongFileName.CompareNoCase(b->m_sSongFileName) < 0;
}

struct TitleKey
{
    explicit TitleKey(const Song* p)
        : pSong(p), sMainTitle(p->GetTranslitMainTitle()), sMainKey(SongUtil::MakeSortString(sMainTitle)),
          sSubKey(SongUtil::MakeSortString(p->GetTranslitSubTitle()))
    {
    }

    // Not a strict order: subtitles count only between titles that are spelled exactly alike.
    bool operator<(const TitleKey& other) const
    {
        // "Abc" and "ABC" are spelled differently but have equal keys, so their subtitles are
        // ignored and the file name decides.
        const int iOrder = sMainTitle == other.sMainTitle ? sSubKey.CompareNoCase(other.sSubKey)
                                                          : sMainKey.CompareNoCase(other.sMainKey);
        return iOrder != 0 ? iOrder < 0 : FileNameIsLess(pSong, other.pSong);
    }

    // Must stay declared in this order: members are initialized as declared, and sMainKey is built
    // from sMainTitle.
    const Song* pSong;
    CStdStr sMainTitle;
    CStdStr sMainKey;
    CStdStr sSubKey;
};

struct GroupAndTitleKey : TitleKey
{
    using TitleKey::TitleKey;

    bool operator<(const GroupAndTitleKey& other) const
    {
        // Group names compare by case, unlike titles, so "Pop" and "pop" remain two separate runs
        // of songs.
        const int iOrder = pSong->m_sGroupName.compare(other.pSong->m_sGroupName);
        return iOrder != 0 ? iOrder < 0 : TitleKey::operator<(other);
    }
};

struct BpmKey
{
    explicit BpmKey(const Song* p) : fBpm(GetMaxBpm(p)), sFileName(p->m_sSongFileName) {}

    // Songs of one tempo are common, and their names are then compared next to each other, not song by song.
    bool operator<(const BpmKey& other) const
    {
        // A NaN tempo is neither less nor greater than any number, so such a song is placed by its
        // file name.
        return std::islessgreater(fBpm, other.fBpm) ? fBpm < other.fBpm : sFileName.CompareNoCase(other.sFileName) < 0;
    }

    float fBpm;
    CStdStr sFileName;
};

template <typename Key>
void SortBy(std::vector<Song*>& vpSongs)
{
    SortByKey(vpSongs, [](const Song* p) { return Key(p); });
}

// Works on the sort string, so the heading agrees with the sort: ".59" becomes "59" and gives
// "NUM", "abc" gives "A". A lone "." becomes "~" and gives "OTHER", and only an empty name gives
// an empty section.
CStdStr GetInitialSection(const CStdStr& sName)
{
    const CStdStr sKey = SongUtil::MakeSortString(sName);
    if (sKey.empty())
        return "";
    if (IsDigit(sKey[0]))
        return "NUM";
    return IsCapital(sKey[0]) ? sKey.Left(1) : CStdStr("OTHER");
}

CStdStr GetBpmSection(const Song* pSong)
{
    // Chart files may hold any number; fmin and fmax also turn away NaN.
    const int iBpm =
        static_cast<int>(std::fmin(std::fmax(GetMaxBpm(pSong), -LARGEST_SECTION_BPM), LARGEST_SECTION_BPM));
    // Rounds down to a multiple of the width: 150.5 is cut to 150, 150 % 20 is 10, and the section
    // is "140-159".
    const int iLowest = iBpm - iBpm % BPM_SECTION_WIDTH;
    CStdStr sSection;
    // The padding makes text order agree with number order: "080-099" comes before "100-119",
    // which "80-99" would not.
    AppendZeroPadded(sSection, iLowest, 3);
    sSection += '-';
    AppendZeroPadded(sSection, iLowest + BPM_SECTION_WIDTH - 1, 3);
    return sSection;
}

// Names the first grade in enum order that has a count, with that count; later grades are not
// mentioned. Counts of {0, 3, 1} give the second grade and "x 3".
CStdStr GetGradeSection(const Song* pSong)
{
    const GradeCounts counts = GetGradeCounts(pSong);
    for (Grade grade : EnumRange(NUM_GRADES))
    {
        if (counts[grade] > 0)
            return FormatString("%4s x %d", GradeToThemedString(grade).c_str(), counts[grade]);
    }
    return GradeToThemedString(GRADE_NO_DATA);
}

CStdStr GetMeterSection(const Song* pSong, Difficulty dc)
{
    const Steps* pSteps = GetChart(pSong, dc);
    if (!pSteps)
        return "N/A";
    CStdStr sSection;
    AppendZeroPadded(sSection, pSteps->GetMeter(), 2);
    return sSection;
}

} // namespace

// The capital and digit tests come after the dot is gone, and again check for an empty string,
// because "." has nothing left by then. Only one dot is removed: "..a" becomes ".A" and then
// "~.A". The "~" works as a prefix because it follows both digits and capitals in ASCII.
CStdStr SongUtil::MakeSortString(CStdStr s)
{
    if (s.empty())
        return s;
    s.ToUpper();
    if (s[0] == '.')
        s.erase(0, 1);
    if (s.empty() || !(IsCapital(s[0]) || IsDigit(s[0])))
        s.insert(0, "~");
    return s;
}

// Builds both keys on every call, which is costly inside a sort; the array sorts below build each
// key once.
bool SongUtil::CompareSongPointersByTitle(const Song* a, const Song* b)
{
    return TitleKey(a) < TitleKey(b);
}

bool SongUtil::CompareSongPointersByBPM(const Song* a, const Song* b)
{
    return BpmKey(a) < BpmKey(b);
}

bool SongUtil::CompareSongPointersByGroupAndTitle(const Song* a, const Song* b)
{
    return GroupAndTitleKey(a) < GroupAndTitleKey(b);
}

void SongUtil::SortSongPointerArrayByTitle(std::vector<Song*>& vpSongs)
{
    SortBy<TitleKey>(vpSongs);
}

void SongUtil::SortSongPointerArrayByBPM(std::vector<Song*>& vpSongs)
{
    SortBy<BpmKey>(vpSongs);
}

void SongUtil::SortSongPointerArrayByGroupAndTitle(std::vector<Song*>& vpSongs)
{
    SortBy<GroupAndTitleKey>(vpSongs);
}

void SongUtil::SortSongPointerArrayByArtist(std::vector<Song*>& vpSongs)
{
    SortByKey(vpSongs, [](const Song* p) { return MakeSortString(p->GetTranslitArtist()); });
}

void SongUtil::SortSongPointerArrayByDisplayArtist(std::vector<Song*>& vpSongs)
{
    SortByKey(vpSongs, [](const Song* p) { return MakeSortString(p->GetDisplayArtist()); });
}

void SongUtil::SortSongPointerArrayByDifficulty(std::vector<Song*>& vpSongs)
{
    SortByKey(vpSongs, GetEasiestNotesMeter);
}

void SongUtil::SortSongPointerArrayByGroupAndDifficulty(std::vector<Song*>& vpSongs)
{
    SortByKey(vpSongs,
              [](const Song* p) { return std::pair(std::string_view(p->m_sGroupName), GetEasiestNotesMeter(p)); });
}

void SongUtil::SortSongPointerArrayByMeter(std::vector<Song*>& vpSongs, Difficulty dc)
{
    const auto getMeterAndTaps = [dc](const Song* pSong) -> std::pair<int, float>
    {
        const Steps* pSteps = GetChart(pSong, dc);
        // Songs without the chart get the lowest key and so gather at the front.
        if (!pSteps)
            return {0, 0};
        // With the preference off, the second part is 0 for every song, and songs of equal meter
        // keep the order they came in.
        return {pSteps->GetMeter(), PREFSMAN->m_bSubSortByNumSteps ? pSteps->GetRadarValues()[RADAR_TAPS] : 0};
    };
    SortByKey(vpSongs, getMeterAndTaps);
}

void SongUtil::SortSongPointerArrayByGrade(std::vector<Song*>& vpSongs)
{
    // Descending, so more charts at the first grade win, and later grades matter only between
    // equal counts.
    SortByKey(vpSongs, GetGradeCounts, Direction{.bDescending = true});
}

void SongUtil::SortSongPointerArrayByNumPlays(std::vector<Song*>& vpSongs, const Profile* pProfile, bool bDescending)
{
    ASSERT(pProfile);
    SortByKey(
        vpSongs, [&](const Song* p) { return pProfile->GetSongNumTimesPlayed(p); }, Direction{bDescending});
}

void SongUtil::SortSongPointerArrayByNumPlays(std::vector<Song*>& vpSongs, ProfileSlot slot, bool bDescending)
{
    if (const Profile* pProfile = PROFILEMAN->GetProfile(slot))
        SortSongPointerArrayByNumPlays(vpSongs, pProfile, bDescending);
}

int SongUtil::GetEasiestNotesMeter(const Song* pSong)
{
    // Beginner and Edit charts are not looked at, so a song that has only those gets 1.
    for (Difficulty dc : EnumRange(DIFFICULTY_EASY, DIFFICULTY_EDIT))
    {
        if (const Steps* pSteps = GetChart(pSong, dc))
            return pSteps->GetMeter();
    }
    return 1;
}

// The leading digit sets the three ranks: "NUM" gives "0", "A" gives "1A" and "OTHER" gives "2".
// An empty section gives "1", ahead of the letters.
CStdStr SongUtil::GetSectionSortKey(const CStdStr& sSection)
{
    if (sSection == "NUM")
        return "0";
    if (sSection == "OTHER")
        return "2";
    return "1" + MakeSortString(sSection);
}

CStdStr SongUtil::GetSectionNameFromSongAndSort(const Song* pSong, SortOrder so)
{
    if (!pSong)
        return "";

    switch (so)
    {
    case SORT_PREFERRED:
    case SORT_PLAYERS_BEST:
    case SORT_SORT_MENU:
    case SORT_MODE_MENU: return "";
    case SORT_GROUP: return pSong->m_sGroupName;
    case SORT_TITLE: return GetInitialSection(pSong->GetTranslitMainTitle());
    case SORT_ARTIST: return GetInitialSection(pSong->GetTranslitArtist());
    case SORT_BPM: return GetBpmSection(pSong);
    case SORT_TOP_GRADE: return GetGradeSection(pSong);
    case SORT_EASY_METER: return GetMeterSection(pSong, DIFFICULTY_EASY);
    case SORT_MEDIUM_METER: return GetMeterSection(pSong, DIFFICULTY_MEDIUM);
    case SORT_HARD_METER: return GetMeterSection(pSong, DIFFICULTY_HARD);
    case SORT_CHALLENGE_METER: return GetMeterSection(pSong, DIFFICULTY_CHALLENGE);
    // A new sort order needs a case above, even if it has no sections.
    default: ASSERT(0); return "";
    }
}
