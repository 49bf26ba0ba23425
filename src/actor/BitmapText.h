#pragma once

#include "actor/Actor.h"
#include "display/CoreSpriteVertex.h"

#include <memory>
#include <string>
#include <vector>

class CoreTexture;
class Font;

// Names the environment variable that makes every text an actor takes go to the log.
inline constexpr const char* TEXT_LOG_VARIABLE = "TORVELL_LOG_TEXTS";

// Lines of UTF-8 text in a bitmap font, with a drop shadow of 4 unless told otherwise. A font must be loaded
// before any text is set. The quads are built when the text changes, so setting the same text again and drawing
// allocate nothing. Copies share the font.
class BitmapText : public Actor
{
public:
    static constexpr int NO_WRAP = -1;

    BitmapText();

    bool LoadFromFont(const CStdStr& sFontPath);
    // Frame i of the texture shows character i.
    bool LoadFromTextureAndChars(const CStdStr& sTexturePath, const CStdStr& sChars);
    const Font* GetFont() const { return m_pFont.get(); }

    // The alternate is shown instead when the font can show all of it but not all of the text.
    // Without a wrap width the present one stays.
    void SetText(const CStdStr& sText, const CStdStr& sAlternate = "", int iWrapWidthPixels = NO_WRAP);
    bool WillUseAlternateText(const CStdStr& sText, const CStdStr& sAlternate) const;
    const CStdStr& GetText() const { return m_sText; }
    const std::vector<std::u16string>& GetLines() const { return m_wTextLines; }

    void SetWrapWidthPixels(int iWrapWidthPixels);
    // Wider text is squeezed to this width; 0 means no limit.
    void SetMaxWidth(float fMaxWidth);
    float GetMaxWidth() const { return m_fMaxWidth; }
    // Sets the text with each line that is wider than the maximum width shortened from its middle, rather than the
    // whole text squeezed for one long line. Without a maximum width the text is set as it is.
    void SetTextShortened(const CStdStr& sText);
    // Drops characters from the end of each line until it fits.
    void CropToWidth(int iMaxWidthInSourcePixels);
    // From one line's baseline to the next, in the font's pixels, in place of the font's own spacing; negative
    // gives the font's back.
    void SetLineSpacing(int iSourcePixels);
    // Each character takes the next of the theme's rainbow colours.
    void SetRainbow(bool b) { m_bRainbow = b; }

    using Actor::SetHorizAlign;
    using Actor::SetVertAlign;
    void SetHorizAlign(HorizAlign align) override;
    void SetVertAlign(VertAlign align) override;
    bool EarlyAbortDraw() override { return m_wTextLines.empty(); }
    void DrawPrimitives() override;
    void HandleCommand(const ParsedCommand& command) override;

protected:
    std::shared_ptr<Font> m_pFont; // one reference of the font manager
    CStdStr m_sText;
    std::vector<std::u16string> m_wTextLines;
    std::vector<int> m_iLineWidths;
    int m_iWrapWidthPixels = NO_WRAP;
    int m_iLineSpacing = -1;
    float m_fMaxWidth = 0;
    bool m_bRainbow = false;

private:
    void LoadFont(const CStdStr& sPath, const CStdStr& sChars);
    void BreakIntoLines();
    void AppendWrapped(const CStdStr& sLine);
    void BuildChars();
    void AppendLineQuads(const std::u16string& sLine, int iX, int iBaseline);
    void UpdateBaseZoom();
    void ColorChars(const CoreColor& color);
    void ColorCharsByCorner();
    void ColorCharsAsRainbow();
    void FadeChars(size_t iFirst, size_t iEnd);
    void DrawChars(bool bGlow);

    std::vector<CoreSpriteVertex> m_aVertices; // four for each character
    std::vector<CoreTexture*> m_pTextures;     // one for each character
    int m_iFontVersion = 0;                    // of the font, when the quads were built
};
