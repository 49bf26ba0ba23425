/*
 * Builds a text and a label for the rows of one constant table, then keeps the focused pane's
 * texts in step with the global game state. Load must come first, since it gives the focus to a
 * real pane. After that, SetFromGameState works out the mode: if the focused pane doesn't belong
 * to it, SetFocus swaps panes and calls back to fill in the new one, otherwise the texts are
 * refreshed directly. Each text comes from Read as a string with a number, and ApplyLevel uses the
 * number to pick a theme command.
 */
#include "widget/PaneDisplay.h"

#include "actor/ActorUtil.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/StringUtil.h"
#include "course/Trail.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
using enum PaneDisplay::Pane;
using enum PaneDisplay::Mode;

// Indexed by Pane, so the entries must keep the order of that enum. PANE_NONE lies beyond the end
// and must not be used as an index.
constexpr PaneDisplay::Mode PANE_MODES[NUM_PANES] = {MODE_SONGS,  MODE_SONGS,   MODE_SONGS,
                                                     MODE_BATTLE, MODE_COURSES, MODE_COURSES};

enum Subject
{
    CHART,
    TRAIL
};

enum Statistic
{
    RADAR_COUNT,
    RADAR_RATING, // 0 to 10
    HIGH_SCORE,
    HIGH_NAME,
    NUM_PLAYS,
    RANK
};

enum Records
{
    OF_MACHINE,
    OF_PLAYER
};

struct Content
{
    const char* szName;
    PaneDisplay::Pane pane; // PANE_NONE is never shown, and gets no actors
    Subject subject;
    Statistic statistic;
    // The {} in the table's radar rows gives OF_MACHINE too, as the enumerator with the value
    // zero.
    Records records = OF_MACHINE;
    RadarCategory category = RADAR_CATEGORY_INVALID;
};

// A row's index is also that of its text and label, and its name is the stem of its theme names:
// SongJumps leads to SongJumpsText, SongJumpsLabel and SongJumpsNumLevels. Keep NUM_CONTENTS equal
// to the number of rows: with too few rows the rest would be zeroed, which means a null name in
// PANE_SONG.
constexpr Content CONTENTS[PaneDisplay::NUM_CONTENTS] = {
    {"SongNumSteps", PANE_SONG, CHART, RADAR_COUNT, {}, RADAR_TAPS},
    {"SongJumps", PANE_SONG, CHART, RADAR_COUNT, {}, RADAR_JUMPS},
    {"SongHolds", PANE_SONG, CHART, RADAR_COUNT, {}, RADAR_HOLDS},
    {"SongMines", PANE_SONG, CHART, RADAR_COUNT, {}, RADAR_MINES},
    {"SongHands", PANE_SONG, CHART, RADAR_COUNT, {}, RADAR_HANDS},
    {"DifficultyStream", PANE_NONE, CHART, RADAR_RATING, {}, RADAR_STREAM},
    {"DifficultyChaos", PANE_NONE, CHART, RADAR_RATING, {}, RADAR_CHAOS},
    {"DifficultyFreeze", PANE_NONE, CHART, RADAR_RATING, {}, RADAR_FREEZE},
    {"DifficultyAir", PANE_NONE, CHART, RADAR_RATING, {}, RADAR_AIR},
    {"DifficultyVoltage", PANE_NONE, CHART, RADAR_RATING, {}, RADAR_VOLTAGE},
    {"MachineHighScore", PANE_SONG, CHART, HIGH_SCORE},
    {"MachineNumPlays", PANE_SONG_MACHINE, CHART, NUM_PLAYS},
    {"MachineRank", PANE_SONG_MACHINE, CHART, RANK},
    {"MachineHighName", PANE_SONG, CHART, HIGH_NAME},
    {"ProfileHighScore", PANE_SONG, CHART, HIGH_SCORE, OF_PLAYER},
    {"ProfileNumPlays", PANE_SONG_PROFILE, CHART, NUM_PLAYS, OF_PLAYER},
    {"ProfileRank", PANE_SONG_PROFILE, CHART, RANK, OF_PLAYER},
    {"CourseMachineHighScore", PANE_COURSE, TRAIL, HIGH_SCORE},
    {"CourseMachineNumPlays", PANE_NONE, TRAIL, NUM_PLAYS},
    {"CourseMachineRank", PANE_NONE, TRAIL, RANK},
    {"CourseMachineHighName", PANE_COURSE, TRAIL, HIGH_NAME},
    {"CourseProfileHighScore", PANE_COURSE, TRAIL, HIGH_SCORE, OF_PLAYER},
    {"CourseProfileNumPlays", PANE_NONE, TRAIL, NUM_PLAYS, OF_PLAYER},
    {"CourseProfileRank", PANE_NONE, TRAIL, RANK, OF_PLAYER},
    {"CourseNumSteps", PANE_COURSE, TRAIL, RADAR_COUNT, {}, RADAR_TAPS},
    {"CourseJumps", PANE_COURSE, TRAIL, RADAR_COUNT, {}, RADAR_JUMPS},
    {"CourseHolds", PANE_COURSE, TRAIL, RADAR_COUNT, {}, RADAR_HOLDS},
    {"CourseMines", PANE_COURSE, TRAIL, RADAR_COUNT, {}, RADAR_MINES},
    {"CourseHands", PANE_COURSE, TRAIL, RADAR_COUNT, {}, RADAR_HANDS},
};

