/*
 * Builds one table from characters to glyphs and answers text measurements from it. Loading runs
 * recursively: imported fonts are merged first and the font's own pages are added after them, so
 * its own glyphs replace imported ones. The table points into pages that the font owns, so the two
 * are filled and cleared together.
 */
#include "theme/Font.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "file/IniFile.h"
#include "rules/GameState.h"
#include "theme/FontFiles.h"
#include "theme/ThemeManager.h"

#include <algorithm>

void Font::Load(const CStdStr& sPath, const CStdStr& sChars)
{
    Unload();
    path = sPath;
    m_sChars = sChars;
    LoadFiles({});
}

void Font::Unload()
{
    // The table and m_pDefault point into the pages, so neither may outlive them.
    m_iCharToGlyph.clear();
    m_pDefault = nullptr;
    m_apPages.clear();
    ++m_iVersion;
}

void Font::Reload()
{
    ASSERT(!path.empty());
    Load(path, m_sChars);
}

// The list is passed by value, so each branch has its own: two imports may share a third font,
// while A importing B importing A throws with the chain A, B, A.
void Font::LoadFiles(std::vector<CStdStr> asImporters)
{
    const bool bOutermost = asImporters.empty();
    const bool bImportsItself = std::ranges::count(asImporters, path) != 0;
    asImporters.push_back(path);
    if (bImportsItself)
        CoreException::Throw("Font import recursion detected\n%s", JoinStrings("\n", asImporters).c_str());
    CHECKPOINT_M(FormatString("Font::Load(\"%s\",\"%s\").", path.c_str(), m_sChars.c_str()));

    const FontPaths files = GetFontPaths(path);
    if (files.sIniPath.empty() && files.asPagePaths.empty())
        CoreException::Throw("The font '%s' has neither an INI file nor a page.", path.c_str());

    IniFile ini;
    if (!files.sIniPath.empty())
        ini.ReadFile(files.sIniPath);
    ini.RenameSection("Char Widths", "main");

    // Nested fonts skip this, because "Common default" would otherwise import itself and end in
    // the recursion error above.
    if (bOutermost)
        Import("Common default", asImporters);
    if (CStdStr sImports; ini.GetValue("main", "import", sImports))
        for (const CStdStr& sName : SplitString(sImports, ","))
            Import(sName, asImporters);

    for (const CStdStr& sPagePath : files.asPagePaths)
    {
        const FontPage& page = AddPage(LoadFontPageSettings(ini, sPagePath, m_sChars));
        // The first page replaces a default taken from an import, and a later page named "main"
        // replaces the first.
        if (sPagePath == files.asPagePaths.front() || GetFontPageName(sPagePath) == "main")
            m_pDefault = &page;
    }

    // This follows the imports and the pages so that capitals from both are covered.
    if (bool bCapitalsOnly = false; ini.GetValue("main", "CapitalsOnly", bCapitalsOnly) && bCapitalsOnly)
        MapLowerCaseToCapitals();
    if (m_iCharToGlyph.empty())
        LOG->Warn("Font %s has no characters", path.c_str());
}

void Font::Import(const CStdStr& sName, const std::vector<CStdStr>& asImporters)
{
    Font imported;
    // The path is set here and LoadFiles called directly, since Load would lose the list of
    // importers.
    imported.path = THEME->GetPathF("", sName, true);
    if (imported.path.empty())
        return LOG->Warn("Font \"%s\" imports a font \"%s\" that doesn't exist", path.c_str(), sName.c_str());
    imported.LoadFiles(asImporters);
    MergeFont(imported);
}

void Font::MergeFont(Font& other)
{
    if (!m_pDefault)
        m_pDefault = other.m_pDefault;
    for (const auto& [c, pGlyph] : other.m_iCharToGlyph)
        m_iCharToGlyph[c] = pGlyph;
    // Only the owning pointers move, not the pages, so the addresses just copied into the table
    // stay valid.
    std::ranges::move(other.m_apPages, std::back_inserter(m_apPages));
    other.Unload();
}

const FontPage& Font::AddPage(const FontPageSettings& settings)
{
    const FontPage& page = *m_apPages.emplace_back(std::make_unique<FontPage>(settings));
    for (const auto& [c, iFrame] : page.m_iCharToGlyphNo)
        m_iCharToGlyph[c] = &page.glyphs[iFrame];
    return page;
}

void Font::MapLowerCaseToCapitals()
{
    for (longchar c = 'A'; c <= 'Z'; ++c)
        if (const auto it = m_iCharToGlyph.find(c); it != m_iCharToGlyph.end())
            m_iCharToGlyph[c - 'A' + 'a'] = it->second;
}

const glyph& Font::GetDefaultGlyph() const
{
    const auto it = m_iCharToGlyph.find(DEFAULT_GLYPH);
    if (it == m_iCharToGlyph.end())
        CoreException::Throw("The default glyph is missing from the font '%s'", path.c_str());
    return *it->second;
}

const glyph& Font::GetGlyph(char16_t c) const
{
    auto it = m_iCharToGlyph.end();
    if (GAMESTATE && GAMESTATE->m_pCurGame)
        it = m_iCharToGlyph.find(MakeGameGlyph(c, GAMESTATE->m_pCurGame));
    if (it == m_iCharToGlyph.end())
        it = m_iCharToGlyph.find(c);
    return it != m_iCharToGlyph.end() ? *it->second : GetDefaultGlyph();
}

bool Font::IsCompleteForString(std::u16string_view sText) const
{
    // Glyphs are compared by address, so a character mapped to the default glyph's own frame also
    // counts as missing.
    const glyph* pDefault = &GetDefaultGlyph();
    // A line break is never drawn, so it needs no glyph.
    return std::ranges::none_of(sText, [&](char16_t c) { return c != '\n' && &GetGlyph(c) == pDefault; });
}

int Font::GetLineWidthInSourcePixels(std::u16string_view sText) const
{
    int iWidth = 0;
    for (char16_t c : sText)
        iWidth += GetGlyph(c).m_iHadvance;
    return iWidth;
}
