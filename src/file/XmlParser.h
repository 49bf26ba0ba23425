#pragma once

#include "file/XmlNode.h"

// Reads one text into a tree, for XmlNode::Load. It stops at the first fault and leaves what it has built.
class XmlParser
{
public:
    XmlParser(std::string_view sText, XmlParseOptions& options) : m_sText(sText), m_Options(options) {}

    // Reads the next element. When a closing tag comes first, it stops in front of that.
    bool LoadElement(XmlNode& node, int iDepth = 0);
    size_t GetPosition() const { return m_iPos; }

private:
    bool LoadStartTag(XmlNode& node);
    bool LoadAttributes(XmlNode& node);
    bool LoadAttributeValue(XmlAttribute& attribute);
    bool LoadContent(XmlNode& node, int iDepth);
    void LoadText(XmlNode& node);
    bool LoadClosingTag(const XmlNode& node);

    bool AtEnd() const { return m_iPos >= m_sText.size(); }
    bool IsAt(std::string_view sText) const { return m_sText.substr(m_iPos).starts_with(sText); }
    bool Skip(std::string_view sText);
    void SkipSpaces();
    std::optional<std::string_view> TakeName(std::string_view sEnds);
    CStdStr TakeValue(std::string_view sEnds);
    CStdStr TakeEscapedValue(std::string_view sEnds);
    size_t FindAny(std::string_view sCharacters) const;
    bool Fail(XmlError error, const CStdStr& sMessage);

    std::string_view m_sText;
    XmlParseOptions& m_Options;
    size_t m_iPos = 0;
};
