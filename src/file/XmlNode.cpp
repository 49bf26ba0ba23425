/*
 * Implements a tree of XML nodes in which each parent owns its children and attributes, and the
 * pointers handed out by lookups own nothing. Loading reads the whole file into a string and lets
 * XmlParser fill the node it is called on. SaveToFile goes through XmlStreamWriter, while GetXML
 * prints the tree into a file the caller has opened, using the recursive AppendXML. Values are
 * held as text, and the typed GetValue and SetValue overloads convert on each call.
 */
#include "file/XmlNode.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "file/CoreFile.h"
#include "file/XmlParser.h"
#include "file/XmlStreamWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace
{
// In bytes, 65536. The size is checked once per element, so the buffer can grow past it by what is
// added before the next check.
constexpr size_t FLUSHED_TEXT_SIZE = 1 << 16;

// Searches from the front, so of several items with the same name the first is found.
template <class Item>
Item* FindNamed(const std::vector<std::unique_ptr<Item>>& items, std::string_view sName)
{
    const auto it = std::ranges::find_if(items, [&](const auto& pItem) { return pItem->m_sName == sName; });
    return it == items.end() ? nullptr : it->get();
}

// Gives null when the item is not in this list. Ownership moves out before the erase, which would
// otherwise destroy the item; the items behind it move up by one index.
template <class Item>
std::unique_ptr<Item> TakeOut(std::vector<std::unique_ptr<Item>>& items, const Item* pItem)
{
    const auto it = std::ranges::find(items, pItem, &std::unique_ptr<Item>::get);
    if (it == items.end())
        return nullptr;
    std::unique_ptr<Item> pTaken = std::move(*it);
    items.erase(it);
    return pTaken;
}

// Null means that the item is missing, while an item without text gives "". The pointer leads into
// the item's value and does not outlast a change to it.
const char* GetTextOf(const XmlNamedValue* pItem)
{
    return pItem ? pItem->m_sValue.c_str() : nullptr;
}

void AppendValue(std::string& sOut, const XmlNamedValue& item, const XmlWriteOptions& options)
{
    if (options.bEncodeEntities)
        options.entities.AppendEncoded(sOut, item.m_sValue);
    else
        sOut += item.m_sValue;
}
} // namespace

// The first error is kept and later ones are ignored. Options that already carry an error
// therefore keep it through another load.
void XmlParseOptions::RecordError(XmlError code, std::optional<size_t> iPosition, const CStdStr& sMessage)
{
    if (error != XML_ERROR_NONE)
        return;
    error = code;
    iErrorPosition = iPosition;
    sError = sMessage;
}

void XmlNamedValue::GetValue(int& iOut) const
{
    iOut = StringToInt(m_sValue);
}

void XmlNamedValue::GetValue(unsigned& iOut) const
{
    // An int could not hold the upper half of the range, such as 3000000000.
    iOut = static_cast<unsigned>(std::strtoul(m_sValue.c_str(), nullptr, 10));
}

void XmlNamedValue::GetValue(float& fOut) const
{
    fOut = StringToFloat(m_sValue);
}

void XmlNamedValue::GetValue(bool& bOut) const
{
    bOut = StringToInt(m_sValue) != 0;
}

// Large files hold hundreds of thousands of numbers; these give printf's "%d", "%u" and "%f" without its cost.
void XmlNamedValue::SetValue(int iValue)
{
    SetNumber(iValue);
}

void XmlNamedValue::SetValue(unsigned iValue)
{
    SetNumber(iValue);
}

void XmlNamedValue::SetValue(float fValue)
{
    SetNumber(fValue, std::chars_format::fixed, 6);
}

// The longest text is a float near the limit in fixed form: a sign, 39 digits, a point and 6
// decimals make 47 characters, so the buffer suffices. to_chars adds no terminating zero, hence
// the end taken from result.ptr. 1.5 becomes "1.500000".
void XmlNamedValue::SetNumber(auto value, auto... format)
{
    char acText[64];
    const std::to_chars_result result = std::to_chars(std::begin(acText), std::end(acText), value, format...);
    m_sValue.assign(acText, result.ptr);
}

