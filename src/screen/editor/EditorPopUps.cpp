/*
 * Builds the pop-up menus of the chart editor and turns some of their answers back into values or
 * note edits. Constant tables supply the rows and choices; the Make functions copy them into a
 * Menu and add what depends on the song, chart or selection, such as defaults, file names and
 * disabled rows. An answer comes back as row and choice numbers, which index the same tables
 * again, so the order of a table matters both when showing a menu and when reading it. Songs and
 * charts are only read here; ApplyToArea changes the note data it is given.
 */
#include "screen/editor/EditorPopUps.h"

#include "core/Assert.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "file/CoreFileManager.h"
#include "screen/editor/ChartEditing.h"
#include "screen/options/ScreenMiniMenu.h"
#include "song/Song.h"
#include "song/Steps.h"

#include <algorithm>

namespace
{
using namespace NoteDataUtil;

// Text for display only. Changing a line here does not change what a key does.
constexpr const char* SHORTCUTS[] = {
    "PgUp/PgDn: jump measure",
    "Home/End: jump to first/last beat",
    "Ctrl + Up/Down: Change zoom",
    "Shift + Up/Down: Drag area marker",
    "P: Play selection",
    "Ctrl + P: Play whole song",
    "Shift + P: Play current beat to end",
    "Ctrl + R: Record",
    "F4: Toggle assist tick",
    "F5/F6: Previous/next chart of the same type",
    "F7/F8: Decrease/increase BPM at this beat",
    "F9/F10: Decrease/increase stop at this beat",
    "F11/F12: Decrease/increase music offset",
    "[ and ]: Decrease/increase sample music start",
    "{ and }: Decrease/increase sample music length",
    "M: Play sample music",
    "B: Add/Edit Background Change",
    "Insert: Insert beat and shift down",
    "Ctrl + Insert: Shift BPM changes and stops down one beat",
    "Delete: Delete beat and shift up",
    "Ctrl + Delete: Shift BPM changes and stops up one beat",
    "Shift + number: Lay mine",
    "Alt + number: Add to/remove from right half",
};

constexpr MenuRowDef MAIN_ROWS[] = {
    {"Edit Steps Statistics"},
    {"Play Whole Song"},
    {"Play Current Beat To End"},
    {"Save"},
    {"Reload from disk"},
    {"Player Options"},
    {"Song Options"},
    {"Edit Song Info"},
    {"Add/Edit BG Change"},
    {"Play preview music"},
    {"Preferences"},
    {"Exit (discards changes since last save)"},
};

// The order must follow AreaMenuChoice, whose values index these rows. The Quantize choices must
// also follow NoteType, because ApplyToArea casts the choice number straight to it: "12TH" is
// choice 2 and becomes NoteType 2. Turn, Transform, Alter and Tempo get their choices in
// MakeAreaMenu.
constexpr MenuRowDef AREA_ROWS[] = {
    {"Cut"},
    {"Copy"},
    {"Paste at current beat"},
    {"Paste at begin marker"},
    {"Clear"},
    {"Quantize", true, 0, {"4TH", "8TH", "12TH", "16TH", "24TH", "32ND", "48TH", "64TH"}},
    {"Turn"},
    {"Transform"},
    {"Alter"},
    {"Tempo"},
    {"Play selection"},
    {"Record in selection"},
    {"Insert beat and shift down"},
    {"Delete beat and shift up"},
    {"Shift pauses and BPM changes down"},
    {"Shift pauses and BPM changes up"},
    {"Convert beats to pause"},
    {"Convert pause to beats"},
};

// The two paste rows are not listed, since they depend on whether there is something to paste;
// MakeAreaMenu sets them separately.
constexpr AreaMenuChoice ROWS_THAT_NEED_A_SELECTION[] = {AREA_CUT,  AREA_COPY,      AREA_CLEAR,         AREA_QUANTIZE,
                                                         AREA_TURN, AREA_TRANSFORM, AREA_ALTER,         AREA_TEMPO,
                                                         AREA_PLAY, AREA_RECORD,    AREA_BEATS_TO_PAUSE};

// Keeps the text of a choice next to what it stands for, so entries can be added or reordered
// without the two drifting apart.
template <typename T>
struct Choice
{
    const char* szName;
    T value;
};

constexpr Choice<TurnType> TURNS[] = {
    {"Left", TurnType::Left},
    {"Right", TurnType::Right},
    {"Mirror", TurnType::Mirror},
    {"Shuffle", TurnType::Shuffle},
    {"Super Shuffle", TurnType::SuperShuffle},
};

// Gives a transform that has no use for the chart type the same signature as Stomp, which takes
// one. The transform is a template argument, so each use is a plain function whose address fits in
// the table.
template <void (*transform)(NoteData&, float, float)>
void ForAnyType(NoteData& notes, StepsType, float fBegin, float fEnd)
{
    transform(notes, fBegin, fEnd);
}

constexpr Choice<void (*)(NoteData&, StepsType, float, float)> TRANSFORMS[] = {
    {"NoHolds", ForAnyType<RemoveHoldNotes>},
    {"NoMines", ForAnyType<RemoveMines>},
    {"Little", ForAnyType<Little>},
    {"Wide", ForAnyType<Wide>},
    {"Big", ForAnyType<Big>},
    {"Quick", ForAnyType<Quick>},
    {"BMRize", ForAnyType<BMRize>},
    {"Skippy", ForAnyType<Skippy>},
    {"Mines", ForAnyType<AddMines>},
    {"Echo", ForAnyType<Echo>},
    {"Stomp", Stomp},
    {"Planted", ForAnyType<Planted>},
    {"Floored", ForAnyType<Floored>},
    {"Twister", ForAnyType<Twister>},
    {"NoJumps", ForAnyType<NoJumps>},
    {"NoHands", ForAnyType<NoHands>},
    {"NoQuads", ForAnyType<NoQuads>},
};

// These functions take no beat range and would alter the whole chart if called directly;
// ApplyToArea runs them through ChartEditing::EditArea.
constexpr Choice<void (*)(NoteData&)> ALTERATIONS[] = {
    {"Backwards", Backwards},
    {"Swap Sides", SwapSides},
    {"Copy Left To Right", MirrorLeftToRight},
    {"Copy Right To Left", MirrorRightToLeft},
    {"Clear Left", ClearLeft},
    {"Clear Right", ClearRight},
    {"Collapse To One", CollapseToOne},
    {"Collapse Left", CollapseLeft},
    {"Shift Left", ShiftLeft},
    {"Shift Right", ShiftRight},
};

// Each factor is the new length divided by the old. "Compress 3->2" makes 3 beats into 2, hence
// 2/3, and "Expand 2->3" with 1.5 is its inverse.
constexpr Choice<float> TEMPO_FACTORS[] = {
    {"Compress 2x", 0.5f},    {"Compress 3->2", 2.f / 3}, {"Compress 4->3", 0.75f},
    {"Expand 3->4", 4.f / 3}, {"Expand 2->3", 1.5f},      {"Expand 2x", 2},
};

// MakeStatistics uses the difficulty's value as the default choice, so these names must stay in
// the order of the Difficulty enum.
constexpr MenuRowDef STATISTICS_ROWS[] = {
    {"Difficulty", true, 0, {"BEGINNER", "EASY", "MEDIUM", "HARD", "CHALLENGE", "EDIT"}},
    {"Meter", true, 0, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}},
};

