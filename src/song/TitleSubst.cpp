/*
 * Rewrites the title, subtitle and artist of a song or course by rules read from a text file. The
 * constructor runs Load, which collects tag lines into one TitleTrans until a closing line and
 * keeps it if it stood in the wanted section. Subst then asks each kept rule whether it matches
 * and lets it change the fields in place. The FIELDS table drives parsing, matching and replacing
 * alike, so the three steps agree on which tag belongs to which field.
 */
#include "song/TitleSubst.h"

#include "core/CoreLog.h"
#include "core/Regex.h"
#include "core/StringUtil.h"
#include "core/Utf8.h"
#include "file/CoreFile.h"
#include "theme/FontCharAliases.h"

#include <array>

namespace
{
constexpr const char* TRANSLATION_FILE = "Data/Translation.dat";

// The tags of a field are its name followed by "From", "To" or "TransTo".
struct Field
{
    const char* szName;
    // These member pointers serve both the song's fields and a rule's replacements, as both are
    // TitleFields.
    CStdStr TitleFields::*pText;
    CStdStr TitleFields::*pTranslit;
};

constexpr std::array<Field, 3> FIELDS = {{
    {"Title", &TitleFields::Title, &TitleFields::TitleTranslit},
    {"Subtitle", &TitleFields::Subtitle, &TitleFields::SubtitleTranslit},
    {"Artist", &TitleFields::Artist, &TitleFields::ArtistTranslit},
}};

void Replace(CStdStr& sText, const CStdStr& sReplacement)
{
    // An empty replacement already means "no change", so emptying a field needs this special word.
    sText = sReplacement == "-erase-" ? CStdStr() : sReplacement;
    FontCharAliases::ReplaceMarkers(sText);
}
} // namespace

// One rule. An empty pattern matches any text, and an empty replacement changes nothing.
struct TitleTrans
{
    void ReadTag(const CStdStr& sName, const CStdStr& sValue);
    bool Matches(const TitleFields& fields) const;
    void Apply(TitleFields& fields) const;

    std::array<Regex, FIELDS.size()> from{Regex(), Regex(), Regex()};
    TitleFields to;
    bool bTransliterate = true;
};

void TitleTrans::ReadTag(const CStdStr& sName, const CStdStr& sValue)
{
    for (size_t i = 0; i < FIELDS.size(); ++i)
    {
        const CStdStr sField = FIELDS[i].szName;
        // The parentheses anchor every alternative: "a|b" becomes "^(a|b)$", while "^a|b$" would
        // also match "abc".
        if (sName.EqualsNoCase(sField + "From"))
            from[i].Set("^(" + sValue + ")$");
        else if (sName.EqualsNoCase(sField + "To"))
            to.*FIELDS[i].pText = sValue;
        else if (sName.EqualsNoCase(sField + "TransTo"))
            to.*FIELDS[i].pTranslit = sValue;
        else
            continue;
        return;
    }
    LOG->Warn("Unknown TitleSubst tag: \"%s\"", sName.c_str());
}

bool TitleTrans::Matches(const TitleFields& fields) const
{
    for (size_t i = 0; i < FIELDS.size(); ++i)
    {
        if (!from[i].IsMatch(fields.*FIELDS[i].pText))
            return false;
    }
    return true;
}

void TitleTrans::Apply(TitleFields& fields) const
{
    for (const Field& field : FIELDS)
    {
        CStdStr& sText = fields.*field.pText;
        CStdStr& sTranslit = fields.*field.pTranslit;
        const CStdStr& sNewText = to.*field.pText;
        const CStdStr& sNewTranslit = to.*field.pTranslit;

        if (!sNewText.empty() && sNewText != sText)
        {
            // The old text must be saved before Replace overwrites it. With TitleTo "B", a title
            // "A" becomes "B" and its transliteration "A"; a TitleTransTo, applied afterwards,
            // overrides that "A".
            if (bTransliterate)
                sTranslit = sText;
            Replace(sText, sNewText);
        }
        if (!sNewTranslit.empty())
            Replace(sTranslit, sNewTranslit);
    }
}

TitleSubst::TitleSubst(const CStdStr& sSection)
{
    Load(TRANSLATION_FILE, sSection);
}

// Defined here because the header only declares TitleTrans, and destroying the vector needs the
// complete type.
TitleSubst::~TitleSubst() = default;

void TitleSubst::Subst(TitleFields& fields) const
{
    for (const TitleTrans& rule : m_Rules)
    {
        if (rule.Matches(fields))
            rule.Apply(fields);
    }
}

void TitleSubst::Load(const CStdStr& sPath, const CStdStr& sSection)
{
    CoreFile file;
    if (!file.Open(sPath))
        return LOG->Trace("Error opening %s: %s", sPath.c_str(), file.GetError().c_str());

    TitleTrans rule;
    CStdStr sCurrentSection, sLine;
    int iResult = 0;
    while ((iResult = file.GetLine(sLine)) > 0)
    {
        StripByteOrderMark(sLine);
        TrimChars(sLine);
        if (sLine.empty() || sLine[0] == '#')
            continue;

        if (sLine.EqualsNoCase("DontTransliterate"))
            rule.bTransliterate = false;
        else if (const int iColon = sLine.Find(':'); iColon != -1)
        {
            // Splits at the first colon, so "TitleFrom: a:b" gives the value "a:b".
            CStdStr sValue = sLine.substr(iColon + 1);
            TrimLeftChars(sValue);
            rule.ReadTag(sLine.Left(iColon), sValue);
        }

        // A rule counts only once a line starting with '*' or '[' closes it. It is stored before
        // the section name changes below, since it belongs to the section it stood in.
        if (sLine[0] == '*' || sLine[0] == '[')
        {
            if (sCurrentSection.EqualsNoCase(sSection))
                m_Rules.push_back(rule);
            rule = TitleTrans();
        }
        if (sLine[0] == '[' && sLine.back() == ']')
            sCurrentSection = sLine.substr(1, sLine.size() - 2);
    }
    if (iResult < 0)
        LOG->Trace("Error reading %s: %s", sPath.c_str(), file.GetError().c_str());
}
