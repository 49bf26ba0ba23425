#include "file/XmlEntityTable.h"

#include <algorithm>

namespace
{
constexpr XmlEntity STANDARD_ENTITIES[] = {
    {'&', "&amp;"}, {'"', "&quot;"}, {'\'', "&apos;"}, {'<', "&lt;"}, {'>', "&gt;"},
};
} // namespace

XmlEntityTable::XmlEntityTable() : m_Rows(STANDARD_ENTITIES) {}

CStdStr XmlEntityTable::Encode(std::string_view sText) const
{
    CStdStr sEncoded;
    sEncoded.reserve(sText.size());
    for (const char cNext : sText)
    {
        const auto row = std::ranges::find(m_Rows, cNext, &XmlEntity::cCharacter);
        if (row == m_Rows.end())
            sEncoded += cNext;
        else
            sEncoded += row->sText;
    }
    return sEncoded;
}

CStdStr XmlEntityTable::Decode(std::string_view sText) const
{
    CStdStr sDecoded;
    sDecoded.reserve(sText.size());
    while (!sText.empty())
    {
        const auto row =
            std::ranges::find_if(m_Rows, [&](const XmlEntity& entity) { return sText.starts_with(entity.sText); });
        sDecoded += row == m_Rows.end() ? sText.front() : row->cCharacter;
        sText.remove_prefix(row == m_Rows.end() ? 1 : row->sText.size());
    }
    return sDecoded;
}