constexpr Choice<float (*)(const NoteData&, float)> RADAR_FIGURES[] = {
    {"Stream", GetStreamRadarValue}, {"Voltage", GetVoltageRadarValue}, {"Air", GetAirRadarValue},
    {"Freeze", GetFreezeRadarValue}, {"Chaos", GetChaosRadarValue},
};

// Row i of the song info menu is entry i here. The member pointer serves for reading the text and,
// with a Song that is not const, for writing it.
constexpr EditorPopUps::SongInfoField SONG_INFO_FIELDS[] = {
    {"Main title", &Song::m_sMainTitle},
    {"Sub title", &Song::m_sSubTitle},
    {"Artist", &Song::m_sArtist},
    {"Credit", &Song::m_sCredit},
    {"Main title transliteration", &Song::m_sMainTitleTranslit},
    {"Sub title transliteration", &Song::m_sSubTitleTranslit},
    {"Artist transliteration", &Song::m_sArtistTranslit},
};

// The values index BACKGROUND_ROWS, so both must be in the same order. The settings must also stay
// ahead of BG_RANDOM, because ReadBackgroundChange recognises them by that comparison.
enum BackgroundRow
{
    BG_RATE,
    BG_FADE_LAST,
    BG_REWIND,
    BG_LOOP,
    BG_RANDOM,
    BG_SONG_ANIMATION,
    BG_SONG_MOVIE,
    BG_SONG_STILL,
    BG_GLOBAL_MOVIE,
    BG_GLOBAL_ANIMATION,
    BG_GLOBAL_VISUALIZATION,
    BG_REMOVE
};

