#pragma once

#include "actor/ActorFrame.h"
#include "actor/Sprite.h"
#include "rules/NoteScore.h"

// The word that tells how a column's last hold ended.
class HoldJudgment : public ActorFrame
{
public:
    HoldJudgment();

    // Hides the word.
    void Reset() override;
    // OK or NG.
    void SetHoldJudgment(HoldNoteScore score);

private:
    Sprite m_sprJudgment;
    int m_iCount = 0;
};
