#pragma once

#include "actor/BGAnimation.h"
#include "actor/BitmapText.h"
#include "actor/Quad.h"
#include "actor/Transition.h"
#include "screen/Screen.h"

// What the prompt and the text entry share: a question and an answer box over the screen below, in the look of the
// group "ScreenPrompt". It pops itself once it has closed.
class ScreenPopUp : public Screen
{
public:
    void HandleScreenMessage(ScreenMessage message) override;

protected:
    static constexpr float CENTER_X = 320;
    static constexpr float ANSWER_Y = 360;
    static constexpr float ANSWER_BOX_HEIGHT = 30;

    ScreenPopUp(const CStdStr& sName, const CStdStr& sQuestion);

    void StartClosing();
    static void FadeAway(Actor& actor);

    Quad m_rectAnswerBox;

private:
    BGAnimation m_Background;
    BitmapText m_textQuestion;
    Transition m_In;
    Transition m_Out;
};