// The rate's default of 10 is the index of "100%", not a percentage. It matters when the rate of a
// change is not among the listed ones.
constexpr MenuRowDef BACKGROUND_ROWS[] = {
    {"Rate (applies to new adds)",
     true,
     10,
     {"0%", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%", "100%", "120%", "140%", "160%", "180%",
      "200%"}},
    {"Fade Last (applies to new adds)", true, 0, {"NO", "YES"}},
    {"Rewind Movie (applies to new adds)", true, 0, {"NO", "YES"}},
    {"Loop (applies to new adds)", true, 1, {"NO", "YES"}},
    {"Add Change to random"},
    {"Add Change to song BGAnimation"},
    {"Add Change to song Movie"},
    {"Add Change to song Still"},
    {"Add Change to global Random Movie"},
    {"Add Change to global BGAnimation"},
    {"Add Change to global Visualization"},
    {"Remove Change"},
};
// Goes into m_sBGName in place of a file name.
constexpr const char* RANDOM_BACKGROUND = "-random-";

constexpr MenuRowDef PREFERENCE_ROWS[] = {{"Show BGChanges during Play/Record", true, 0, {"NO", "YES"}}};

// The default of 3 is an index as well and selects "20".
constexpr MenuRowDef ATTACK_ROWS[] = {
    {"Duration seconds", true, 3, {"5", "10", "15", "20", "25", "30", "35", "40", "45"}},
    {"Set modifiers", true, 0, {"PRESS START"}},
};

constexpr MenuRowDef COURSE_ROWS[] = {{"Play mods from course", true, 0, {"OFF"}}};

// Appends to the choices the row already has. The row must start out empty for a choice number to
// equal the index in the table.
void OfferChoices(MenuRow& row, const auto& choices)
{
    for (const auto& choice : choices)
        row.choices.push_back(choice.szName);
}

// Adds a row whose single choice is the value itself. It is disabled unless the caller asks
// otherwise, which suits figures that can only be read.
void AddValueRow(Menu& menu, const char* szName, const CStdStr& sValue, bool bEnabled = false)
{
    menu.rows.emplace_back(MenuRowDef{szName, bEnabled}).choices = {sValue};
}

std::vector<CStdStr> ListFolders(const CStdStr& sDir)
{
    std::vector<CStdStr> asNames;
    ListDirectory(sDir + "*", asNames, true, false);
    return asNames;
}

