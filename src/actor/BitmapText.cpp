/*
 * Turns a string into textured quads, one per character, and draws them with shadow, gradient or
 * rainbow, glow, crop and fade. SetText stores the text, breaks it into lines, has BuildChars lay
 * out the quads and then fits the base zoom to the maximum width. The vertices are kept between
 * frames and rebuilt when text, alignment, line spacing or font changes. Drawing only writes
 * colors into them, once before each pass. A font has to be loaded before a text is set or drawn.
 */
#include "actor/BitmapText.h"

#include "actor/Shading.h"
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/CoreTimer.h"
#include "core/MathUtil.h"
#include "core/StringUtil.h"
#include "core/Utf8.h"
#include "display/CoreDisplay.h"
#include "theme/Font.h"
#include "theme/FontManager.h"
#include "theme/ThemeMetric.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr float DEFAULT_SHADOW_LENGTH = 4;
constexpr float RAINBOW_STEPS_PER_SECOND = 5;

// With this variable set, every text that an actor takes is logged, so that a walk over the screens can read
// everything that reached them.
bool LogsTexts()
{
    static const bool bLogs = std::getenv(TEXT_LOG_VARIABLE) != nullptr;
    return bLogs;
}

const ThemeMetric<CoreColor> RAINBOW_COLORS[] = {
    {"BitmapText", "RainbowColor1"}, {"BitmapText", "RainbowColor2"}, {"BitmapText", "RainbowColor3"},
    {"BitmapText", "RainbowColor4"}, {"BitmapText", "RainbowColor5"}, {"BitmapText", "RainbowColor6"},
    {"BitmapText", "RainbowColor7"},
};
} // namespace

BitmapText::BitmapText()
{
    m_fShadowLength = DEFAULT_SHADOW_LENGTH;
}

bool BitmapText::LoadFromFont(const CStdStr& sFontPath)
{
    CHECKPOINT_M(FormatString("BitmapText::LoadFromFont(%s)", sFontPath.c_str()));
    LoadFont(sFontPath, "");
    return true;
}

bool BitmapText::LoadFromTextureAndChars(const CStdStr& sTexturePath, const CStdStr& sChars)
{
    CHECKPOINT_M(
        FormatString("BitmapText::LoadFromTextureAndChars(\"%s\",\"%s\")", sTexturePath.c_str(), sChars.c_str()));
    LoadFont(sTexturePath, sChars);
    return true;
}

// The deleter hands the font back to FONT when the last owner lets go of it. The quads are rebuilt
// at once, since the old ones point to the old font's textures.
void BitmapText::LoadFont(const CStdStr& sPath, const CStdStr& sChars)
{
    m_pFont.reset(FONT->LoadFont(sPath, sChars), [](Font* pFont) { FONT->UnloadFont(pFont); });
    BuildChars();
}

// The alternate wins only if the font lacks a character of the main text and has all of the
// alternate's. If both have gaps, the main text stays.
bool BitmapText::WillUseAlternateText(const CStdStr& sText, const CStdStr& sAlternate) const
{
    ASSERT(m_pFont);
    return !sAlternate.empty() && !m_pFont->IsCompleteForString(Utf8ToWide(sText)) &&
           m_pFont->IsCompleteForString(Utf8ToWide(sAlternate));
}

void BitmapText::SetText(const CStdStr& sText, const CStdStr& sAlternate, int iWrapWidthPixels)
{
    const CStdStr& sShown = WillUseAlternateText(sText, sAlternate) ? sAlternate : sText;
    // As an argument, NO_WRAP means to keep the width already set, not to turn wrapping off.
    if (iWrapWidthPixels == NO_WRAP)
        iWrapWidthPixels = m_iWrapWidthPixels;
    // Setting the same text again costs no new layout, so callers may repeat it freely.
    if (sShown == m_sText && iWrapWidthPixels == m_iWrapWidthPixels)
        return;

    m_sText = sShown;
    m_iWrapWidthPixels = iWrapWidthPixels;
    if (LogsTexts())
    {
        std::string sOneLine = m_sText;
        StringReplaceAll(sOneLine, "\n", "\\n");
        LOG->Trace("Text %s: \"%s\"", m_sName.c_str(), sOneLine.c_str());
    }
    // The order matters: BuildChars measures the lines made here, and UpdateBaseZoom needs the
    // width it measured.
    BreakIntoLines();
    BuildChars();
    UpdateBaseZoom();
}

void BitmapText::SetWrapWidthPixels(int iWrapWidthPixels)
{
    SetText(m_sText, "", iWrapWidthPixels);
}

