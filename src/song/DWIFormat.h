#pragma once

#include "notes/NoteTypes.h"
#include "rules/StepsType.h"

#include <array>

// The tables that the DWI reader and writer share. A DWI chart is one character to a row and pad, each naming up to
// two panels, with brackets that change the spacing of the rows.
namespace DWIFormat
{
// In the order of their own characters, which is the order in which the writer pairs them.
enum Panel
{
    DOWN,
    LEFT,
    RIGHT,
    UP,
    UP_LEFT,
    UP_RIGHT,
    NUM_PANELS,
    NO_PANEL,
};

struct NoteChar
{
    char c;
    Panel first;
    Panel second = NO_PANEL; // comes after the first in Panel
};

inline constexpr NoteChar NOTE_CHARS[] = {
    {'0', NO_PANEL},
    {'5', NO_PANEL},
    {'2', DOWN},
    {'4', LEFT},
    {'6', RIGHT},
    {'8', UP},
    {'C', UP_LEFT},
    {'D', UP_RIGHT},
    {'1', DOWN, LEFT},
    {'3', DOWN, RIGHT},
    {'A', DOWN, UP},
    {'F', DOWN, UP_LEFT},
    {'J', DOWN, UP_RIGHT},
    {'B', LEFT, RIGHT},
    {'7', LEFT, UP},
    {'E', LEFT, UP_LEFT},
    {'I', LEFT, UP_RIGHT},
    {'9', RIGHT, UP},
    {'H', RIGHT, UP_LEFT},
    {'L', RIGHT, UP_RIGHT},
    {'G', UP, UP_LEFT},
    {'K', UP, UP_RIGHT},
    {'M', UP_LEFT, UP_RIGHT},
};

// Between a row's character and the character of the panels on which holds begin.
inline constexpr char HOLD_MARK = '!';
// Around the characters of one row, where one is not enough.
inline constexpr char CHORD_OPEN = '<';
inline constexpr char CHORD_CLOSE = '>';

// Rows between two characters outside any bracket.
inline constexpr int PLAIN_SPACING = ROWS_PER_BEAT / 2;

struct Bracket
{
    char cOpen;
    char cClose;
    int iSpacing;
};

// Coarsest first.
inline constexpr Bracket BRACKETS[] = {
    {'(', ')', ROWS_PER_BEAT / 4},
    {'[', ']', ROWS_PER_BEAT / 6},
    {'{', '}', ROWS_PER_BEAT / 16},
    {'`', '\'', 1},
};

// Stops and tempo changes are placed in 16th notes.
inline constexpr int POSITIONS_PER_BEAT = 4;

inline constexpr int NO_TRACK = -1;
// The track of each panel of one pad.
using PadTracks = std::array<int, NUM_PANELS>;

inline constexpr PadTracks FIRST_PAD = {1, 0, 3, 2, NO_TRACK, NO_TRACK};
inline constexpr PadTracks SECOND_PAD = {5, 4, 7, 6, NO_TRACK, NO_TRACK};
inline constexpr PadTracks SOLO_PAD = {2, 0, 5, 3, 1, 4};
inline constexpr PadTracks NO_PAD = {NO_TRACK, NO_TRACK, NO_TRACK, NO_TRACK, NO_TRACK, NO_TRACK};

struct Mode
{
    const char* szTag;
    StepsType st;
    std::array<PadTracks, 2> pads;
};

inline constexpr Mode MODES[] = {
    {"SINGLE", STEPS_TYPE_DANCE_SINGLE, {FIRST_PAD, NO_PAD}},
    {"DOUBLE", STEPS_TYPE_DANCE_DOUBLE, {FIRST_PAD, SECOND_PAD}},
    {"COUPLE", STEPS_TYPE_DANCE_COUPLE, {FIRST_PAD, SECOND_PAD}},
    {"SOLO", STEPS_TYPE_DANCE_SOLO, {SOLO_PAD, NO_PAD}},
};
} // namespace DWIFormat
