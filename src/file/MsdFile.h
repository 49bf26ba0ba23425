#pragma once

#include "core/CStdStr.h"

#include <vector>

// Splits the tag text of charts, courses and unlock lists, "#NAME:value:value;", into parameters. Values are
// neither trimmed nor interpreted, and a "//" comment stays in its value as blanks. Any text parses: a missing
// ';' is made up for by the next '#' that begins a line, or by the end.
class MsdFile
{
public:
    // The tag's name, then its arguments. Never empty.
    using Param = std::vector<CStdStr>;

    // Both append to the parameters already held.
    bool ReadFile(const CStdStr& sPath);
    void ParseText(CStdStr sText);

    const std::vector<Param>& GetParams() const { return m_Params; }
    int CountParams() const { return static_cast<int>(m_Params.size()); }
    // 0 and the empty string for an index out of range.
    int CountValues(size_t iParam) const;
    const CStdStr& GetParam(size_t iParam, size_t iValue) const;

    const CStdStr& GetError() const { return m_sError; }

private:
    std::vector<Param> m_Params;
    CStdStr m_sError;
};