void XmlNamedValue::SetValue(bool bValue)
{
    m_sValue = bValue ? "1" : "0";
}

// Takes ownership of the child, which must not be null. The returned pointer stays good when the
// list grows, since only the owning pointers move, not the nodes.
XmlNode* XmlNode::AppendChild(std::unique_ptr<XmlNode> pChild)
{
    pChild->m_pParent = this;
    return m_Children.emplace_back(std::move(pChild)).get();
}

XmlNode* XmlNode::AppendChild(const CStdStr& sName)
{
    return AppendChild(std::make_unique<XmlNode>(sName));
}

XmlAttribute* XmlNode::AppendAttr(const CStdStr& sName)
{
    XmlAttribute* pAttr = m_Attributes.emplace_back(std::make_unique<XmlAttribute>()).get();
    pAttr->m_sName = sName;
    pAttr->m_pParent = this;
    return pAttr;
}

XmlNode* XmlNode::GetChild(std::string_view sName) const
{
    return FindNamed(m_Children, sName);
}

XmlNode* XmlNode::GetChildAt(size_t iIndex) const
{
    return iIndex < m_Children.size() ? m_Children[iIndex].get() : nullptr;
}

// The list is a copy, so a caller can detach children while going through it.
std::vector<XmlNode*> XmlNode::GetChildren() const
{
    std::vector<XmlNode*> apChildren(m_Children.size());
    std::ranges::transform(m_Children, apChildren.begin(), &std::unique_ptr<XmlNode>::get);
    return apChildren;
}

std::vector<XmlNode*> XmlNode::GetChildrenNamed(std::string_view sName) const
{
    std::vector<XmlNode*> apChildren = GetChildren();
    std::erase_if(apChildren, [&](const XmlNode* pChild) { return pChild->m_sName != sName; });
    return apChildren;
}

const char* XmlNode::GetChildText(std::string_view sName) const
{
    return GetTextOf(GetChild(sName));
}

XmlAttribute* XmlNode::GetAttr(std::string_view sName) const
{
    return FindNamed(m_Attributes, sName);
}

XmlAttribute* XmlNode::GetAttrAt(size_t iIndex) const
{
    return iIndex < m_Attributes.size() ? m_Attributes[iIndex].get() : nullptr;
}

const char* XmlNode::GetAttrText(std::string_view sName) const
{
    return GetTextOf(GetAttr(sName));
}

XmlAttribute* XmlNode::GetChildAttr(std::string_view sChild, std::string_view sAttr) const
{
    const XmlNode* pChild = GetChild(sChild);
    return pChild ? pChild->GetAttr(sAttr) : nullptr;
}

const char* XmlNode::GetChildAttrText(std::string_view sChild, std::string_view sAttr) const
{
    return GetTextOf(GetChildAttr(sChild, sAttr));
}

// The caller receives ownership of the child with its whole subtree; dropping the result destroys
// them. Null when the node is not a direct child.
std::unique_ptr<XmlNode> XmlNode::DetachChild(const XmlNode* pChild)
{
    std::unique_ptr<XmlNode> pDetached = TakeOut(m_Children, pChild);
    if (pDetached)
        pDetached->m_pParent = nullptr;
    return pDetached;
}

std::unique_ptr<XmlAttribute> XmlNode::DetachAttr(const XmlAttribute* pAttr)
{
    std::unique_ptr<XmlAttribute> pDetached = TakeOut(m_Attributes, pAttr);
    if (pDetached)
        pDetached->m_pParent = nullptr;
    return pDetached;
}

// The name, the value and the link to the parent are kept.
void XmlNode::Clear()
{
    m_Children.clear();
    m_Attributes.clear();
}

