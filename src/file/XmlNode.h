#pragma once

#include "core/CStdStr.h"
#include "file/XmlEntityTable.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CoreFile;
class XmlNode;

enum XmlError
{
    XML_ERROR_NONE,
    XML_ERROR_ELEMENT_NOT_CLOSED,
    XML_ERROR_MISSING_CLOSE_TAG,
    XML_ERROR_MISMATCHED_CLOSE_TAG,
    XML_ERROR_BAD_ATTRIBUTE,
    XML_ERROR_READ_FAILED,
    XML_ERROR_TOO_DEEP
};

// How to read, and the first error of the reads made with these options.
struct XmlParseOptions
{
    bool bTrimValue = true;
    bool bDecodeEntities = true;
    XmlEntityTable entities;
    char cEscape = '\0'; // when set, it is dropped from values and makes the next character an ordinary one

    XmlError error = XML_ERROR_NONE;
    std::optional<size_t> iErrorPosition;
    CStdStr sError;

    void RecordError(XmlError code, std::optional<size_t> iPosition, const CStdStr& sMessage);
};

struct XmlWriteOptions
{
    bool bNewlines = true;
    bool bEncodeEntities = true;
    XmlEntityTable entities;
    CStdStr sStyleSheet;
    bool bTabs = true;

    // Appends what goes in front of an element at that depth.
    void AppendLineBreak(std::string& sOut, int iDepth) const;
};

// A type with a text form of its own, such as DateTime.
template <class T>
concept HasTextForm = requires(T value, const CStdStr& sText)
{
    value.GetString();
    value.FromString(sText);
};

// What elements and attributes have in common: a name, and a text that converts to and from values. Text that
// is no number reads as 0.
class XmlNamedValue
{
public:
    CStdStr m_sName;
    CStdStr m_sValue;

    // Null for a root and for what was detached.
    XmlNode* GetParent() const { return m_pParent; }

    void GetValue(CStdStr& sOut) const { sOut = m_sValue; }
    void GetValue(int& iOut) const;
    void GetValue(unsigned& iOut) const;
    void GetValue(float& fOut) const;
    void GetValue(bool& bOut) const;
    bool GetValue(HasTextForm auto& out) const { return out.FromString(m_sValue); }

    void SetValue(const CStdStr& sValue) { m_sValue = sValue; }
    void SetValue(const char* szValue) { m_sValue = szValue; }
    void SetValue(int iValue);
    void SetValue(unsigned iValue);
    void SetValue(float fValue);
    void SetValue(bool bValue);
    void SetValue(const HasTextForm auto& value) { m_sValue = value.GetString(); }

private:
    friend class XmlNode;
    void SetNumber(auto value, auto... format);

    XmlNode* m_pParent = nullptr;
};

class XmlAttribute : public XmlNamedValue
{
};

// An element of a small XML tree: attributes, child elements and one text value. Names are case-sensitive, and
// a look-up gives the first match or null. The reader takes what the writer produces and validates nothing.
class XmlNode : public XmlNamedValue
{
public:
    XmlNode() = default;
    explicit XmlNode(const CStdStr& sName) { m_sName = sName; }
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;

    XmlNode* AppendChild(std::unique_ptr<XmlNode> pChild);
    XmlNode* AppendChild(const CStdStr& sName);
    XmlNode* AppendChild(const CStdStr& sName, const auto& value)
    {
        XmlNode* pChild = AppendChild(sName);
        pChild->SetValue(value);
        return pChild;
    }

    XmlAttribute* AppendAttr(const CStdStr& sName);
    XmlAttribute* AppendAttr(const CStdStr& sName, const auto& value)
    {
        XmlAttribute* pAttr = AppendAttr(sName);
        pAttr->SetValue(value);
        return pAttr;
    }

    XmlNode* GetChild(std::string_view sName) const;
    XmlNode* GetChildAt(size_t iIndex) const;
    std::vector<XmlNode*> GetChildren() const;
    std::vector<XmlNode*> GetChildrenNamed(std::string_view sName) const;
    int CountChildren() const { return static_cast<int>(m_Children.size()); }
    const char* GetChildText(std::string_view sName) const;

    XmlAttribute* GetAttr(std::string_view sName) const;
    XmlAttribute* GetAttrAt(size_t iIndex) const;
    const char* GetAttrText(std::string_view sName) const;
    XmlAttribute* GetChildAttr(std::string_view sChild, std::string_view sAttr) const;
    const char* GetChildAttrText(std::string_view sChild, std::string_view sAttr) const;

    // False, with the output untouched, when there is no child or attribute of that name.
    bool GetChildValue(std::string_view sName, auto& out) const { return GetValueOf(GetChild(sName), out); }
    bool GetAttrValue(std::string_view sName, auto& out) const { return GetValueOf(GetAttr(sName), out); }

    bool RemoveChild(const XmlNode* pChild) { return DetachChild(pChild) != nullptr; }
    bool RemoveAttr(const XmlAttribute* pAttr) { return DetachAttr(pAttr) != nullptr; }
    std::unique_ptr<XmlNode> DetachChild(const XmlNode* pChild);
    std::unique_ptr<XmlAttribute> DetachAttr(const XmlAttribute* pAttr);
    // Deletes the children and attributes; the name and value stay.
    void Clear();

    // False only when the file cannot be read. Malformed text leaves what came before the fault in the tree.
    bool LoadFromFile(const CStdStr& sPath, XmlParseOptions* pOptions = nullptr);
    // Parses one element into this node and returns the offset behind it, or nothing for malformed text.
    std::optional<size_t> Load(std::string_view sText, XmlParseOptions* pOptions = nullptr);

    // True only once the whole file is in place; otherwise the old one is intact.
    bool SaveToFile(const CStdStr& sPath, const XmlWriteOptions& options = {}) const;
    // Writes this element and everything in it, indented for that depth.
    bool GetXML(CoreFile& file, const XmlWriteOptions& options = {}, int iDepth = 0) const;

private:
    // Writes what has gathered in sOut to the file whenever it grows large; false once a write fails.
    bool AppendXML(std::string& sOut, CoreFile& file, const XmlWriteOptions& options, int iDepth) const;

    static bool GetValueOf(const XmlNamedValue* pItem, auto& out)
    {
        if (pItem)
            pItem->GetValue(out);
        return pItem != nullptr;
    }

    std::vector<std::unique_ptr<XmlNode>> m_Children;
    std::vector<std::unique_ptr<XmlAttribute>> m_Attributes;
};