// What a content shows, and the number that the theme's levels are tested with.
struct Reading
{
    CStdStr sText = "?";
    float fValue = 0;
};

// A name has no label beside it, so a name that is not known is left out rather than marked.
Reading Unknown(const Content& content)
{
    return content.statistic == HIGH_NAME ? Reading{""} : Reading{};
}

Reading WholeNumber(float fValue)
{
    return {FormatString("%.0f", fValue), fValue};
}

Reading ReadRadar(const Content& content, PlayerNumber pn)
{
    constexpr int MAX_RATING = 10;
    RadarValues values;
    if (content.subject == CHART)
        values = GAMESTATE->m_pCurSteps[pn]->GetRadarValues();
    else
        GAMESTATE->m_pCurTrail[pn]->GetRadarValues(values);

    const float fValue = values[content.category];
    // The text stays "?", but the levels are tested with the unknown value itself rather than with
    // 0.
    if (fValue == RadarValues::UNKNOWN)
        return {.fValue = fValue};
    // Ratings are stored as fractions: 0.73 becomes 7, and 1.3 is held at 10.
    if (content.statistic == RADAR_RATING)
        return WholeNumber(std::clamp(RoundToInt(fValue * MAX_RATING), 0, MAX_RATING));
    return WholeNumber(fValue);
}

Reading ReadTopScore(const Content& content, PlayerNumber pn, const Profile& profile)
{
    // May be null while a course is read, so it is used only after a test for CHART.
    const Steps* pSteps = GAMESTATE->m_pCurSteps[pn];
    // The machine keeps no records of the edits that players bring.
    if (content.subject == CHART && content.records == OF_MACHINE && pSteps->GetDifficulty() == DIFFICULTY_EDIT)
        return Unknown(content);

    const HighScoreList& list =
        content.subject == CHART ? profile.GetStepsHighScoreList(GAMESTATE->m_pCurSong, pSteps)
                                 : profile.GetCourseHighScoreList(GAMESTATE->m_pCurCourse, GAMESTATE->m_pCurTrail[pn]);
    const HighScore& top = list.GetTopScore();
    const float fPercent = top.fPercentDP * 100;
    // The name carries the percentage as its number, so its levels are tested with the score as
    // well.
    if (content.statistic == HIGH_NAME)
        return {top.IsRankingToFillIn() ? "" : top.sName, fPercent};
    // Not a score of 0%: nobody has played it yet.
    if (list.vHighScores.empty())
        return {THEME->GetMetric("PaneDisplay", "NoRecordText"), 0};
    // A fraction of 0.9312 gives the text 93.12% and the number 93.12.
    return {FormatString("%.2f%%", fPercent), fPercent};
}

// From 1; 0 when it is not listed.
template <typename T>
int GetRank(const std::vector<T*>& vpBest, const T* pItem)
{
    // Compares addresses, not contents. An item 2 places after the beginning has rank 3.
    const auto it = std::ranges::find(vpBest, pItem);
    return it == vpBest.end() ? 0 : static_cast<int>(it - vpBest.begin()) + 1;
}

