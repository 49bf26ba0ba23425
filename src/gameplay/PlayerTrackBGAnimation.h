#pragma once

#include "actor/BGAnimation.h"
#include "rules/NoteFieldMode.h"

// The backdrop that a positioning mode puts behind a side's notes, drawn in the placement of the whole field.
class PlayerTrackBGAnimation : public BGAnimation
{
public:
    void SetPlayer(PlayerNumber pn) { m_PlayerNumber = pn; }

    void BeginDraw() override
    {
        BGAnimation::BeginDraw();
        g_NoteFieldMode[m_PlayerNumber].BeginDrawTrack(NoteFieldMode::WHOLE_FIELD);
    }

    void EndDraw() override
    {
        g_NoteFieldMode[m_PlayerNumber].EndDrawTrack(NoteFieldMode::WHOLE_FIELD);
        BGAnimation::EndDraw();
    }

private:
    PlayerNumber m_PlayerNumber = PLAYER_1;
};
