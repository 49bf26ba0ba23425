/*
 * Gathers what an INI file and a texture's file name say about one font page into a
 * FontPageSettings. The section "common" is read first and the page's own section second, into the
 * same settings, so the page has the last word. Keys either set measures or map characters to
 * frames; a page that ends up with no characters gets a set chosen by its frame count. Bad MAP
 * keys are logged and skipped, while bad RANGE and LINE keys throw.
 */
#include "theme/FontPageSettings.h"

#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/Regex.h"
#include "core/StringUtil.h"
#include "core/Utf8.h"
#include "display/CoreTexture.h"
#include "file/IniFile.h"
#include "rules/GameManager.h"
#include "theme/FontCharAliases.h"
#include "theme/FontCharmaps.h"
#include "theme/FontFiles.h"

#include <algorithm>
#include <optional>

namespace
{
// ParseNumber lets numbers up to 16777215 through, so without this limit one range could add
// millions of entries.
constexpr int MAX_GLYPHS_IN_RANGE = 0x4000;
constexpr char16_t NO_BREAK_SPACE = 0xA0;

// Far beyond any real frame or character, yet low enough to add a range to.
constexpr long LARGEST_NUMBER = 0xFFFFFF;

// Reads the leading number and ignores what follows; text without one gives 0. The clamp comes
// before the cast, so a huge value ends at the limit instead of being cut to an arbitrary int.
int ParseNumber(const CStdStr& s, int iBase)
{
    return static_cast<int>(std::clamp(std::strtol(s.c_str(), nullptr, iBase), -LARGEST_NUMBER, LARGEST_NUMBER));
}

// "U+2605", one character as it stands, or an alias.
std::optional<char16_t> ParseCharacter(const CStdStr& sSpec)
{
    // "U+2605" gives 0x2605, while a code above 0xFFFF is refused because it doesn't fit a
    // char16_t. If the rest is not hexadecimal, the text may still be an alias.
    if (sSpec.starts_with("U+") && IsHexString(sSpec.substr(2)))
    {
        const int iCode = ParseNumber(sSpec.substr(2), 16);
        return iCode <= 0xFFFF ? std::optional<char16_t>(iCode) : std::nullopt;
    }
    // The first byte tells how long its UTF-8 sequence is; if that is the whole text, it is a
    // single character. This goes before the aliases, whose names are all longer.
    if (!sSpec.empty() && Utf8SequenceLength(sSpec[0]) == sSpec.GetLength())
        return Utf8ToCodepoint(sSpec);
    if (char16_t c = 0; FontCharAliases::GetChar(sSpec, c))
        return c;
    return std::nullopt;
}

class SettingsReader
{
public:
    SettingsReader(const IniFile& ini, FontPageSettings& settings) : m_Ini(ini), m_Settings(settings)
    {
        CoreTexture::GetFrameDimensionsFromFileName(settings.m_sTexturePath, &m_iFramesWide, &m_iFramesHigh);
    }

    void ReadSection(const CStdStr& sSection, const CStdStr& sChars)
    {
        // Character i is shown by frame i, taken byte by byte; the cast keeps bytes above 0x7F
        // from becoming negative keys. As this runs for both sections, the list overrides mappings
        // from "common" and gives way only to those in the page's own section.
        for (int i = 0; i < sChars.GetLength(); ++i)
            m_Settings.m_CharToGlyphNo[static_cast<unsigned char>(sChars[i])] = i;
        ReadMeasures(sSection);
        if (const IniFile::KeyMap* pKeys = m_Ini.GetSection(sSection))
            for (const auto& [sKey, sValue] : *pKeys)
                ReadKey(ToUpperCopy(sKey), sValue);
    }

    void MapByFrameCount()
    {
        // A grid of 16 x 8 has 128 frames and gets "ascii". Each set has exactly as many positions
        // as its frame count, so mapping all of it from frame 0 fits.
        static const std::map<int, const char*> SET_BY_FRAME_COUNT = {{128, "ascii"}, {256, "cp1252"}, {15, "numbers"}};
        if (const auto it = SET_BY_FRAME_COUNT.find(m_iFramesWide * m_iFramesHigh); it != SET_BY_FRAME_COUNT.end())
            m_Settings.MapRange(it->second, 0, 0, FontPageSettings::ALL);
        else
            LOG->Trace("Font page \"%s\" has no characters", m_Settings.m_sTexturePath.c_str());
    }

private:
    const char* GetIniPath() const { return m_Ini.GetPath().c_str(); }

    void ReadPixels(const CStdStr& sSection, const CStdStr& sKey, int& iOut) const
    {
        m_Ini.GetValue(sSection, sKey, iOut);
        // The limit also applies to a value that no key has set, so DERIVED must lie within it to
        // be recognised later.
        iOut = FontPageSettings::LimitPixels(iOut);
    }

