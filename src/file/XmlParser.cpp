#include "file/XmlParser.h"

#include "core/StringUtil.h"
#include "file/ByteSet.h"

#include <algorithm>

namespace
{
constexpr size_t NOT_FOUND = std::string_view::npos;
constexpr std::string_view TRIMMED_CHARACTERS = " \t\n\v\f\r";

// Profiles nest about ten deep. A file from a memory card must not be able to exhaust the stack.
constexpr int MAX_DEPTH = 256;

constexpr ByteSet TRIMMED(TRIMMED_CHARACTERS);

std::string_view Trim(std::string_view sText)
{
    const auto isKept = [](char c) { return !TRIMMED.Contains(c); };
    const auto itFirst = std::ranges::find_if(sText, isKept);
    const auto itLast = std::ranges::find_if(sText.rbegin(), sText.rend(), isKept).base();
    return itFirst < itLast ? std::string_view(itFirst, itLast) : std::string_view();
}

bool IsBlank(const CStdStr& sText)
{
    return sText.find_first_not_of(WHITE_SPACE) == NOT_FOUND;
}
} // namespace

bool XmlParser::LoadElement(XmlNode& node, int iDepth)
{
    // A declaration, "<?name ... ?>", is read like an empty element and then overwritten by what follows it.
    do
    {
        node.Clear();
        m_iPos = std::min(m_sText.find('<', m_iPos), m_sText.size());
        if (IsAt("</"))
            return true;
        if (iDepth > MAX_DEPTH && !AtEnd())
            return Fail(XML_ERROR_TOO_DEEP, "Elements are nested too deeply.");
        if (!LoadStartTag(node))
            return false;
        if (Skip(">"))
            return LoadContent(node, iDepth);

        ++m_iPos; // the '/' or '?'
        if (!Skip(">"))
            return Fail(XML_ERROR_ELEMENT_NOT_CLOSED, "Element must be closed.");
    } while (node.m_sName.starts_with('?'));
    return true;
}

// Stops at the '>', '/' or '?' that ends the tag.
bool XmlParser::LoadStartTag(XmlNode& node)
{
    if (!Skip("<"))
        return false;
    const std::optional<std::string_view> sName = TakeName(" />");
    if (!sName)
        return false;
    if (!sName->empty())
        node.m_sName = *sName;
    return LoadAttributes(node);
}

bool XmlParser::LoadAttributes(XmlNode& node)
{
    for (SkipSpaces(); !AtEnd(); SkipSpaces())
    {
        if (IsAt(">") || IsAt("/") || IsAt("?"))
            return true;

        const std::optional<std::string_view> sName = TakeName(" =");
        if (!sName)
            return Fail(XML_ERROR_BAD_ATTRIBUTE, FormatString("<%s> attribute has error ", node.m_sName.c_str()));

        XmlAttribute* pAttribute = node.AppendAttr(*sName);
        SkipSpaces();
        if (Skip("=") && !LoadAttributeValue(*pAttribute))
            return false;
    }
    return false;
}

bool XmlParser::LoadAttributeValue(XmlAttribute& attribute)
{
    SkipSpaces();
    for (const std::string_view sQuote : {"\"", "'"})
    {
        if (Skip(sQuote))
        {
            attribute.m_sValue = TakeValue(sQuote);
            return Skip(sQuote);
        }
    }
    attribute.m_sValue = TakeValue(" >");
    return true;
}

bool XmlParser::LoadContent(XmlNode& node, int iDepth)
{
    for (LoadText(node); !AtEnd(); LoadText(node))
    {
        // Half of all tags close an element: no child is made for those.
        m_iPos = std::min(m_sText.find('<', m_iPos), m_sText.size());
        if (Skip("</"))
            return LoadClosingTag(node);

        auto pChild = std::make_unique<XmlNode>();
        const bool bLoaded = LoadElement(*pChild, iDepth + 1);
        if (!pChild->m_sName.empty())
            node.AppendChild(std::move(pChild));
        if (!bLoaded)
            return false;
        if (Skip("</"))
            return LoadClosingTag(node);
    }
    return true;
}

// An element has one value: the first stretch of text in it that is not blank.
void XmlParser::LoadText(XmlNode& node)
{
    if (!IsBlank(node.m_sValue))
        return;
    if (CStdStr sValue = TakeValue("<"); !sValue.empty())
        node.m_sValue = std::move(sValue);
}

bool XmlParser::LoadClosingTag(const XmlNode& node)
{
    const char* szName = node.m_sName.c_str();

    SkipSpaces();
    const std::optional<std::string_view> sClosingName = TakeName(" >");
    if (!sClosingName)
        return Fail(XML_ERROR_MISSING_CLOSE_TAG, FormatString("it must be closed with </%s>", szName));

    ++m_iPos;
    if (*sClosingName == node.m_sName)
        return true;
    return Fail(XML_ERROR_MISMATCHED_CLOSE_TAG,
                FormatString("'<%s> ... </%s>' is not well-formed.", szName, std::string(*sClosingName).c_str()));
}

bool XmlParser::Skip(std::string_view sText)
{
    const bool bFound = IsAt(sText);
    if (bFound)
        m_iPos += sText.size();
    return bFound;
}

void XmlParser::SkipSpaces()
{
    m_iPos = std::min(m_sText.find_first_not_of(' ', m_iPos), m_sText.size());
}

// The text up to one of the given characters; nothing when none of them follows.
std::optional<std::string_view> XmlParser::TakeName(std::string_view sEnds)
{
    const size_t iEnd = FindAny(sEnds);
    if (iEnd == m_sText.size())
        return std::nullopt;
    const std::string_view sName = m_sText.substr(m_iPos, iEnd - m_iPos);
    m_iPos = iEnd;
    return sName;
}

// The text up to one of the given characters or the end, unescaped, trimmed and decoded as the options say.
CStdStr XmlParser::TakeValue(std::string_view sEnds)
{
    CStdStr sUnescaped;
    std::string_view sValue;
    if (m_Options.cEscape == '\0')
    {
        const size_t iEnd = FindAny(sEnds);
        sValue = m_sText.substr(m_iPos, iEnd - m_iPos);
        m_iPos = iEnd;
    }
    else
    {
        sUnescaped = TakeEscapedValue(sEnds);
        sValue = sUnescaped;
    }

    if (m_Options.bTrimValue)
        sValue = Trim(sValue);
    return m_Options.bDecodeEntities ? m_Options.entities.Decode(sValue) : CStdStr(sValue);
}

// The escape character is dropped, and the character behind it kept, even where it would end the text.
CStdStr XmlParser::TakeEscapedValue(std::string_view sEnds)
{
    CStdStr sValue;
    for (; !AtEnd() && sEnds.find(m_sText[m_iPos]) == NOT_FOUND; ++m_iPos)
    {
        if (m_sText[m_iPos] == m_Options.cEscape && ++m_iPos == m_sText.size())
            break;
        sValue += m_sText[m_iPos];
    }
    return sValue;
}

// Where the next of the given characters is, or the size of the text.
size_t XmlParser::FindAny(std::string_view sCharacters) const
{
    if (AtEnd())
        return m_sText.size();
    if (sCharacters.size() == 1)
        return std::min(m_sText.find(sCharacters.front(), m_iPos), m_sText.size());
    return m_iPos + ByteSet(sCharacters).FindIn(m_sText.substr(m_iPos));
}

bool XmlParser::Fail(XmlError error, const CStdStr& sMessage)
{
    m_Options.RecordError(error, m_iPos, sMessage);
    return false;
}