// The result is ordered by mask, not by name across all kinds: with "*.png" before "*.jpg", every
// PNG file precedes the first JPG file.
std::vector<CStdStr> ListByKind(const CStdStr& sDir, std::initializer_list<const char*> masks)
{
    std::vector<CStdStr> asNames;
    for (const char* szMask : masks)
    {
        std::vector<CStdStr> asOfKind;
        ListDirectory(sDir + szMask, asOfKind, false, false);
        asNames.insert(asNames.end(), asOfKind.begin(), asOfKind.end());
    }
    return asNames;
}

std::vector<CStdStr> ListMovies(const CStdStr& sDir)
{
    return ListByKind(sDir, {"*.avi", "*.mpg", "*.mpeg"});
}
} // namespace

// The screen leaves its answer in static members that all mini menus share, so they are copied
// here, before another menu can replace them. The menu passed in must be the one that was
// answered, because the choice numbers have a meaning only together with its rows.
MenuAnswer::MenuAnswer(const Menu& shown)
    : menu(shown), iRow(ScreenMiniMenu::s_iLastRowCode),
      aiChoices(ScreenMiniMenu::s_iLastAnswers.begin(), ScreenMiniMenu::s_iLastAnswers.end())
{
}

Menu EditorPopUps::MakeShortcuts()
{
    Menu menu("Keyboard Shortcuts", {});
    for (const char* szShortcut : SHORTCUTS)
        menu.rows.emplace_back(MenuRowDef{szShortcut, false});
    return menu;
}

Menu EditorPopUps::MakeMainMenu()
{
    return Menu("Main Menu", MAIN_ROWS);
}

Menu EditorPopUps::MakeAreaMenu(const Selection& area, bool bCanPaste)
{
    Menu menu("Area Menu", AREA_ROWS);
    OfferChoices(menu.rows[AREA_TURN], TURNS);
    OfferChoices(menu.rows[AREA_TRANSFORM], TRANSFORMS);
    OfferChoices(menu.rows[AREA_ALTER], ALTERATIONS);
    OfferChoices(menu.rows[AREA_TEMPO], TEMPO_FACTORS);

    // Set both ways and not just switched off, so the state comes from the selection alone,
    // whatever the table says.
    for (const AreaMenuChoice row : ROWS_THAT_NEED_A_SELECTION)
        menu.rows[row].enabled = area.IsSet();
    menu.rows[AREA_PASTE_AT_BEAT].enabled = bCanPaste;
    // Pasting at the marker needs only the beginning of an area, so a selection without an end is
    // enough.
    menu.rows[AREA_PASTE_AT_MARKER].enabled = bCanPaste && area.HasBegin();
    return menu;
}

Menu EditorPopUps::MakeStatistics(const Song& song, const Steps& steps, const NoteData& notes)
{
    Menu menu("Statistics", STATISTICS_ROWS);
    menu.rows[STATISTICS_DIFFICULTY].defaultChoice = steps.GetDifficulty();

    // A meter beyond the usual ones is offered too, or a look at this menu would lower it.
    MenuRow& meter = menu.rows[STATISTICS_METER];
    // With meter 17 the fifteen listed choices gain a sixteenth, "17", which becomes the default.
    // With meter 9 nothing is added and index 8 is the default.
    const CStdStr sMeter = FormatString("%d", steps.GetMeter());
    if (steps.GetMeter() > std::ssize(meter.choices))
        meter.choices.push_back(sMeter);
    meter.SetDefaultChoiceIfPresent(sMeter);

    // Adding rows can move the storage of menu.rows, so the reference meter must not be used from
    // here on.
    AddValueRow(menu, "Description", steps.GetDescription(), true);
    AddValueRow(menu, "Predicted Meter", FormatString("%f", steps.PredictMeter()));
    AddValueRow(menu, "Tap Steps", FormatString("%d", notes.GetNumTapNotes()));
    AddValueRow(menu, "Hold Steps", FormatString("%d", notes.GetNumHoldNotes()));
    for (const auto& [szName, measure] : RADAR_FIGURES)
        AddValueRow(menu, szName, FormatString("%f", measure(notes, song.m_fMusicLengthSeconds)));
    return menu;
}

