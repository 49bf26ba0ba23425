/*
 * Lets the user pick a course and one of its entries and change them through a column of rows,
 * with other menus and screens for the details. The choices live in m_iSelection, one per row, and
 * RefreshRow turns them into text, so most handlers change the course and then ask for a refresh.
 * Edits go straight into the loaded Course objects; m_pUnsaved remembers which of them differ from
 * their files until they are saved or reloaded. START leads to the sub-menus, whose results come
 * back through a second START or through HandleScreenMessage.
 */
#include "screen/editor/EditCoursesMenu.h"

#include "core/StringUtil.h"
#include "course/Course.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "screen/ScreenManager.h"
#include "screen/editor/EditorSession.h"
#include "screen/options/ScreenMiniMenu.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "theme/ThemeManager.h"

namespace
{
// Indexes ROW_LABELS and m_iSelection, so the order must match the labels.
enum Row
{
    ROW_COURSE,
    ROW_COURSE_OPTIONS,
    ROW_ACTION,
    ROW_ENTRY,
    ROW_ENTRY_TYPE,
    ROW_ENTRY_OPTIONS,
    ROW_ENTRY_PLAYER_OPTIONS,
    ROW_ENTRY_SONG_OPTIONS
};
constexpr const char* ROW_LABELS[] = {"Course",
                                      "Course Options",
                                      "Action",
                                      "Entry",
                                      "Entry Type",
                                      "Entry Options",
                                      "Entry Player Options",
                                      "Entry Song Options"};
constexpr float VALUE_ZOOM = 0.6f;

// Must stay in the order of ACTION_NAMES, which is indexed by the chosen value.
enum Action
{
    ACTION_SAVE,
    ACTION_DUPLICATE_ENTRY,
    ACTION_DELETE_ENTRY,
    NUM_ACTIONS
};
constexpr const char* ACTION_NAMES[] = {"Save Current Course", "Duplicate Current Entry/Add Entry",
                                        "Delete Selected Entry"};

// Indexes both the rows below and the answers that come back from the menu.
enum CourseOption
{
    OPTION_REPEAT,
    OPTION_RANDOMIZE,
    OPTION_LIVES
};
// In the last row the position equals the number of lives, with 0 standing for the life bar.
constexpr MenuRowDef COURSE_OPTION_ROWS[] = {
    {"Repeat", true, 0, {"NO", "YES"}},
    {"Randomize", true, 0, {"NO", "YES"}},
    {"Lives", true, 0, {"Use Bar Life", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
};
constexpr int USE_BAR_LIFE = -1;

constexpr ScreenMessage MSG_BackFromCourseOptions = 101;
constexpr ScreenMessage MSG_BackFromEntryOptions = 103;

CStdStr DescribeOptions(const Course& course)
{
    return FormatString("(START)  %s, %s, ", course.m_bRepeat ? "repeat" : "no repeat",
                        course.m_bShuffle ? "randomize" : "no randomize") +
           (course.m_iLives == USE_BAR_LIFE ? CStdStr("use bar life") : FormatString("%d lives", course.m_iLives));
}

CStdStr DescribeEntry(const CourseEntry& entry)
{
    // The index counts from 0 and the rank from 1, so index 0 reads as rank 1.
    if (entry.IsBestOrWorst())
        return FormatString("rank %d", entry.iPlayersIndex + 1);

    std::vector<CStdStr> asParts;
    if (entry.type == COURSE_ENTRY_FIXED)
        asParts.push_back(entry.pSong ? entry.pSong->GetTranslitFullTitle() : CStdStr("(missing song)"));
    if (entry.type == COURSE_ENTRY_RANDOM_WITHIN_GROUP)
        asParts.push_back(entry.sGroupName.empty() ? CStdStr("(no group)") : entry.sGroupName);
    if (entry.difficulty != DIFFICULTY_INVALID)
        asParts.push_back(DifficultyToString(entry.difficulty));
    // A meter of 0 or less means no limit and is left out. A random entry of any difficulty with
    // meters 3 and 6 reads "low meter 3, high meter 6".
    if (entry.iLowMeter > 0)
        asParts.push_back(FormatString("low meter %d", entry.iLowMeter));
    if (entry.iHighMeter > 0)
        asParts.push_back(FormatString("high meter %d", entry.iHighMeter));
    return JoinStrings(", ", asParts);
}

// The share of an entry's modifiers that the player options or the song options understand.
template <typename Options>
CStdStr DescribeModifiers(const CourseEntry& entry)
{
    Options options;
    // The text is parsed and written out again, so each kind of options shows just the words it
    // has taken in.
    options.FromString(entry.sModifiers);
    const CStdStr sText = options.GetString();
    return sText.empty() ? CStdStr("(none)") : sText;
}

// The entry editor chooses the song and chart; the modifiers, attacks and showing of the song are the entry's own.
CourseEntry KeepModifiers(const CourseEntry& old, CourseEntry edited)
{
    edited.sModifiers = old.sModifiers;
    edited.attacks = old.attacks;
    edited.bNoDifficult = old.bNoDifficult;
    // Random songs are kept secret unless the course says otherwise, and fixed ones shown.
    const bool bShowingOverridden = old.bMystery != old.IsRandom();
    edited.bMystery = edited.IsRandom() != bShowingOverridden;
    return edited;
}

CStdStr GetChosenModifiers()
{
    std::vector<CStdStr> asParts{GAMESTATE->m_PlayerOptions[PLAYER_1].GetString(),
                                 GAMESTATE->m_SongOptions.GetString()};
    // An empty part would leave a stray comma in the stored modifiers.
    std::erase(asParts, CStdStr());
    return JoinStrings(",", asParts);
}
} // namespace

EditCoursesMenu::EditCoursesMenu() : RowMenu("EditCoursesMenu", ROW_LABELS, VALUE_ZOOM)
{
    // The options screens then come back here.
    GAMESTATE->m_bInEditor = true;
    AddElement(m_CourseBanner, "CourseBanner");
    m_soundSave.Load(THEME->GetPathS("EditCoursesMenu save"));
    // The list must be filled before the first refresh, which reads the selected course from it.
    SONGMAN->GetAllCourses(m_pCourses, false);
    ChangeToRow(ROW_COURSE);
    OnRowValueChanged(ROW_COURSE);
}

void EditCoursesMenu::Update(float fDeltaTime)
{
    // While the song menu is open it takes the place of the rows, in updating here and in drawing
    // below.
    if (m_bInSongMenu)
        m_SongMenu.Update(fDeltaTime);
    else
        RowMenu::Update(fDeltaTime);
}

void EditCoursesMenu::DrawPrimitives()
{
    if (m_bInSongMenu)
        m_SongMenu.Draw();
    else
        RowMenu::DrawPrimitives();
}

Course* EditCoursesMenu::GetSelectedCourse() const
{
    // Null when there are no courses, which RefreshRow tests before it touches the other rows.
    return GetChosen(ROW_COURSE, m_pCourses);
}

CourseEntry& EditCoursesMenu::GetSelectedEntry() const
{
    // Needs a course with at least one entry and a selection inside the list. ShowCourse and
    // DeleteEntry see to both, so callers have only to rule out an empty course list.
    return GetSelectedCourse()->m_entries[m_iSelection[ROW_ENTRY]];
}

int EditCoursesMenu::GetNumChoices(int iRow) const
{
    if (m_pCourses.empty())
        return 0;
    switch (iRow)
    {
    case ROW_COURSE: return static_cast<int>(m_pCourses.size());
    case ROW_ACTION: return NUM_ACTIONS;
    // Counted afresh on each call, so it is right as soon as an entry has been added or erased.
    case ROW_ENTRY: return static_cast<int>(GetSelectedCourse()->m_entries.size());
    case ROW_ENTRY_TYPE: return NUM_COURSE_ENTRY_TYPES;
    // These rows have nothing to step through; they just open something on START.
    default: return 1;
    }
}

CStdStr EditCoursesMenu::RefreshRow(int iRow)
{
    Course* pCourse = GetSelectedCourse();
    if (!pCourse)
        return "(none)";

    const CStdStr sStart = "(START) ";
    switch (iRow)
    {
    // Refreshing this row does more than give a text: it loads the banner and goes back to the
    // first entry.
    case ROW_COURSE: ShowCourse(*pCourse); return pCourse->GetDisplayFullTitle();
    case ROW_COURSE_OPTIONS: return DescribeOptions(*pCourse);
    case ROW_ACTION: return sStart + ACTION_NAMES[m_iSelection[ROW_ACTION]];
    case ROW_ENTRY:
        // Brings the type row in line with the entry, so that a change of type steps on from the
        // entry's present one.
        m_iSelection[ROW_ENTRY_TYPE] = GetSelectedEntry().type;
        return FormatString("%d of %d", m_iSelection[ROW_ENTRY] + 1, GetNumChoices(ROW_ENTRY));
    case ROW_ENTRY_TYPE: return CourseEntryTypeToString(GetSelectedEntry().type);
    case ROW_ENTRY_OPTIONS: return sStart + DescribeEntry(GetSelectedEntry());
    case ROW_ENTRY_PLAYER_OPTIONS: return sStart + DescribeModifiers<PlayerOptions>(GetSelectedEntry());
    default: return sStart + DescribeModifiers<SongOptions>(GetSelectedEntry());
    }
}

void EditCoursesMenu::ShowCourse(Course& course)
{
    m_CourseBanner.LoadFromCourse(&course);
    ClipToMetrics(m_CourseBanner, "CourseBanner");
    m_iSelection[ROW_ENTRY] = 0;
    if (!course.m_entries.empty())
        return;

    const std::vector<Song*>& vpSongs = SONGMAN->GetAllSongs();
    // A course without entries gets one with the first song, or with none if there are no songs,
    // so that the entry rows have something to show. That already makes the course differ from its
    // file, hence the mark as unsaved.
    course.m_entries.emplace_back().pSong = vpSongs.empty() ? nullptr : vpSongs.front();
    course.InvalidateTrails();
    m_pUnsaved.insert(&course);
}

void EditCoursesMenu::OnValueChosen(int iRow)
{
    if (iRow != ROW_ENTRY_TYPE)
        return;
    // This is the one row whose value is itself an edit; the others only select what is shown or
    // done. The choices follow the values of CourseEntryType, so the number can be cast.
    GetSelectedEntry().type = static_cast<CourseEntryType>(m_iSelection[ROW_ENTRY_TYPE]);
    GetSelectedCourse()->InvalidateTrails();
    m_pUnsaved.insert(GetSelectedCourse());
}

void EditCoursesMenu::OnCourseEdited(int iFirstRow)
{
    // The trails were worked out from the old entries and have to be made anew.
    GetSelectedCourse()->InvalidateTrails();
    m_pUnsaved.insert(GetSelectedCourse());
    // Callers pass the first row that their change affects. ROW_COURSE would send the user back to
    // the first entry, so edits start further down.
    OnRowValueChanged(iFirstRow);
}

void EditCoursesMenu::DropUnsavedChanges()
{
    // The set is emptied before the refresh below, because ShowCourse can mark a course as unsaved
    // again when its file has no entries. The refresh also returns to entry 1, as the reloaded
    // course may have fewer entries than the selection counted on.
    for (Course* pCourse : std::exchange(m_pUnsaved, {}))
        EditorSession::ReloadCourse(*pCourse);
    OnRowValueChanged(ROW_COURSE);
}

void EditCoursesMenu::Start()
{
    if (m_pCourses.empty())
        return SCREENMAN->PlayInvalidSound();
    // This START confirms the song menu. It has to be handled before the switch, since the
    // selected row is still ROW_ENTRY_OPTIONS and would open the menu again.
    if (std::exchange(m_bInSongMenu, false))
    {
        GetSelectedEntry() = KeepModifiers(GetSelectedEntry(), m_SongMenu.MakeCourseEntry());
        return OnCourseEdited(ROW_ENTRY);
    }

    switch (m_SelectedRow)
    {
    case ROW_COURSE_OPTIONS: return OpenCourseOptions();
    case ROW_ACTION:
        if (m_iSelection[ROW_ACTION] == ACTION_SAVE)
            return SaveCourse();
        return m_iSelection[ROW_ACTION] == ACTION_DUPLICATE_ENTRY ? DuplicateEntry() : DeleteEntry();
    case ROW_ENTRY_OPTIONS:
        m_SongMenu.LoadFromCourseEntry(GetSelectedEntry());
        m_bInSongMenu = true;
        return;
    case ROW_ENTRY_PLAYER_OPTIONS: return OpenEntryOptions("ScreenPlayerOptions");
    case ROW_ENTRY_SONG_OPTIONS: return OpenEntryOptions("ScreenSongOptions");
    default: return SCREENMAN->PlayInvalidSound();
    }
}

void EditCoursesMenu::OpenCourseOptions()
{
    const Course& course = *GetSelectedCourse();
    // Kept as a member until the answer arrives, because HandleScreenMessage reads the number of
    // lives from the text of its choices.
    Menu& menu = m_CourseOptions.emplace("Course Options", COURSE_OPTION_ROWS);
    menu.rows[OPTION_REPEAT].defaultChoice = course.m_bRepeat;
    menu.rows[OPTION_RANDOMIZE].defaultChoice = course.m_bShuffle;

    // More lives than the usual choices are offered too, or a look at this menu would take some away.
    MenuRow& lives = menu.rows[OPTION_LIVES];
    const CStdStr sLives = FormatString("%d", course.m_iLives);
    // There are 11 choices, for positions 0 to 10. A course with 25 lives adds "25" at position
    // 11, while one with 10 finds its own. The signed size matters: -1, for the life bar, would
    // compare as a huge number against an unsigned one.
    if (course.m_iLives >= std::ssize(lives.choices))
        lives.choices.push_back(sLives);
    // For the life bar the text is "-1", which is not among the choices, so the default stays at
    // the first one.
    lives.SetDefaultChoiceIfPresent(sLives);
    SCREENMAN->MiniMenu(menu, MSG_BackFromCourseOptions);
}

// Both kinds are loaded, because both are written back whichever screen was shown.
void EditCoursesMenu::OpenEntryOptions(const CStdStr& sScreen)
{
    SCREENMAN->PlayStartSound();
    // Without a style for one player, the options screen would wait for a second cursor to reach its exit.
    GAMESTATE->m_pCurStyle = GameManager::GetStylesForGame(GAMESTATE->GetCurrentGame(), true).front();
    // Both are cleared before the entry's modifiers are applied. Otherwise settings left from an
    // earlier entry would be written into this one on return.
    GAMESTATE->m_PlayerOptions[PLAYER_1].Init();
    GAMESTATE->m_SongOptions.Init();
    GAMESTATE->ApplyModifiers(PLAYER_1, GetSelectedEntry().sModifiers);
    SCREENMAN->PushScreen(sScreen, MSG_BackFromEntryOptions);
}

void EditCoursesMenu::HandleScreenMessage(ScreenMessage message)
{
    if (message == MSG_BackFromCourseOptions && m_CourseOptions)
    {
        const ScreenMiniMenu::Answers& answers = ScreenMiniMenu::s_iLastAnswers;
        const int iLives = answers[OPTION_LIVES];
        Course& course = *GetSelectedCourse();
        course.m_bRepeat = answers[OPTION_REPEAT] != 0;
        course.m_bShuffle = answers[OPTION_RANDOMIZE] != 0;
        // The answer is a position, not a number of lives. 0 means the life bar; for the others
        // the text is read, so position 11 in the example of 25 lives gives 25.
        course.m_iLives = iLives == 0 ? USE_BAR_LIFE : StringToInt(m_CourseOptions->rows[OPTION_LIVES].choices[iLives]);
        OnCourseEdited(ROW_COURSE_OPTIONS);
    }
    else if (message == MSG_BackFromEntryOptions)
    {
        GetSelectedEntry().sModifiers = GetChosenModifiers();
        // Starts at the player options because the new text can change both modifier rows.
        OnCourseEdited(ROW_ENTRY_PLAYER_OPTIONS);
    }
}

void EditCoursesMenu::SaveCourse()
{
    // After a failed save the course stays in m_pUnsaved, so its changes still count as unsaved.
    if (!GetSelectedCourse()->Save())
        return EditorSession::ReportFailedSave();
    m_pUnsaved.erase(GetSelectedCourse());
    m_soundSave.PlayRandom();
    SCREENMAN->SystemMessage("Course saved.");
}

void EditCoursesMenu::DuplicateEntry()
{
    SCREENMAN->PlayStartSound();
    std::vector<CourseEntry>& entries = GetSelectedCourse()->m_entries;
    // The copy goes in front of the original and the selection stays put, so it now points to the
    // copy. With entry 2 of 3 selected, the copy is entry 2 of 4 and the original entry 3.
    // Inserting an element of the same vector is allowed, as insert copes with that.
    entries.insert(entries.begin() + m_iSelection[ROW_ENTRY], GetSelectedEntry());
    OnCourseEdited(ROW_ENTRY);
}

void EditCoursesMenu::DeleteEntry()
{
    std::vector<CourseEntry>& entries = GetSelectedCourse()->m_entries;
    // The other rows read the selected entry without a test, so one must remain.
    if (entries.size() == 1)
    {
        SCREENMAN->PlayInvalidSound();
        return SCREENMAN->SystemMessage("Cannot delete the last entry from a course");
    }

    SCREENMAN->PlayStartSound();
    entries.erase(entries.begin() + m_iSelection[ROW_ENTRY]);
    // Deleting the last entry in the list moves the selection up: with 3 entries and index 2
    // selected, 2 remain and the index becomes 1. This has to come before the refresh, which reads
    // the entry at that index.
    m_iSelection[ROW_ENTRY] = std::min(m_iSelection[ROW_ENTRY], GetNumChoices(ROW_ENTRY) - 1);
    OnCourseEdited(ROW_ENTRY);
}
