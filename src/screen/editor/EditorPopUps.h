#pragma once

#include "screen/editor/Selection.h"
#include "screen/options/Menu.h"

#include <span>

class Course;
class NoteData;
class Song;
class Steps;
struct BackgroundChange;

// The rows of the step editor's pop-up menus, in the order shown.

enum MainMenuChoice : int
{
    MAIN_STATISTICS,
    MAIN_PLAY_WHOLE_SONG,
    MAIN_PLAY_TO_END,
    MAIN_SAVE,
    MAIN_RELOAD,
    MAIN_PLAYER_OPTIONS,
    MAIN_SONG_OPTIONS,
    MAIN_SONG_INFO,
    MAIN_BG_CHANGE,
    MAIN_PLAY_PREVIEW,
    MAIN_PREFERENCES,
    MAIN_EXIT
};

enum AreaMenuChoice : int
{
    AREA_CUT,
    AREA_COPY,
    AREA_PASTE_AT_BEAT,
    AREA_PASTE_AT_MARKER,
    AREA_CLEAR,
    AREA_QUANTIZE,
    AREA_TURN,
    AREA_TRANSFORM,
    AREA_ALTER,
    AREA_TEMPO,
    AREA_PLAY,
    AREA_RECORD,
    AREA_INSERT_BEAT,
    AREA_DELETE_BEAT,
    AREA_SHIFT_TIMING_DOWN,
    AREA_SHIFT_TIMING_UP,
    AREA_BEATS_TO_PAUSE,
    AREA_PAUSE_TO_BEATS
};

enum StatisticsChoice : int
{
    STATISTICS_DIFFICULTY,
    STATISTICS_METER,
    STATISTICS_DESCRIPTION
};

// A menu that was closed with Start.
struct MenuAnswer
{
    // Of the mini menu that closed last, which must have shown this definition.
    explicit MenuAnswer(const Menu& shown);

    const CStdStr& GetText(int iOfRow) const { return menu.rows[iOfRow].choices[aiChoices[iOfRow]]; }

    const Menu& menu;
    int iRow; // the highlighted one
    std::vector<int> aiChoices;
};

// Builds the step editor's menus from what is being edited, and says what their choices stand for.
namespace EditorPopUps
{
Menu MakeShortcuts();
Menu MakeMainMenu();
Menu MakeAreaMenu(const Selection& area, bool bCanPaste);
Menu MakeStatistics(const Song& song, const Steps& steps, const NoteData& notes);
Menu MakeSongInfo(const Song& song);
Menu MakeBackgroundChange(const Song& song, float fBeat);
Menu MakePreferences(bool bShowBackgroundChanges);
Menu MakeInsertAttack();
// Choice 0 is none, the others are the courses in turn.
Menu MakeCourseDisplay(const std::vector<Course*>& vpCourses, const Course* pChosen);

// Carries out one of the area menu's rows Quantize, Turn, Transform and Alter.
void ApplyToArea(AreaMenuChoice row, int iChoice, NoteData& notes, const Selection& area, const Steps& steps);
float GetTempoFactor(int iChoice);
// It has no name when the answer is to have no change at the beat.
BackgroundChange ReadBackgroundChange(const MenuAnswer& answer, const Song& song, float fBeat);

struct SongInfoField
{
    const char* szName;
    CStdStr Song::*pText;
};
const SongInfoField& GetSongInfoField(int iRow);
std::span<const SongInfoField> GetSongInfoFields();
} // namespace EditorPopUps
