/*
 * Turns key presses into a line of text and reports it when the screen closes. Input edits
 * m_sAnswer and shows the result after each press. Esc takes the same way out as Enter: MenuBack
 * sets m_bCancelled and calls MenuStart, which fills the static results and then calls the
 * function that fits, if there is one.
 */
#include "screen/ScreenTextEntry.h"

#include "core/Utf8.h"
#include "screen/ScreenInput.h"
#include "theme/FontCharAliases.h"
#include "theme/ThemeManager.h"

#include <cctype>

namespace
{
constexpr float ANSWER_BOX_WIDTH = 440;
constexpr float WIDEST_ANSWER = ANSWER_BOX_WIDTH - 10;

// Each character of the first becomes the one below it.
constexpr std::string_view UNSHIFTED = R"(',-./0123456789;=[\]`)";
constexpr std::string_view SHIFTED = R"("<_>?)!@#$%^&*(:+{|}~)";
static_assert(UNSHIFTED.size() == SHIFTED.size());
} // namespace

ScreenTextEntry::ScreenTextEntry(const CStdStr& sName, const CStdStr& sQuestion, const CStdStr& sInitialAnswer,
                                 std::function<void(const CStdStr&)> OnOK, std::function<void()> OnCancel)
    : ScreenPopUp(sName, sQuestion), m_sAnswer(Utf8ToWide(sInitialAnswer)), m_pOnOK(std::move(OnOK)),
      m_pOnCancel(std::move(OnCancel))
{
    m_rectAnswerBox.SetZoomX(ANSWER_BOX_WIDTH);

    m_textAnswer.LoadFromFont(THEME->GetPathF("Common title"));
    m_textAnswer.SetXY(CENTER_X, ANSWER_Y);
    m_textAnswer.SetMaxWidth(WIDEST_ANSWER);
    m_textAnswer.SetShadowLength(0);
    m_textAnswer.SetText(GetShownAnswer());
    AddChild(&m_textAnswer);
    SortByDrawOrder();
}

CStdStr ScreenTextEntry::GetShownAnswer() const
{
    CStdStr sAnswer = WideToUtf8(m_sAnswer);
    FontCharAliases::ReplaceMarkers(sAnswer);
    return sAnswer;
}

char ScreenTextEntry::GetTypedChar(const ScreenInput& input)
{
    const char c = input.DeviceI.ToChar();
    // The cast matters: isprint is undefined for a negative char other than EOF.
    if (!std::isprint(static_cast<unsigned char>(c)))
        return 0;
    if (!input.held.IsShifted())
        return c;
    // The two strings are matched by index: '2' is at 7 in UNSHIFTED, where SHIFTED has '@'. A
    // character not listed, such as a letter, goes through toupper.
    const size_t iSign = UNSHIFTED.find(c);
    return iSign == std::string_view::npos ? static_cast<char>(std::toupper(c)) : SHIFTED[iSign];
}

void ScreenTextEntry::Input(const ScreenInput& input)
{
    if (IsTransitioning() || !input.IsFirstPress())
        return;
    if (input.IsKey(KEY_ENTER) || input.IsKey(KEY_KP_ENTER))
        return MenuStart(input.MenuI.player);
    if (input.IsKey(KEY_ESC))
        return MenuBack(input.MenuI.player);

    // One UTF-16 unit goes at a time, so "é", two bytes in UTF-8, is deleted whole.
    if (input.IsKey(KEY_BACKSPACE) && !m_sAnswer.empty())
        m_sAnswer.pop_back();
    else if (const char c = GetTypedChar(input))
        m_sAnswer += c;
    m_textAnswer.SetText(GetShownAnswer());
}

void ScreenTextEntry::MenuStart(PlayerNumber)
{
    StartClosing();
    FadeAway(m_textAnswer);

    // Both results are set before either function runs, so that it can read them.
    s_bCancelledLast = m_bCancelled;
    s_sLastAnswer = m_bCancelled ? "" : WideToUtf8(m_sAnswer);
    if (m_bCancelled && m_pOnCancel)
        m_pOnCancel();
    else if (!m_bCancelled && m_pOnOK)
        m_pOnOK(GetShownAnswer());
}

void ScreenTextEntry::MenuBack(PlayerNumber pn)
{
    m_bCancelled = true;
    MenuStart(pn);
}
