#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"
#include "rules/NoteScore.h"

// A step's error in milliseconds, shown in place of the judgment under the ProTiming modifier.
class ProTimingDisplay : public ActorFrame
{
public:
    ProTimingDisplay();

    // Hides the number.
    void Reset() override;
    void SetJudgment(int iMilliseconds, TapNoteScore score);

private:
    BitmapText m_textJudgment;
};
