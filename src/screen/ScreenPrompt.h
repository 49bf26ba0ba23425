#pragma once

#include "screen/PromptType.h"
#include "screen/ScreenPopUp.h"

#include <array>
#include <functional>

// A message with the answer OK, or a question with YES and NO. Only Start closes it. See ScreenManager::Prompt.
class ScreenPrompt : public ScreenPopUp
{
public:
    // Either function may be empty. OK counts as no.
    ScreenPrompt(const CStdStr& sText, PromptType type, PromptAnswer defaultAnswer, std::function<void()> OnYes,
                 std::function<void()> OnNo);

    void Input(const ScreenInput& input) override;
    void MenuLeft(PlayerNumber pn) override;
    void MenuRight(PlayerNumber pn) override;
    void MenuStart(PlayerNumber pn) override;

    static inline PromptAnswer s_LastAnswer = ANSWER_NO;

private:
    void AddAnswer(PromptAnswer answer, const CStdStr& sText, float fX);
    void HighlightAnswer();

    std::array<BitmapText, 2> m_textAnswer; // by PromptAnswer
    PromptType m_PromptType;
    PromptAnswer m_Answer;
    std::function<void()> m_pOnYes;
    std::function<void()> m_pOnNo;
};