void BitmapText::BreakIntoLines()
{
    m_wTextLines.clear();
    if (m_iWrapWidthPixels != NO_WRAP)
        for (const CStdStr& sLine : SplitString(m_sText, "\n"))
            AppendWrapped(sLine);
    else if (!m_sText.empty())
        SplitWideString(Utf8ToWide(m_sText), u"\n", m_wTextLines, false);
}

// Fills each line with as many words as fit. With a limit of 100, a space of 5 and words of 40, 50
// and 30, the first two make 95; the third would make 130 and starts a new line.
void BitmapText::AppendWrapped(const CStdStr& sLine)
{
    // Widths add up, so each word is measured once however long the line grows.
    const int iSpaceWidth = m_pFont->GetLineWidthInSourcePixels(u" ");
    // Added before any word is seen, so an empty line of the text still takes up a line.
    m_wTextLines.emplace_back();
    int iCurrentWidth = 0;
    for (const CStdStr& sUtf8Word : SplitString(sLine, " "))
    {
        const std::u16string sWord = Utf8ToWide(sUtf8Word);
        const int iWordWidth = m_pFont->GetLineWidthInSourcePixels(sWord);
        // Fetched anew for each word, because push_back changes which line is last and may move
        // the others.
        std::u16string& sCurrent = m_wTextLines.back();
        // The first word is taken without a width test, so a word wider than the limit gets a line
        // of its own and sticks out instead of being split.
        if (sCurrent.empty())
        {
            sCurrent = sWord;
            iCurrentWidth = iWordWidth;
        }
        else if (iCurrentWidth + iSpaceWidth + iWordWidth <= m_iWrapWidthPixels)
        {
            sCurrent += u' ' + sWord;
            iCurrentWidth += iSpaceWidth + iWordWidth;
        }
        else
        {
            m_wTextLines.push_back(sWord);
            iCurrentWidth = iWordWidth;
        }
    }
}

void BitmapText::SetMaxWidth(float fMaxWidth)
{
    m_fMaxWidth = fMaxWidth;
    UpdateBaseZoom();
}

// Only ever narrows: a maximum of 200 and a text of 400 give 0.5, while a text of 100 stays at 1.
// A maximum of 0 means no limit, and a text without width keeps its zoom, which avoids a division
// by zero.
void BitmapText::UpdateBaseZoom()
{
    if (m_fMaxWidth == 0)
        SetBaseZoomX(1);
    else if (m_fUnzoomedWidth != 0)
        SetBaseZoomX(std::min(1.f, m_fMaxWidth / m_fUnzoomedWidth));
}

// Each line is shortened on its own, and the result becomes the stored text, so the full string is
// not kept here. Without a maximum width of at least one pixel the text is set unshortened.
void BitmapText::SetTextShortened(const CStdStr& sText)
{
    const int iMaxWidth = static_cast<int>(m_fMaxWidth);
    if (iMaxWidth <= 0)
        return SetText(sText);
    const auto Measure = [this](std::u16string_view sLine) { return m_pFont->GetLineWidthInSourcePixels(sLine); };
    std::vector<CStdStr> asLines = SplitString(sText, "\n", false);
    for (CStdStr& sLine : asLines)
        sLine = WideToUtf8(ShortenFromMiddle(Utf8ToWide(sLine), iMaxWidth, Measure));
    SetText(JoinStrings("\n", asLines));
}

// Cuts the laid out lines only; m_sText keeps the full text. SetText with that same text therefore
// returns early and the lines stay cut.
void BitmapText::CropToWidth(int iMaxWidthInSourcePixels)
{
    for (std::u16string& sLine : m_wTextLines)
    {
        // The body subtracts the last character's advance before the loop step removes it. With a
        // limit of 30, a line of 50 whose last two advances are 12 goes to 38, then 26, and loses
        // two characters.
        for (int iWidth = m_pFont->GetLineWidthInSourcePixels(sLine);
             !sLine.empty() && iWidth > std::max(0, iMaxWidthInSourcePixels); sLine.pop_back())
            iWidth -= m_pFont->GetGlyph(sLine.back()).m_iHadvance;
    }
    BuildChars();
}

// exchange stores the new value and returns the old one, so the layout is redone only on a real
// change. The alignment setters work the same way.
void BitmapText::SetLineSpacing(int iSourcePixels)
{
    if (std::exchange(m_iLineSpacing, iSourcePixels) != iSourcePixels)
        BuildChars();
}

void BitmapText::SetHorizAlign(HorizAlign align)
{
    if (std::exchange(m_HorizAlign, align) != align)
        BuildChars();
}

void BitmapText::SetVertAlign(VertAlign align)
{
    if (std::exchange(m_VertAlign, align) != align)
        BuildChars();
}

