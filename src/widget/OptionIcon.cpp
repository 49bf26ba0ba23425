#include "widget/OptionIcon.h"

#include "core/StringUtil.h"
#include "theme/Font.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* GROUP = "OptionIcon";
const ThemeMetric<float> TEXT_ZOOM(GROUP, "TextZoom");
const ThemeMetric<float> TEXT_OFFSET_X(GROUP, "TextOffsetX");
const ThemeMetric<float> TEXT_OFFSET_Y(GROUP, "TextOffsetY");
const ThemeMetric<int> TEXT_H_ALIGN(GROUP, "TextHAlign");
const ThemeMetric<int> TEXT_V_ALIGN(GROUP, "TextVAlign");
const ThemeMetric<int> TEXT_WIDTH(GROUP, "TextWidth");
const ThemeMetric<bool> UPPERCASE(GROUP, "Uppercase");

constexpr const char* DEFAULT_OPTIONS[] = {"1X", "DEFAULT", "OVERHEAD", "OFF"};
// A level stands above its option's name. It has no descenders, so the lines lie closer than the font's spacing: a
// little more than the height of a capital apart.
constexpr float LEVEL_LINE_SPACING = 1.2f;
// Between the text and the frame's edges, above and below, where the text is taller than the frame. It has room for
// the descenders of the name.
constexpr float TEXT_MARGIN = 3;
// Between the text and the frame's sides, clear of its outline.
constexpr float TEXT_SIDE_MARGIN = 2;

enum Frame
{
    FRAME_HEADER,
    FRAME_EMPTY,
    FRAME_FILLED,
    NUM_FRAMES_PER_PLAYER
};
} // namespace

OptionIcon::OptionIcon()
{
    m_sprFrame.Load(THEME->GetPathG("OptionIcon frame 3x2"));
    m_sprFrame.EnableAnimation(false);
    AddChild(&m_sprFrame);

    m_text.LoadFromFont(THEME->GetPathF("OptionIcon"));
    m_text.SetShadowLength(0);
    if (const Font* pFont = m_text.GetFont(); pFont && pFont->GetHeight() > 0)
        m_text.SetLineSpacing(static_cast<int>(std::lround(pFont->GetHeight() * LEVEL_LINE_SPACING)));
    m_text.SetZoom(TEXT_ZOOM);
    m_text.SetXY(TEXT_OFFSET_X, TEXT_OFFSET_Y);
    m_text.SetHorizAlign(static_cast<HorizAlign>(std::clamp<int>(TEXT_H_ALIGN, HALIGN_LEFT, HALIGN_RIGHT)));
    m_text.SetVertAlign(static_cast<VertAlign>(std::clamp<int>(TEXT_V_ALIGN, VALIGN_TOP, VALIGN_BOTTOM)));
    AddChild(&m_text);
}

void OptionIcon::Set(PlayerNumber pn, const CStdStr& sText, bool bHeader)
{
    const bool bDefault = std::ranges::any_of(DEFAULT_OPTIONS, [&](const char* sz) { return sText.EqualsNoCase(sz); });
    CStdStr sShown = bHeader || bDefault ? "" : sText;
    if (UPPERCASE)
        sShown.ToUpper();
    StringReplaceAll(sShown, " ", "\n");

    const int iFrame = bHeader ? FRAME_HEADER : sShown.empty() ? FRAME_EMPTY : FRAME_FILLED;
    m_sprFrame.SetState(int{pn} * NUM_FRAMES_PER_PLAYER + iFrame);
    m_text.SetText(sShown);
    m_text.SetZoom(TEXT_ZOOM);
    m_text.CropToWidth(TEXT_WIDTH);
    // A name that is a little wider than the frame, such as "Incoming", is narrowed to fit rather than cut short.
    if (const float fInside = m_sprFrame.GetUnzoomedWidth() - 2 * TEXT_SIDE_MARGIN; fInside > 0 && TEXT_ZOOM > 0)
        m_text.SetMaxWidth(fInside / TEXT_ZOOM);
    // The frame grows to hold both lines and no more, so that the rows of two players can lie one under the other.
    const float fFrameHeight = m_sprFrame.GetUnzoomedHeight();
    const float fTextHeight = m_text.GetLines().empty() ? 0 : m_text.GetZoomedHeight() + 2 * TEXT_MARGIN;
    m_sprFrame.SetZoomY(fFrameHeight > 0 ? std::max(1.0f, fTextHeight / fFrameHeight) : 1);
}
