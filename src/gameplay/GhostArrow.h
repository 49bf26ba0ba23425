#pragma once

#include "actor/ActorFrame.h"
#include "actor/Sprite.h"
#include "gameplay/ScoreCommands.h"

// The explosion on a receptor when a note is judged. Its name is the note skin's group for its commands.
class GhostArrow : public ActorFrame
{
public:
    GhostArrow();

    void Load(const CStdStr& sNoteSkin, const CStdStr& sButton, const CStdStr& sElement);
    // Cuts off the explosion before it, unless that is a mine's.
    void Step(TapNoteScore score);
    void CopyTweening(const GhostArrow& from);

private:
    std::array<Sprite, NUM_TAP_NOTE_SCORES> m_Sprites;
    ScoreCommands m_sScoreCommand;
};
