/*
 * Lays out one or two answers, moves the answer box between them and reports the chosen one. The
 * constructor creates the texts before it highlights one, because the highlight measures the text.
 * Input then drives the toggle until MenuStart starts the closing, stores the answer and calls the
 * matching function.
 */
#include "screen/ScreenPrompt.h"

#include "screen/GameSoundManager.h"
#include "theme/ThemeManager.h"

namespace
{
constexpr float ANSWER_OFFSET_X = 50;
constexpr float ANSWER_BOX_MARGIN = 10;
constexpr float MOVE_SECONDS = 0.2f;
} // namespace

ScreenPrompt::ScreenPrompt(const CStdStr& sText, PromptType type, PromptAnswer defaultAnswer,
                           std::function<void()> OnYes, std::function<void()> OnNo)
    : ScreenPopUp("ScreenPrompt", sText), m_PromptType(type), m_Answer(type == PROMPT_OK ? ANSWER_NO : defaultAnswer),
      m_pOnYes(std::move(OnYes)), m_pOnNo(std::move(OnNo))
{
    if (type == PROMPT_OK)
        AddAnswer(ANSWER_NO, "OK", CENTER_X);
    else
    {
        // NO stands at 320 + 50 = 370 and YES at 320 - 50 = 270, so YES is on the left.
        AddAnswer(ANSWER_NO, "NO", CENTER_X + ANSWER_OFFSET_X);
        AddAnswer(ANSWER_YES, "YES", CENTER_X - ANSWER_OFFSET_X);
    }
    HighlightAnswer();
    SortByDrawOrder();
}

void ScreenPrompt::AddAnswer(PromptAnswer answer, const CStdStr& sText, float fX)
{
    BitmapText& text = m_textAnswer[answer];
    text.LoadFromFont(THEME->GetPathF("_shared1"));
    text.SetText(sText);
    text.SetXY(fX, ANSWER_Y);
    text.SetShadowLength(0);
    AddChild(&text);
}

void ScreenPrompt::HighlightAnswer()
{
    // In the constructor this places the box at once; after BeginTweening in MenuRight the same
    // calls set where the tween ends.
    BitmapText& text = m_textAnswer[m_Answer];
    text.SetEffectGlowShift();
    m_rectAnswerBox.SetX(text.GetX());
    m_rectAnswerBox.SetZoomX(text.GetUnzoomedWidth() + ANSWER_BOX_MARGIN);
}

void ScreenPrompt::Input(const ScreenInput& input)
{
    if (IsTransitioning())
        return;

    // The arrow keys work whatever the key map says.
    if (input.IsFirstPress() && input.IsKey(KEY_LEFT))
        MenuLeft(input.MenuI.player);
    else if (input.IsFirstPress() && input.IsKey(KEY_RIGHT))
        MenuRight(input.MenuI.player);
    else
        Screen::Input(input);
}

void ScreenPrompt::MenuLeft(PlayerNumber pn)
{
    // With two answers, a step either way is the same toggle.
    MenuRight(pn);
}

void ScreenPrompt::MenuRight(PlayerNumber)
{
    if (m_PromptType == PROMPT_OK)
        return;

    // The glow has to stop before m_Answer changes, or the old answer would go on glowing beside
    // the new one.
    m_textAnswer[m_Answer].StopEffect();
    m_Answer = m_Answer == ANSWER_YES ? ANSWER_NO : ANSWER_YES;
    m_rectAnswerBox.StopTweening();
    m_rectAnswerBox.BeginTweening(MOVE_SECONDS);
    HighlightAnswer();
    SOUND->PlayOnce(THEME->GetPathS("ScreenPrompt change"));
}

void ScreenPrompt::MenuStart(PlayerNumber)
{
    StartClosing();
    for (BitmapText& text : m_textAnswer)
        FadeAway(text);

    // Set before the function runs, so that it can already read the new answer.
    s_LastAnswer = m_Answer;
    if (const std::function<void()>& OnAnswer = m_Answer == ANSWER_YES ? m_pOnYes : m_pOnNo)
        OnAnswer();
}