// Without a font this does nothing, so alignment and spacing may be set first; LoadFont lays out
// the text later.
void BitmapText::BuildChars()
{
    if (!m_pFont)
        return;
    // Remembered so that DrawPrimitives can tell when the font has changed under the finished
    // quads.
    m_iFontVersion = m_pFont->GetVersion();
    m_aVertices.clear();
    m_pTextures.clear();
    m_iLineWidths.clear();
    for (const std::u16string& sLine : m_wTextLines)
        m_iLineWidths.push_back(m_pFont->GetLineWidthInSourcePixels(sLine));
    m_fUnzoomedWidth = m_iLineWidths.empty() ? 0 : std::max(0, std::ranges::max(m_iLineWidths));
    if (m_wTextLines.empty())
        return;

    // A negative m_iLineSpacing stands for the font's own spacing.
    const int iLineSpacing = std::max(0, m_iLineSpacing >= 0 ? m_iLineSpacing : m_pFont->GetLineSpacing());
    // Three lines with a font height of 20 and a spacing of 24 are 20 + 2 * 24 = 68 high. With an
    // anchor.y of 0.5 the first baseline is 20 - 34 = -14 and the others are 10 and 34, so the
    // block is centered on 0.
    m_fUnzoomedHeight = m_pFont->GetHeight() + (std::ssize(m_wTextLines) - 1) * iLineSpacing;

    // Glyphs stay on whole pixels, or they would blur.
    const CoreVector2 anchor = GetAnchor(m_HorizAlign, m_VertAlign);
    int iBaseline = m_pFont->GetHeight() - RoundToInt(m_fUnzoomedHeight * anchor.y);
    for (size_t i = 0; i < m_wTextLines.size(); ++i, iBaseline += iLineSpacing)
        AppendLineQuads(m_wTextLines[i], -RoundToInt(m_iLineWidths[i] * anchor.x), iBaseline);
}

// Every character, spaces included, adds four vertices and one texture, so character i owns the
// i-th group of vertices. The other methods count on this. The corners run top left, bottom left,
// bottom right, top right, and ColorCharsByCorner relies on that order matching QUAD_CORNERS.
void BitmapText::AppendLineQuads(const std::u16string& sLine, int iX, int iBaseline)
{
    const auto append = [this](float x, float y, float u, float v)
    {
        CoreSpriteVertex& vertex = m_aVertices.emplace_back();
        vertex.p = {x, y, 0};
        vertex.t = {u, v};
    };

    for (char16_t c : sLine)
    {
        const glyph& g = m_pFont->GetGlyph(c);
        const float fLeft = iX + g.m_fHshift;
        const float fTop = iBaseline + g.m_pPage->m_fVshift;
        append(fLeft, fTop, g.m_TexRect.left, g.m_TexRect.top);
        append(fLeft, fTop + g.m_fHeight, g.m_TexRect.left, g.m_TexRect.bottom);
        append(fLeft + g.m_fWidth, fTop + g.m_fHeight, g.m_TexRect.right, g.m_TexRect.bottom);
        append(fLeft + g.m_fWidth, fTop, g.m_TexRect.right, g.m_TexRect.top);
        m_pTextures.push_back(g.m_pTexture);
        iX += g.m_iHadvance;
    }
}

void BitmapText::DrawPrimitives()
{
    // The quads hold texture pointers and coordinates from the font, so they must be renewed
    // before use if its version has moved on.
    if (m_iFontVersion != m_pFont->GetVersion())
        BuildChars();

    SetGlobalRenderStates();
    const TweenState& state = *m_pDrawState;
    if (state.diffuse[CORNER_TOP_LEFT].a != 0)
    {
        // The shadow comes first so that the text covers it. It uses the same vertices, moved by
        // the world matrix, which is restored afterwards.
        if (m_fShadowLength != 0)
        {
            DISPLAY->PushMatrix();
            DISPLAY->TranslateWorld(m_fShadowLength, m_fShadowLength, 0);
            ColorChars(GetShadowColor(state));
            DrawChars(false);
            DISPLAY->PopMatrix();
        }
        if (m_bRainbow)
            ColorCharsAsRainbow();
        else
            ColorCharsByCorner();
        DrawChars(false);
    }

    // Glow is a further pass over the text. Each pass must color the vertices anew, because
    // DrawChars may fade their alpha in place and a second fade would add to the first.
    if (state.glow.a > MIN_GLOW_ALPHA)
    {
        ColorChars(state.glow);
        DrawChars(true);
    }
}

void BitmapText::ColorChars(const CoreColor& color)
{
    const CoreVertexColor packed = color;
    for (CoreSpriteVertex& vertex : m_aVertices)
        vertex.c = packed;
}