Menu EditorPopUps::MakeSongInfo(const Song& song)
{
    Menu menu("Edit Song Info", {});
    for (const SongInfoField& field : SONG_INFO_FIELDS)
        AddValueRow(menu, field.szName, song.*field.pText, true);
    return menu;
}

// The row number must come from a menu made by MakeSongInfo, whose rows follow the same table.
const EditorPopUps::SongInfoField& EditorPopUps::GetSongInfoField(int iRow)
{
    ASSERT(iRow >= 0 && iRow < std::ssize(SONG_INFO_FIELDS));
    return SONG_INFO_FIELDS[iRow];
}

// The span refers to a constant table that exists for the whole run, so callers may keep it.
std::span<const EditorPopUps::SongInfoField> EditorPopUps::GetSongInfoFields()
{
    return SONG_INFO_FIELDS;
}

// Shows the change at this beat if there is one, and otherwise the defaults of a new
// BackgroundChange.
Menu EditorPopUps::MakeBackgroundChange(const Song& song, float fBeat)
{
    const BackgroundChange* pExisting = ChartEditing::FindBackgroundChange(song, fBeat);
    const BackgroundChange change = pExisting ? *pExisting : BackgroundChange();

    Menu menu("Background Change", BACKGROUND_ROWS);
    // The text must match a listed choice exactly: 0.5 becomes "50%". Rounding to whole percent
    // keeps a small floating-point error from spoiling the match.
    menu.rows[BG_RATE].SetDefaultChoiceIfPresent(FormatString("%.0f%%", change.m_fRate * 100));
    // The bool doubles as the choice number: false is 0, "NO", and true is 1, "YES". The next two
    // rows work the same way.
    menu.rows[BG_FADE_LAST].defaultChoice = change.m_bFadeLast;
    menu.rows[BG_REWIND].defaultChoice = change.m_bRewindMovie;
    menu.rows[BG_LOOP].defaultChoice = change.m_bLoop;
    menu.rows[BG_REMOVE].enabled = pExisting != nullptr;

    const auto offerFiles = [&](BackgroundRow row, std::vector<CStdStr> asNames)
    {
        // This must be read before the move below, after which the contents of asNames can't be
        // relied on.
        menu.rows[row].enabled = !asNames.empty();
        menu.rows[row].choices = std::move(asNames);
        // Each file row is tried with the current background's name, so the row that lists it
        // opens on that file.
        menu.rows[row].SetDefaultChoiceIfPresent(change.m_sBGName);
    };
    offerFiles(BG_SONG_ANIMATION, ListFolders(song.GetSongDir()));
    offerFiles(BG_SONG_MOVIE, ListMovies(song.GetSongDir()));
    offerFiles(BG_SONG_STILL, ListByKind(song.GetSongDir(), {"*.png", "*.jpg", "*.gif", "*.bmp"}));
    offerFiles(BG_GLOBAL_MOVIE, ListMovies("RandomMovies/"));
    offerFiles(BG_GLOBAL_ANIMATION, ListFolders("BGAnimations/"));
    offerFiles(BG_GLOBAL_VISUALIZATION, ListMovies("Visualizations/"));
    return menu;
}

