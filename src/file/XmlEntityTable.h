#pragma once

#include "core/CStdStr.h"

#include <span>
#include <string_view>

struct XmlEntity
{
    char cCharacter;
    std::string_view sText;
};

// Translates between characters and their entity texts. It works on bytes, so UTF-8 passes through.
class XmlEntityTable
{
public:
    // The five standard entities.
    XmlEntityTable();
    // The rows must outlive the table.
    explicit XmlEntityTable(std::span<const XmlEntity> rows) : m_Rows(rows) {}

    CStdStr Encode(std::string_view sText) const;
    CStdStr Decode(std::string_view sText) const;

private:
    std::span<const XmlEntity> m_Rows;
};
