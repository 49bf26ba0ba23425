#pragma once

#include "rules/NoteFieldMode.h"

// What the receptors, the notes and the explosions share in finding their column.

// The button whose graphics the note skin supplies: the placement's choice, or else the game's.
CStdStr GetSkinButtonName(const NoteFieldMode::PerColumn<CStdStr>& asOverrides, int iCol);

// Puts the actor where the column's notes arrive, at their size.
void PlaceAtReceptor(Actor& actor, PlayerNumber pn, int iCol, float fReverseOffset);

// While it lives, what is drawn goes into the column's place in the side's field.
class ColumnPlacement
{
public:
    ColumnPlacement(PlayerNumber pn, int iCol) : m_Mode(g_NoteFieldMode[pn]), m_iCol(iCol)
    {
        m_Mode.BeginDrawTrack(m_iCol);
    }
    ~ColumnPlacement() { m_Mode.EndDrawTrack(m_iCol); }
    ColumnPlacement(const ColumnPlacement&) = delete;
    ColumnPlacement& operator=(const ColumnPlacement&) = delete;

private:
    NoteFieldMode& m_Mode;
    int m_iCol;
};