// Builds the change that the answer describes without touching the song. For BG_REMOVE the result
// has no background name set, so the caller has to look at the row to tell a removal from a
// change.
BackgroundChange EditorPopUps::ReadBackgroundChange(const MenuAnswer& answer, const Song& song, float fBeat)
{
    BackgroundChange change;
    change.m_fStartBeat = fBeat;
    // The rate is read back from the choice's text, as the steps between choices are uneven:
    // "120%" gives 1.2, although it is choice 11.
    change.m_fRate = StringToFloat(answer.GetText(BG_RATE)) / 100;
    change.m_bFadeLast = answer.aiChoices[BG_FADE_LAST] != 0;
    change.m_bRewindMovie = answer.aiChoices[BG_REWIND] != 0;
    change.m_bLoop = answer.aiChoices[BG_LOOP] != 0;

    // Confirming on a settings row changes only the settings, so the background already at this
    // beat keeps its name. If there is none, the name stays as BackgroundChange sets it.
    if (answer.iRow < BG_RANDOM)
    {
        if (const BackgroundChange* pExisting = ChartEditing::FindBackgroundChange(song, fBeat))
            change.m_sBGName = pExisting->m_sBGName;
    }
    else if (answer.iRow == BG_RANDOM)
        change.m_sBGName = RANDOM_BACKGROUND;
    else if (answer.iRow != BG_REMOVE)
        change.m_sBGName = answer.GetText(answer.iRow);
    return change;
}

Menu EditorPopUps::MakePreferences(bool bShowBackgroundChanges)
{
    Menu menu("Preferences", PREFERENCE_ROWS);
    menu.rows.front().defaultChoice = bShowBackgroundChanges;
    return menu;
}

Menu EditorPopUps::MakeInsertAttack()
{
    return Menu("Insert Attack", ATTACK_ROWS);
}

// "OFF" is choice 0, so the course at index i is choice i + 1 and a reader of the answer must
// subtract one. If pChosen is null or not in the list, the default stays on "OFF".
Menu EditorPopUps::MakeCourseDisplay(const std::vector<Course*>& vpCourses, const Course* pChosen)
{
    Menu menu("Course Display", COURSE_ROWS);
    MenuRow& row = menu.rows.front();
    for (const Course* pCourse : vpCourses)
    {
        // The size before the push is the index this course is about to get; the third course
        // finds "OFF" and two courses there and gets 3.
        if (pCourse == pChosen)
            row.defaultChoice = static_cast<int>(row.choices.size());
        row.choices.push_back(pCourse->GetDisplayFullTitle());
    }
    return menu;
}

// Handles only the rows Quantize, Turn, Transform and Alter; another row ends in the failure
// below. The choice number indexes that row's table without a check, so it must come from a menu
// made by MakeAreaMenu. An area that ends before it begins is left alone.
void EditorPopUps::ApplyToArea(AreaMenuChoice row, int iChoice, NoteData& notes, const Selection& area,
                               const Steps& steps)
{
    ASSERT(area.IsSet());
    if (area.fEnd < area.fBegin)
        return;

    const StepsType st = steps.m_StepsType;
    // Has a meaning only for Quantize. For the other rows the choice indexes a table and this
    // value goes unused.
    const auto grid = static_cast<NoteType>(iChoice);
    switch (row)
    {
    case AREA_QUANTIZE: return SnapToNearestNoteType(notes, grid, grid, area.fBegin, area.fEnd);
    case AREA_TURN:
        // Turn takes no beat range, so EditArea confines it to the selection.
        return ChartEditing::EditArea(notes, area, [&](NoteData& nd) { Turn(nd, st, TURNS[iChoice].value); });
    case AREA_ALTER: return ChartEditing::EditArea(notes, area, ALTERATIONS[iChoice].value);
    case AREA_TRANSFORM:
        // Transforms take the range themselves and work on the notes directly. The conversion must
        // come after them, as it deals with the notes they added; it gets no range and so covers
        // the whole chart.
        TRANSFORMS[iChoice].value(notes, st, area.fBegin, area.fEnd);
        return ConvertAdditionsToRegular(notes);
    default: FAIL_M(FormatString("%i", row));
    }
}

// Separate from ApplyToArea, which has no case for Tempo: the caller gets the factor and does the
// scaling. Choice 0 gives 0.5, and the number must be a valid index into the table.
float EditorPopUps::GetTempoFactor(int iChoice)
{
    return TEMPO_FACTORS[iChoice].value;
}
