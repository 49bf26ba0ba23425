#pragma once

#include "gameplay/NoteField.h"
#include "gameplay/Player.h"

// A player that brings its own note field.
class PlayerWithNoteField : public Player
{
public:
    void Load(PlayerNumber pn, const NoteData& notes, const PlayerListeners& listeners = {})
    {
        Player::Load(pn, notes, listeners, m_NoteField);
    }

private:
    NoteField m_NoteField;
};
