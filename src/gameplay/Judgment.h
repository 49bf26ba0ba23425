#pragma once

#include "actor/ActorFrame.h"
#include "actor/Sprite.h"
#include "rules/NoteScore.h"

// The word that tells a side how its last row was judged.
class Judgment : public ActorFrame
{
public:
    Judgment();

    // Hides the word.
    void Reset() override;
    // From Miss to Marvelous.
    void SetJudgment(TapNoteScore score);

private:
    Sprite m_sprJudgment;
    int m_iCount = 0;
};