Reading Read(const Content& content, PlayerNumber pn)
{
    const Song* pSong = GAMESTATE->m_pCurSong;
    const Course* pCourse = GAMESTATE->m_pCurCourse;
    const bool bChart = content.subject == CHART;
    // A chart needs both song and steps, a course both course and trail. ReadTopScore and
    // ReadRadar use these pointers without another test.
    if (bChart ? !pSong || !GAMESTATE->m_pCurSteps[pn] : !pCourse || !GAMESTATE->m_pCurTrail[pn])
        return Unknown(content);

    const ProfileSlot slot = content.records == OF_PLAYER ? PlayerToProfileSlot(pn) : PROFILE_SLOT_MACHINE;
    const Profile* pProfile = PROFILEMAN->GetProfile(slot);
    if (!pProfile)
        return {"N/A"};

    switch (content.statistic)
    {
    case HIGH_SCORE:
    case HIGH_NAME: return ReadTopScore(content, pn, *pProfile);
    case NUM_PLAYS:
        return WholeNumber(bChart ? pProfile->GetStepsNumTimesPlayed(pSong, GAMESTATE->m_pCurSteps[pn])
                                  : pProfile->GetCourseNumTimesPlayed(pCourse));
    case RANK:
        // The rank is that of the song or course as a whole, whichever chart or trail is chosen.
        return WholeNumber(bChart ? GetRank(SONGMAN->GetBestSongs(slot), pSong)
                                  : GetRank(SONGMAN->GetBestCourses(slot), pCourse));
    // Both radar statistics end up here; they don't use the profile.
    default: return ReadRadar(content, pn);
    }
}
} // namespace

void PaneDisplay::Load(PlayerNumber pn)
{
    // Needed by LoadCover, which puts the number plus one into the element's name.
    m_PlayerNumber = pn;
    LoadCover(m_sprUnder, "PaneDisplay under p%i", "Under");

    for (int i = 0; i < NUM_CONTENTS; ++i)
    {
        // The text and label of such a row stay unloaded, so RunOnContent and SetContent must not
        // be called for it.
        if (CONTENTS[i].pane == PANE_NONE)
            continue;
        const CStdStr sName = CONTENTS[i].szName;
        m_textContents[i].LoadFromFont(THEME->GetPathF("PaneDisplay text"));
        ActorUtil::SetXYAndOnCommand(m_textContents[i], m_sName, sName + "Text");
        m_ContentsFrame.AddChild(&m_textContents[i]);

        m_Labels[i].Load(THEME->GetPathG(FormatString("PaneDisplay %s label", sName.c_str())));
        ActorUtil::SetXYAndOnCommand(*m_Labels[i], m_sName, sName + "Label");
        m_ContentsFrame.AddChild(m_Labels[i].Get());

        RunOnContent(i, "LoseFocus");
    }
    // Ends what the commands above have started. It has to come before SetFocus, or it would cut
    // GainFocus short as well.
    m_ContentsFrame.FinishTweening();
    m_ContentsFrame.SetXY(THEME->GetMetricF(m_sName, FormatString("ShiftP%iX", pn + 1)),
                          THEME->GetMetricF(m_sName, FormatString("ShiftP%iY", pn + 1)));
    AddChild(&m_ContentsFrame);

    LoadCover(m_sprOver, "PaneDisplay over p%i", "Over");

    // GetNext depends on the mode, because PaneIsValid compares panes with it.
    m_CurMode = GetMode();
    SetFocus(GetNext(m_PreferredPane[m_CurMode], 0));
}

void PaneDisplay::LoadCover(AutoActor& cover, const char* szElement, const char* szName)
{
    cover.Load(THEME->GetPathG(FormatString(szElement, m_PlayerNumber + 1)));
    cover->SetName(szName);
    ActorUtil::OnCommand(*cover, m_sName);
    AddChild(cover.Get());
}

void PaneDisplay::RunOnContent(int iContent, const CStdStr& sCommandName)
{
    ActorUtil::RunCommand(m_textContents[iContent], m_sName, sCommandName);
    ActorUtil::RunCommand(*m_Labels[iContent], m_sName, sCommandName);
}

