/*
 * Builds the parts that pop-ups share and closes them in two stages: StartClosing starts the out
 * transition, and the message at its end makes HandleScreenMessage pop the screen.
 */
#include "screen/ScreenPopUp.h"

#include "screen/ScreenManager.h"
#include "theme/ThemeManager.h"

namespace
{
// The background, transitions and question's commands are looked up under this name, whatever name
// the screen itself was given.
constexpr const char* GROUP = "ScreenPrompt";
constexpr float QUESTION_Y = 180;
constexpr float FADE_SECONDS = 0.2f;
} // namespace

ScreenPopUp::ScreenPopUp(const CStdStr& sName, const CStdStr& sQuestion) : Screen(sName)
{
    m_bDrawScreensBelow = true;

    m_Background.LoadFromAniDir(THEME->GetPathB(GROUP, "background"));
    AddChild(&m_Background);

    m_textQuestion.LoadFromFont(THEME->GetPathF("Common normal"));
    m_textQuestion.SetText(sQuestion);
    m_textQuestion.SetXY(CENTER_X, QUESTION_Y);
    m_textQuestion.RunCommands(THEME->GetMetric(GROUP, "QuestionOnCommand"));
    AddChild(&m_textQuestion);

    m_rectAnswerBox.SetDiffuse({0.5f, 0.5f, 1, 0.7f});
    m_rectAnswerBox.SetXY(CENTER_X, ANSWER_Y);
    m_rectAnswerBox.SetZoomY(ANSWER_BOX_HEIGHT);
    AddChild(&m_rectAnswerBox);

    AddTransition(m_In, THEME->GetPathB(GROUP, "in"));
    AddTransition(m_Out, THEME->GetPathB(GROUP, "out"));
    m_In.StartTransitioning(MSG_None);
}

// Without the second test, a pop-up that is already off the stack would pop the screen below it,
// or fail PopScreen's assertion if only one is left.
void ScreenPopUp::HandleScreenMessage(ScreenMessage message)
{
    // Its owner's time-out may fall into the frame in which it closes by itself.
    if (message == MSG_DoneClosing && SCREENMAN->GetTopScreen() == this)
        SCREENMAN->PopScreen();
}

void ScreenPopUp::StartClosing()
{
    m_Out.StartTransitioning(MSG_DoneClosing);
    m_Background.PlayCommand("Off");
    FadeAway(m_textQuestion);
    FadeAway(m_rectAnswerBox);
    SCREENMAN->PlayStartSound();
}

void ScreenPopUp::FadeAway(Actor& actor)
{
    actor.StopEffect();
    // Begun before the colour is set, so that the answer box goes from alpha 0.7 to 0 over 0.2
    // seconds and doesn't vanish at once.
    actor.BeginTweening(FADE_SECONDS);
    actor.SetDiffuse({1, 1, 1, 0});
}
