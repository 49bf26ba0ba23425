/*
 * Streams XML text straight to a CoreFile, with m_Open as the stack of elements still waiting for
 * their end. A start tag is written without its ">", which follows with the first child, or
 * becomes "/>" if none came. The first failure clears m_bOK, and from then on nothing more is
 * written.
 */
#include "file/XmlStreamWriter.h"

#include "core/CoreLog.h"

#include <utility>

XmlStreamWriter::XmlStreamWriter(const CStdStr& sPath, XmlWriteOptions options) : m_Options(std::move(options))
{
    m_bOK = m_File.Open(sPath, CoreFile::WRITE);
    if (!m_bOK)
    {
        LOG->WarnOnce("Couldn't open %s for writing: %s", sPath.c_str(), m_File.GetError().c_str());
        return;
    }

    Put("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n");
    if (!m_Options.sStyleSheet.empty())
        Put("<?xml-stylesheet type=\"text/xsl\" href=\"" + m_Options.sStyleSheet + "\"?>\r\n");
}

void XmlStreamWriter::OpenElement(const CStdStr& sName)
{
    // Must run before the push, while the back of m_Open is still the parent and its size the new
    // element's depth.
    BeginChild();
    std::string sText;
    m_Options.AppendLineBreak(sText, static_cast<int>(m_Open.size()));
    Put(sText + "<" + sName);
    m_Open.push_back({sName});
}

void XmlStreamWriter::CloseElement()
{
    // Needs an open element. After the pop, the stack size is again the depth its start tag was
    // indented for.
    const OpenElementState element = std::move(m_Open.back());
    m_Open.pop_back();
    if (element.bHasChildren)
    {
        std::string sText;
        m_Options.AppendLineBreak(sText, static_cast<int>(m_Open.size()));
        Put(sText + "</" + element.sName + ">");
    }
    else
        Put("/>");
}

void XmlStreamWriter::Write(const XmlNode& node)
{
    BeginChild();
    if (m_bOK)
        m_bOK = node.GetXML(m_File, m_Options, static_cast<int>(m_Open.size()));
}

bool XmlStreamWriter::Close()
{
    while (!m_Open.empty())
        CloseElement();
    // Clearing m_bOK makes a second Close return false.
    return std::exchange(m_bOK, false) && m_File.Close();
}

// The parent's start tag stays open until it is known whether anything goes inside.
void XmlStreamWriter::BeginChild()
{
    if (m_Open.empty() || std::exchange(m_Open.back().bHasChildren, true))
        return;
    Put(">");
}

void XmlStreamWriter::Put(std::string_view sText)
{
    m_bOK = m_bOK && m_File.Write(sText) != -1;
}
