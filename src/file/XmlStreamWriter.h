#pragma once

#include "core/CStdStr.h"
#include "file/CoreFile.h"
#include "file/XmlNode.h"

#include <vector>

// Writes an XML file an element at a time, so that a large document never stands whole in memory: the caller
// opens and closes the outer elements and hands over the inner ones as finished nodes. The text is what
// XmlNode::SaveToFile writes for the same tree, and an old file is replaced only once the new one is complete.
class XmlStreamWriter
{
public:
    // Writes the prolog; a file that can't be opened is a warning, and Close then gives false.
    XmlStreamWriter(const CStdStr& sPath, XmlWriteOptions options);
    XmlStreamWriter(const XmlStreamWriter&) = delete;
    XmlStreamWriter& operator=(const XmlStreamWriter&) = delete;

    // An element with neither attributes nor text, whose children follow until CloseElement.
    void OpenElement(const CStdStr& sName);
    void CloseElement();
    // A whole element, inside the innermost open one.
    void Write(const XmlNode& node);

    // Closes the elements that are still open. True only when the whole file is in place.
    bool Close();
    // Why the file was not written.
    CStdStr GetError() const { return m_File.GetError(); }

private:
    struct OpenElementState
    {
        CStdStr sName;
        bool bHasChildren = false;
    };

    void BeginChild();
    void Put(std::string_view sText);

    XmlWriteOptions m_Options;
    CoreFile m_File;
    bool m_bOK = false;
    std::vector<OpenElementState> m_Open;
};