void PaneDisplay::SetFromGameState()
{
    m_CurMode = GetMode();
    // SetFocus calls this method again. By then the pane belongs to the mode, so the second call
    // goes on to the loop below and the recursion ends.
    if (PANE_MODES[m_CurPane] != m_CurMode)
        return SetFocus(GetNext(m_PreferredPane[m_CurMode], 0));

    for (int i = 0; i < NUM_CONTENTS; ++i)
    {
        if (CONTENTS[i].pane == m_CurPane)
            SetContent(i);
    }
}

PaneDisplay::Mode PaneDisplay::GetMode() const
{
    const SortOrder so = GAMESTATE->m_SortOrder;
    // Keeps the last mode, so that opening one of these menus doesn't move the focus.
    if (so == SORT_SORT_MENU || so == SORT_MODE_MENU)
        return m_CurMode;
    // Relies on the course orders being neighbours in the enum.
    return so >= SORT_COURSES && so <= SORT_ENDLESS ? MODE_COURSES : MODE_SONGS;
}

bool PaneDisplay::PaneIsValid(Pane pane) const
{
    const bool bNeedsProfile = pane == PANE_SONG_PROFILE || pane == PANE_COURSE_PROFILE;
    return PANE_MODES[pane] == m_CurMode && (!bNeedsProfile || PROFILEMAN->IsUsingProfile(m_PlayerNumber));
}

// Walks through the panes in enum order, round both ends, to the next valid one. Direction 0 keeps
// the given pane if it is valid and otherwise searches upwards: if PANE_SONG_PROFILE is preferred
// but no profile is in use, the result is PANE_SONG_MACHINE. NUM_PANES is added before the modulo
// so that a step of -1 from pane 0 gives 5 and not a negative number.
PaneDisplay::Pane PaneDisplay::GetNext(Pane pane, int iDirection) const
{
    if (iDirection == 0)
        return PaneIsValid(pane) ? pane : GetNext(pane, 1);

    // Every mode has a pane that needs no profile, so this ends.
    do
        pane = static_cast<Pane>((pane + iDirection + NUM_PANES) % NUM_PANES);
    while (!PaneIsValid(pane));
    LOG->Trace("pane %i", pane);
    return pane;
}

void PaneDisplay::SetFocus(Pane pane)
{
    if (pane == m_CurPane)
        return;

    // Before the first focus m_CurPane is PANE_NONE, which also marks the rows without actors; the
    // second test keeps LoseFocus away from those.
    for (int i = 0; i < NUM_CONTENTS; ++i)
    {
        if (CONTENTS[i].pane == pane)
            RunOnContent(i, "GainFocus");
        else if (CONTENTS[i].pane == m_CurPane && m_CurPane != PANE_NONE)
            RunOnContent(i, "LoseFocus");
    }
    // Must change before SetFromGameState, which would otherwise still find a pane of the wrong
    // mode and ask for the focus again without end.
    m_CurPane = pane;
    // Remembered for each mode, so a return from courses to songs brings back the pane used there.
    m_PreferredPane[m_CurMode] = pane;
    SetFromGameState();
}

void PaneDisplay::SetContent(int iContent)
{
    const Reading reading = Read(CONTENTS[iContent], m_PlayerNumber);
    m_textContents[iContent].SetText(reading.sText);
    ApplyLevel(iContent, reading.fValue);
}

// Tests the levels in the order of their numbers and runs the first whose threshold is above the
// value. With thresholds of 10 and 50, a value of 7 picks level 1 and 30 picks level 2, while 50
// runs nothing and leaves the text as it looks. Thresholds therefore have to rise.
void PaneDisplay::ApplyLevel(int iContent, float fValue)
{
    const char* szName = CONTENTS[iContent].szName;
    const int iNumLevels =
        THEME->GetCountOfMetrics(m_sName, FormatString("%sNumLevels", szName), FormatString("%sLevel", szName));
    for (int i = 1; i <= iNumLevels; ++i)
    {
        const CStdStr sMetric = FormatString("%sLevel%i", szName, i);
        const std::vector<CStdStr> asPieces = SplitString(THEME->GetMetric(m_sName, sMetric), ";");
        if (asPieces.size() < 2)
            CoreException::Throw("Metric '%s' malformed", sMetric.c_str());
        // The commands may contain semicolons of their own, so the pieces after the threshold are
        // put together again.
        if (fValue < StringToFloat(asPieces[0]))
            return m_textContents[iContent].RunCommands(JoinStrings(";", asPieces.begin() + 1, asPieces.end()));
    }
}