// True means that the file was read, not that it parsed: the outcome of Load is not passed on, so
// a caller who needs it must look at the error in the options.
bool XmlNode::LoadFromFile(const CStdStr& sPath, XmlParseOptions* pOptions)
{
    CoreFile file;
    if (!file.Open(sPath))
    {
        LOG->Warn("Couldn't open %s for reading: %s", sPath.c_str(), file.GetError().c_str());
        return false;
    }

    CStdStr sText;
    if (file.ReadToString(sText) == -1)
    {
        if (pOptions)
            pOptions->RecordError(XML_ERROR_READ_FAILED, std::nullopt, file.GetError());
        return false;
    }
    Load(sText, pOptions);
    return true;
}

// Returns the parser's position after the element, or nothing when it failed. Without options the
// parser works on local defaults, and error details recorded there are lost on return.
std::optional<size_t> XmlNode::Load(std::string_view sText, XmlParseOptions* pOptions)
{
    XmlParseOptions defaults;
    XmlParser parser(sText, pOptions ? *pOptions : defaults);
    if (!parser.LoadElement(*this))
        return std::nullopt;
    return parser.GetPosition();
}

void XmlWriteOptions::AppendLineBreak(std::string& sOut, int iDepth) const
{
    // Without newlines there is no indentation either, whatever bTabs says.
    if (!bNewlines)
        return;
    sOut += "\r\n";
    sOut.append(bTabs ? iDepth : 0, '\t');
}

bool XmlNode::SaveToFile(const CStdStr& sPath, const XmlWriteOptions& options) const
{
    XmlStreamWriter writer(sPath, options);
    writer.Write(*this);
    return writer.Close();
}

bool XmlNode::GetXML(CoreFile& file, const XmlWriteOptions& options, int iDepth) const
{
    std::string sText;
    // AppendXML writes out only full buffers, so the last piece is still in sText and has to be
    // written here.
    return AppendXML(sText, file, options, iDepth) && file.Write(sText) != -1;
}

// sOut is shared by the whole recursion and may be emptied into the file at the start of an
// element, so callers must not count on finding earlier text in it. False only when a write fails.
bool XmlNode::AppendXML(std::string& sOut, CoreFile& file, const XmlWriteOptions& options, int iDepth) const
{
    // A large tree never stands whole in memory as text.
    if (sOut.size() >= FLUSHED_TEXT_SIZE)
    {
        if (file.Write(sOut) == -1)
            return false;
        sOut.clear();
    }

    options.AppendLineBreak(sOut, iDepth);
    sOut += '<';
    sOut += m_sName;
    // The space after the name and after each attribute gives "<a x='1' />", but "<a/>" without
    // attributes.
    if (!m_Attributes.empty())
        sOut += ' ';
    for (const auto& pAttr : m_Attributes)
    {
        sOut += pAttr->m_sName;
        sOut += "='";
        // The value stands between single quotes, so an apostrophe in it has to be encoded to keep
        // it from ending the attribute.
        AppendValue(sOut, *pAttr, options);
        sOut += "' ";
    }
    if (m_Children.empty() && m_sValue.empty())
    {
        sOut += "/>";
        return true;
    }

    sOut += '>';
    for (const auto& pChild : m_Children)
        if (!pChild->AppendXML(sOut, file, options, iDepth + 1))
            return false;
    // A leaf stays on one line.
    if (!m_Children.empty() && !m_sValue.empty())
        options.AppendLineBreak(sOut, iDepth + 1);
    // The node's own text follows its children, wherever it stood in a loaded file. With newlines
    // and tabs, a top node "a" with a child "b" and the text "t" puts <b/> and t on lines of their
    // own, one tab in, and </a> on the next line.
    AppendValue(sOut, *this, options);
    if (!m_Children.empty())
        options.AppendLineBreak(sOut, iDepth);
    sOut += "</";
    sOut += m_sName;
    sOut += '>';
    return true;
}