// Steps through the vertices one corner at a time: corner 1 colors vertices 1, 5, 9 and so on. The
// gradient therefore spans each character, not the whole text.
void BitmapText::ColorCharsByCorner()
{
    for (size_t iCorner = 0; iCorner < QUAD_CORNERS.size(); ++iCorner)
    {
        const CoreVertexColor packed = m_pDrawState->diffuse[QUAD_CORNERS[iCorner]];
        for (size_t i = iCorner; i < m_aVertices.size(); i += NUM_CORNERS)
            m_aVertices[i].c = packed;
    }
}

void BitmapText::ColorCharsAsRainbow()
{
    // The start index grows by 5 a second. After 2 seconds it is 10, so character 0 takes entry 10
    // % 7 = 3 and character 1 entry 4, and the colors seem to run to the left.
    const size_t iFirstColor = TruncateToInt(CoreTimer::GetTimeSinceStart() * RAINBOW_STEPS_PER_SECOND);
    for (size_t i = 0; i < m_aVertices.size(); ++i)
        m_aVertices[i].c = RAINBOW_COLORS[(iFirstColor + i / NUM_CORNERS) % std::size(RAINBOW_COLORS)].GetValue();
}

// Text is faded, like it is cropped, by whole characters and only at the sides.
void BitmapText::FadeChars(size_t iFirst, size_t iEnd)
{
    const TweenState& state = *m_pDrawState;
    // Opacity rises from 0 at the cropped edge to the inner fade color's alpha at fSize. A tiny
    // fSize counts as no fade, which also keeps the division sound.
    const auto getOpacity = [&state](float fFromEdge, float fSize, float fWantedSize)
    {
        if (fSize <= MIN_FADE_SIZE)
            return 1.f;
        return std::clamp(fFromEdge / fSize, 0.f, 1.f) * GetInnerFadeColor(state, fSize, fWantedSize).a;
    };

    const RectF sizes = GetFadeSizes(state);
    for (size_t i = iFirst; i < iEnd; ++i)
    {
        // Positions count characters over all lines as if they were one row. Of ten, the first has
        // its middle at 0.05; with a left fade size of 0.2 and no crop its ratio is 0.25.
        const float fMiddle = (i + 0.5f) / m_pTextures.size();
        const float fOpacity = getOpacity(fMiddle - state.crop.left, sizes.left, state.fade.left) *
                               getOpacity(1 - state.crop.right - fMiddle, sizes.right, state.fade.right);
        for (CoreSpriteVertex& vertex : std::span(m_aVertices).subspan(i * NUM_CORNERS, NUM_CORNERS))
            vertex.c.a = std::clamp(TruncateToInt(vertex.c.a * fOpacity), 0, 255);
    }
}

void BitmapText::DrawChars(bool bGlow)
{
    const TweenState& state = *m_pDrawState;
    if (IsCroppedAway(state))
        return;

    const int iCount = static_cast<int>(m_pTextures.size());
    // Cropping drops whole characters: of ten, a left crop of 0.3 and a right crop of 0.2 leave
    // numbers 3 to 7. The clamps keep odd crop values from indexing outside the arrays.
    const int iFirst = std::clamp(RoundToInt(iCount * state.crop.left), 0, iCount);
    const int iEnd = std::clamp(RoundToInt(iCount - iCount * state.crop.right), 0, iCount);
    if (HasFade(state))
        FadeChars(iFirst, iEnd);

    // Neighbors that share a texture go out in one draw call, so textures A, A, B take two. The
    // inner loop always takes at least one character, since a texture equals itself, so the outer
    // loop ends.
    for (int iRunStart = iFirst, iRunEnd = iFirst; iRunStart < iEnd; iRunStart = iRunEnd)
    {
        while (iRunEnd < iEnd && m_pTextures[iRunEnd] == m_pTextures[iRunStart])
            ++iRunEnd;

        // Wrapping and the texture mode belong to what is bound, so they follow the texture.
        DISPLAY->ClearAllTextures();
        DISPLAY->SetTexture(0, m_pTextures[iRunStart]);
        DISPLAY->SetTextureWrapping(m_bTextureWrap);
        if (bGlow)
            DISPLAY->SetTextureModeGlow(state.glowmode);
        else
            DISPLAY->SetTextureModeModulate();
        DISPLAY->DrawQuads(&m_aVertices[iRunStart * NUM_CORNERS], (iRunEnd - iRunStart) * NUM_CORNERS);
    }
}

void BitmapText::HandleCommand(const ParsedCommand& command)
{
    static const CommandTable<BitmapText> COMMANDS = {
        {"wrapwidthpixels", [](BitmapText& text, CommandArgs& args) { text.SetWrapWidthPixels(args.GetArgInt(1)); }},
        {"maxwidth", [](BitmapText& text, CommandArgs& args) { text.SetMaxWidth(args.GetArgFloat(1)); }},
    };
    // Commands missing from the table go on to Actor.
    if (!RunCommandFromTable(COMMANDS, *this, command))
        Actor::HandleCommand(command);
}
