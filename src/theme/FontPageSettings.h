#pragma once

#include "core/CStdStr.h"

#include <cstdint>
#include <map>

class IniFile;
struct Game;

// A code point in the low 16 bits. A glyph that is meant for one game only has that game in the top 8.
using longchar = uint32_t;

longchar MakeGameGlyph(char16_t c, const Game* pGame);

// What a font's INI file says about one page.
struct FontPageSettings
{
    static constexpr int DERIVED = -1; // from the size of a frame
    static constexpr int ALL = -1;

    // Far beyond any real glyph, yet small enough to add up a text of them.
    static int LimitPixels(int iPixels);

    // Maps iCount characters of a character set, or of "Unicode", from its position iFirst on to consecutive
    // frames. Returns the reason when it cannot, else the empty text.
    CStdStr MapRange(const CStdStr& sSet, int iFirst, int iFirstFrame, int iCount);

    CStdStr m_sTexturePath;
    int m_iDrawExtraPixelsLeft = 0;
    int m_iDrawExtraPixelsRight = 0;
    int m_iAddToAllWidths = 0;
    float m_fScaleAllWidthsBy = 1;
    int m_iLineSpacing = DERIVED;
    int m_iTop = DERIVED;
    int m_iBaseline = DERIVED;
    int m_iDefaultWidth = DERIVED;
    int m_iAdvanceExtraPixels = 1;
    CStdStr m_sTextureHints = "default";
    std::map<longchar, int> m_CharToGlyphNo;
    std::map<int, int> m_GlyphWidths; // by frame
};

// Reads the section "common" and then the page's own. The bytes of sChars are shown by the first frames.
// Throws CoreException for a broken mapping; the frames are not yet checked against the texture.
FontPageSettings LoadFontPageSettings(const IniFile& ini, const CStdStr& sPagePath, const CStdStr& sChars);
