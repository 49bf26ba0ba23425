#pragma once

#include "theme/FontPage.h"

#include <string_view>
#include <unordered_map>

// A bitmap font: its own pages and those of the fonts it imports, which always include the theme's
// "Common default". Get one from FONT. A broken definition throws CoreException.
class Font
{
public:
    // Shown for every character that the font lacks.
    static constexpr char16_t DEFAULT_GLYPH = 0xF8FF;

    void Load(const CStdStr& sPath, const CStdStr& sChars = "");
    void Unload();
    void Reload();
    const CStdStr& GetPath() const { return path; }
    // Changes with every Load and Unload, after which the glyphs and textures handed out before are gone.
    int GetVersion() const { return m_iVersion; }

    // The current game's glyph for the character, else the plain one, else the default glyph.
    const glyph& GetGlyph(char16_t c) const;
    bool IsCompleteForString(std::u16string_view sText) const;
    int GetLineWidthInSourcePixels(std::u16string_view sText) const;
    int GetHeight() const { return m_pDefault ? m_pDefault->m_iHeight : 0; }
    int GetLineSpacing() const { return m_pDefault ? m_pDefault->m_iLineSpacing : 0; }

    int m_iRefCount = 1; // kept by the font manager

private:
    // asImporters are the paths of the fonts whose loading led here, outermost first.
    void LoadFiles(std::vector<CStdStr> asImporters);
    void Import(const CStdStr& sName, const std::vector<CStdStr>& asImporters);
    void MergeFont(Font& other);
    const FontPage& AddPage(const FontPageSettings& settings);
    void MapLowerCaseToCapitals();
    const glyph& GetDefaultGlyph() const;

    CStdStr path;
    CStdStr m_sChars;
    std::vector<std::unique_ptr<FontPage>> m_apPages;
    const FontPage* m_pDefault = nullptr;
    std::unordered_map<longchar, const glyph*> m_iCharToGlyph;
    int m_iVersion = 0;
};
