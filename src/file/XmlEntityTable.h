#pragma once

#include "core/CStdStr.h"
#include "file/ByteSet.h"

#include <span>
#include <string_view>

struct XmlEntity
{
    char cCharacter;
    std::string_view sText;
};

// Translates between text and XML character data. The characters of the rows become their entity texts; UTF-8
// passes through. What XML may not hold cannot reach a file: control characters other than tab and line breaks are
// left out, and each byte that is not part of a sound UTF-8 character is written as a reference such as "&#xE9;",
// which other programs read as that Latin-1 character and Decode turns back into the byte.
class XmlEntityTable
{
public:
    // The five standard entities.
    XmlEntityTable();
    // The rows must outlive the table.
    explicit XmlEntityTable(std::span<const XmlEntity> rows);

    CStdStr Encode(std::string_view sText) const;
    void AppendEncoded(std::string& sOut, std::string_view sText) const;
    CStdStr Decode(std::string_view sText) const;

private:
    std::span<const XmlEntity> m_Rows;
    ByteSet m_NeedsEncoding; // the rows' characters, controls and every byte beyond ASCII
    ByteSet m_OpensEntity;   // the first characters of the rows' texts, and that of a byte reference
};
