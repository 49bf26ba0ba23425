#pragma once

#include "actor/ActorFrame.h"
#include "actor/Sprite.h"
#include "notes/NoteTypes.h"

#include <array>

// The editor's snap, from quarter notes to 64ths, shown by an icon on each side of the note field.
class SnapDisplay : public ActorFrame
{
public:
    SnapDisplay();

    // Moves the icons apart to fit the current style.
    void Load();
    // False at the end of the range.
    bool PrevSnapMode() { return SetSnap(m_NoteType - 1); }
    bool NextSnapMode() { return SetSnap(m_NoteType + 1); }
    NoteType GetNoteType() const { return m_NoteType; }

private:
    bool SetSnap(int iNoteType);

    NoteType m_NoteType = NOTE_TYPE_4TH;
    std::array<Sprite, 2> m_sprIcons; // left, right
};
