/*
 * Shows the tail of the chat text that NSMAN keeps, and edits one line to send. Load comes first,
 * since it sets the fonts, wrap widths and line count that ShowHistory needs. Typed characters
 * gather in m_sInput, which Input puts on the screen after each key and empties on sending.
 */
#include "screen/network/NetChatBox.h"

#include "core/Utf8.h"
#include "input/InputFilter.h"
#include "network/NetworkSyncManager.h"
#include "screen/ScreenInput.h"
#include "screen/ScreenTextEntry.h"
#include "screen/stage/StageLayout.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
// Chat is meant to be shown at half its font's size.
int GetWrapWidth(const Quad& box)
{
    // At half size, twice the box's width fits: a box of 200 wraps at 400.
    return static_cast<int>(2 * box.GetUnzoomedWidth());
}

// Where the last iCount lines of the text begin; at least one.
size_t FindLastLines(const CStdStr& sText, int iCount)
{
    // Each round steps back over one line break. In "a\nb\nc" with iCount 2 these are at 3 and 1,
    // so the result is 2, where "b" begins.
    size_t iEnd = sText.size();
    for (int i = 0; i < iCount; ++i)
    {
        // At an iEnd of 0, iEnd - 1 would wrap round to npos and rfind would search the whole text
        // again.
        const size_t iBreak = iEnd == 0 ? CStdStr::npos : sText.rfind('\n', iEnd - 1);
        if (iBreak == CStdStr::npos)
            return 0;
        iEnd = iBreak;
    }
    return iEnd + 1;
}
} // namespace

void ShapeQuad(Quad& quad, const CStdStr& sGroup, const CStdStr& sMetric)
{
    quad.SetDiffuse(THEME->GetMetricC(sGroup, sMetric + "Color"));
    quad.SetWidth(THEME->GetMetricF(sGroup, sMetric + "Width"));
    quad.SetHeight(THEME->GetMetricF(sGroup, sMetric + "Height"));
}

void NetChatBox::Load(StageLayout& layout)
{
    for (const auto& [pBox, szName] : {std::pair(&m_rectInputBox, "ChatInputBox"), {&m_rectOutputBox, "ChatOutputBox"}})
    {
        ShapeQuad(*pBox, layout.GetGroup(), szName);
        layout.AddTweened(*pBox, szName);
    }
    for (BitmapText* pText : {&m_textInput, &m_textOutput, &m_textMeasure})
    {
        layout.LoadFontWithoutShadow(*pText, "chat");
        pText->SetHorizAlign(HALIGN_LEFT);
    }

    m_textInput.SetVertAlign(VALIGN_TOP);
    m_textInput.SetWrapWidthPixels(GetWrapWidth(m_rectInputBox));
    layout.AddTweened(m_textInput, "ChatInput");

    m_textOutput.SetVertAlign(VALIGN_BOTTOM);
    // The output text gets no wrap width of its own, as ShowHistory hands it lines that are
    // already wrapped.
    m_textMeasure.SetWrapWidthPixels(GetWrapWidth(m_rectOutputBox));
    layout.AddTweened(m_textOutput, "ChatOutput");

    m_iOutputLines = THEME->GetMetricI(layout.GetGroup(), "ChatOutputLines");
    ShowHistory();
}

void NetChatBox::ShowHistory()
{
    // Each line wraps by itself, so the lines that can show are all that need wrapping; the history is long.
    m_textMeasure.SetText(NSMAN->m_sChat.substr(FindLastLines(NSMAN->m_sChat, m_iOutputLines + 1)));
    const std::vector<std::u16string>& lines = m_textMeasure.GetLines();
    CStdStr sShown;
    // Wrapping can yield more lines than fit, so the last ones are kept: of 12 with room for 8,
    // those from 4 to 11.
    for (int i = std::max<int>(0, std::ssize(lines) - m_iOutputLines); i < std::ssize(lines); ++i)
        sShown += WideToUtf8(lines[i]) + "\n";
    m_textOutput.SetText(sShown);
}

bool NetChatBox::IsTyping()
{
    return NSMAN->m_bConnected && !INPUTFILTER->IsEitherKeyPressed(KEY_LCTRL, KEY_RCTRL);
}

bool NetChatBox::Input(const ScreenInput& input)
{
    const bool bSend = IsTyping() && (input.IsKey(KEY_ENTER) || input.IsKey(KEY_KP_ENTER));
    // Enter on an empty line sends nothing, but the result is still true.
    if (bSend && !m_sInput.empty())
        NSMAN->SendChat(std::exchange(m_sInput, ""));
    else if (input.IsKey(KEY_BACKSPACE) && !m_sInput.empty())
        m_sInput.pop_back();
    else if (const char c = ScreenTextEntry::GetTypedChar(input); c && IsTyping())
        m_sInput += c;
    m_textInput.SetText(m_sInput);
    return bSend;
}
