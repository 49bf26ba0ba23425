/*
 * Converts between note types, rows and beats through one table of notes per beat.
 */
#include "notes/NoteTypes.h"

#include "core/Assert.h"

static_assert(sizeof(TapNote) == sizeof(uint32_t));

namespace
{
struct NoteTypeInfo
{
    int iNotesPerBeat;
    const char* szName;
};

// Indexed by NoteType, so the order must match the enum. Each count divides 48 evenly, which makes
// NoteTypeToRows exact: a 64th is 48 / 16 = 3 rows.
constexpr NoteTypeInfo NOTE_TYPES[NUM_NOTE_TYPES] = {
    {1, "4th"},  {2, "8th"},   {3, "12th"},  {4, "16th"},   {6, "24th"},
    {8, "32nd"}, {12, "48th"}, {16, "64th"}, {48, "192nd"},
};

const NoteTypeInfo& GetInfo(NoteType nt)
{
    if (nt == NOTE_TYPE_INVALID)
        nt = NOTE_TYPE_192ND;
    ASSERT(nt >= NOTE_TYPE_4TH && nt < NUM_NOTE_TYPES);
    return NOTE_TYPES[nt];
}
} // namespace

float NoteTypeToBeat(NoteType nt)
{
    return 1.0f / static_cast<float>(GetInfo(nt).iNotesPerBeat);
}

int NoteTypeToRows(NoteType nt)
{
    return ROWS_PER_BEAT / GetInfo(nt).iNotesPerBeat;
}

CStdStr NoteTypeToString(NoteType nt)
{
    return GetInfo(nt).szName;
}

NoteType GetNoteType(int iRow)
{
    // Coarsest first, so row 24 is an 8th though finer grids also contain it; row 1 matches none.
    for (int i = NOTE_TYPE_4TH; i <= NOTE_TYPE_64TH; ++i)
        if (iRow % (ROWS_PER_BEAT / NOTE_TYPES[i].iNotesPerBeat) == 0)
            return static_cast<NoteType>(i);
    return NOTE_TYPE_INVALID;
}

NoteType BeatToNoteType(float fBeat)
{
    return GetNoteType(BeatToNoteRow(fBeat));
}

bool IsNoteOfType(int iRow, NoteType nt)
{
    return GetNoteType(iRow) == nt;
}