    void ReadMeasures(const CStdStr& sSection)
    {
        ReadPixels(sSection, "DrawExtraPixelsLeft", m_Settings.m_iDrawExtraPixelsLeft);
        ReadPixels(sSection, "DrawExtraPixelsRight", m_Settings.m_iDrawExtraPixelsRight);
        ReadPixels(sSection, "AddToAllWidths", m_Settings.m_iAddToAllWidths);
        m_Ini.GetValue(sSection, "ScaleAllWidthsBy", m_Settings.m_fScaleAllWidthsBy);
        ReadPixels(sSection, "LineSpacing", m_Settings.m_iLineSpacing);
        ReadPixels(sSection, "Top", m_Settings.m_iTop);
        ReadPixels(sSection, "Baseline", m_Settings.m_iBaseline);
        ReadPixels(sSection, "DefaultWidth", m_Settings.m_iDefaultWidth);
        ReadPixels(sSection, "AdvanceExtraPixels", m_Settings.m_iAdvanceExtraPixels);
        m_Ini.GetValue(sSection, "TextureHints", m_Settings.m_sTextureHints);
    }

    // The key arrives in upper case, so "map" works like "MAP", and a lower-case letter has to be
    // mapped by its code, as in "MAP U+0061". A bare number is a frame whose width is being set.
    // Other keys are ignored here, among them the measures, which ReadMeasures looks up by name.
    void ReadKey(const CStdStr& sKey, const CStdStr& sValue)
    {
        if (IsUnsignedInteger(sKey))
            m_Settings.m_GlyphWidths[StringToInt(sKey)] = ParseNumber(sValue, 10);
        else if (sKey.starts_with("MAP "))
            ReadMap(sKey, ParseNumber(sValue, 10));
        else if (sKey.starts_with("RANGE "))
            ReadRange(sKey, ParseNumber(sValue, 10));
        else if (sKey.starts_with("LINE "))
            ReadLine(sKey, sValue);
    }

    // Without a space, find gives npos, which wraps to 0 when 1 is added, so the whole text comes
    // back.
    static CStdStr AfterFirstWord(const CStdStr& s) { return s.substr(s.find(' ') + 1); }

    // MAP [game] character=frame
    void ReadMap(const CStdStr& sKey, int iFrame)
    {
        CStdStr sSpec = AfterFirstWord(sKey);
        const Game* pGame = nullptr;
        // A second space means that a game comes first: "DANCE LEFT" is split into the game
        // "DANCE" and the character "LEFT".
        if (const int iSpace = sSpec.Find(' '); iSpace != -1)
        {
            pGame = GameManager::StringToGameType(sSpec.Left(iSpace));
            if (!pGame)
                return LOG->Warn("Font definition '%s' uses unknown game type '%s'", GetIniPath(),
                                 sSpec.Left(iSpace).c_str());
            sSpec = AfterFirstWord(sSpec);
        }

        const std::optional<char16_t> c = ParseCharacter(sSpec);
        if (!c)
            return LOG->Warn("Font definition '%s' has an invalid value '%s'.", GetIniPath(), sKey.c_str());
        m_Settings.m_CharToGlyphNo[pGame ? MakeGameGlyph(*c, pGame) : *c] = iFrame;
    }

    // RANGE set [#first-last]=frame
    void ReadRange(const CStdStr& sKey, int iFirstFrame)
    {
        // "RANGE CP1252 #80-9F" yields the set "CP1252", the whole optional part, "80" and "9F".
        // That makes iFirst 128 and iCount 32, so with the value 0 the set's positions 128 to 159
        // go to frames 0 to 31. For the set "Unicode" the two numbers are character codes instead.
        static const Regex RANGE("^RANGE ([A-Z0-9\\-]+)( ?#([0-9A-F]+)-([0-9A-F]+))?$");
        const auto fail = [&](const CStdStr& sReason)
        {
            CoreException::Throw("Font definition '%s' has an invalid range '%s': %s", GetIniPath(), sKey.c_str(),
                                 sReason.c_str());
        };

        std::vector<CStdStr> asParts;
        if (!RANGE.Match(sKey, asParts))
            fail("parse error");

        int iFirst = 0;
        int iCount = FontPageSettings::ALL;
        // Without the "#" part the whole set is mapped from its start.
        if (asParts.size() > 1 && !asParts[1].empty())
        {
            iFirst = ParseNumber(asParts[2], 16);
            const int iLast = ParseNumber(asParts[3], 16);
            if (iLast < iFirst)
                fail(FormatString("%i < %i.", iLast, iFirst));
            iCount = iLast - iFirst + 1;
        }
        if (const CStdStr sError = m_Settings.MapRange(asParts[0], iFirst, iFirstFrame, iCount); !sError.empty())
            fail(sError + ".");
    }

    // LINE row=characters
    void ReadLine(const CStdStr& sKey, const CStdStr& sValue)
    {
        if (!IsUnsignedInteger(AfterFirstWord(sKey)))
            CoreException::Throw("The font definition \"%s\" has an invalid line '%s'", GetIniPath(), sKey.c_str());
        const int iRow = StringToInt(AfterFirstWord(sKey));
        // Rows count from 0. This check and the one on the length keep the frames inside the grid.
        if (iRow >= m_iFramesHigh)
            CoreException::Throw("The font definition \"%s\" tries to assign line %i, but the font is only %i "
                                 "characters high",
                                 GetIniPath(), iRow, m_iFramesHigh);

        const std::u16string sChars = Utf8ToWide(sValue);
        const int iLength = static_cast<int>(sChars.size());
        if (iLength > m_iFramesWide)
            CoreException::Throw("The font definition \"%s\" assigns %i characters to row %i (\"%s\"), but the font "
                                 "only has %i characters wide",
                                 GetIniPath(), iLength, iRow, sValue.c_str(), m_iFramesWide);
        for (int i = 0; i < iLength; ++i)
            m_Settings.m_CharToGlyphNo[sChars[i]] = iRow * m_iFramesWide + i;
    }

    const IniFile& m_Ini;
    FontPageSettings& m_Settings;
    int m_iFramesWide = 1;
    int m_iFramesHigh = 1;
};
} // namespace

int FontPageSettings::LimitPixels(int iPixels)
{
    constexpr int MOST_PIXELS = 4096;
    return std::clamp(iPixels, -MOST_PIXELS, MOST_PIXELS);
}

longchar MakeGameGlyph(char16_t c, const Game* pGame)
{
    // The game goes above bit 24, clear of the character. Adding 1 keeps the first game apart from
    // plain characters: index 0 with 'A' gives 0x01000041, not 0x41.
    return static_cast<longchar>(GameManager::GetIndexFromGame(pGame) + 1) << 24 | c;
}

// Returns an empty text on success and otherwise the reason, to which ReadRange adds the file and
// key. Both kinds of set are checked before the first entry is written, so a failure leaves the
// map unchanged.
CStdStr FontPageSettings::MapRange(const CStdStr& sSet, int iFirst, int iFirstFrame, int iCount)
{
    if (sSet.EqualsNoCase("Unicode"))
    {
        if (iCount == ALL)
            return "Can't map all of Unicode to one font page";
        if (iCount > MAX_GLYPHS_IN_RANGE)
            return FormatString("Can't map %i glyphs to one font page", iCount);
        for (int i = 0; i < iCount; ++i)
            m_CharToGlyphNo[iFirst + i] = iFirstFrame + i;
        return "";
    }

    const std::u16string* pSet = FontCharmaps::GetCharMap(sSet);
    if (!pSet)
        return "Unknown mapping";
    // "numbers" has 15 positions, so starting at 10 leaves 5: "#A-E" fits, while "#A-F" asks for 6
    // and overflows. A start beyond the set makes this negative, which is refused even when all
    // the rest is wanted.
    const int iRemaining = static_cast<int>(pSet->size()) - iFirst;
    if (iCount == ALL)
        iCount = iRemaining;
    if (iRemaining < 0 || iCount > iRemaining)
        return "Map overflow";

    // A placeholder is skipped but still uses up its frame, so the characters after it keep their
    // places.
    for (int i = 0; i < iCount; ++i)
        if (const char16_t c = (*pSet)[iFirst + i]; c != FontCharmaps::PLACEHOLDER)
            m_CharToGlyphNo[c] = iFirstFrame + i;
    return "";
}

FontPageSettings LoadFontPageSettings(const IniFile& ini, const CStdStr& sPagePath, const CStdStr& sChars)
{
    FontPageSettings settings;
    settings.m_sTexturePath = sPagePath;

    SettingsReader reader(ini, settings);
    reader.ReadSection("common", sChars);
    reader.ReadSection(GetFontPageName(sPagePath), sChars);

    std::map<longchar, int>& frames = settings.m_CharToGlyphNo;
    // This waits until both sections are read, since a single mapped character in either turns the
    // guess off.
    if (frames.empty())
        reader.MapByFrameCount();
    // The no-break space shares the space's frame, replacing any mapping of its own; it comes last
    // so that a space from the fallback set counts too.
    if (const auto it = frames.find(' '); it != frames.end())
        frames[NO_BREAK_SPACE] = it->second;
    return settings;
}
