#include "file/MsdFile.h"

#include "file/CoreFile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace
{
constexpr size_t NOT_FOUND = std::string_view::npos;

void BlankComments(CStdStr& sText)
{
    for (size_t iStart = sText.find("//"); iStart != NOT_FOUND; iStart = sText.find("//", iStart))
    {
        const size_t iEnd = std::min(sText.find('\n', iStart), sText.size());
        std::fill(sText.begin() + iStart, sText.begin() + iEnd, ' ');
        iStart = iEnd;
    }
}

std::string_view TrimEnd(std::string_view sText, std::string_view sCharacters)
{
    return sText.substr(0, sText.find_last_not_of(sCharacters) + 1);
}

// Nearly all of a chart file is plain text to be stepped over, which strcspn does many bytes at a time. The text
// must be the tail of a string, so that a zero byte follows it.
size_t SkipPlainText(std::string_view sText, size_t iFrom)
{
    return iFrom + std::strcspn(sText.data() + iFrom, ":;#");
}

// Reads the values that follow a '#' and returns the text behind them.
std::string_view ParseParam(std::string_view sText, MsdFile::Param& param)
{
    size_t iStart = 0;
    for (size_t i = SkipPlainText(sText, 0); i < sText.size(); i = SkipPlainText(sText, i + 1))
    {
        const char cNext = sText[i];
        if (cNext == ':' || cNext == ';')
        {
            param.emplace_back(sText.substr(iStart, i - iStart));
            iStart = i + 1;
            if (cNext == ';')
                return sText.substr(iStart);
        }
        else if (cNext == '#')
        {
            const std::string_view sValue = TrimEnd(sText.substr(iStart, i - iStart), " \t");
            if (sValue.ends_with('\n') || sValue.ends_with('\r'))
            {
                param.emplace_back(TrimEnd(sValue, "\r\n"));
                return sText.substr(i);
            }
        }
    }
    param.emplace_back(sText.substr(iStart));
    return {};
}
} // namespace

bool MsdFile::ReadFile(const CStdStr& sPath)
{
    m_sError.clear();

    CoreFile file;
    CStdStr sText;
    if (!file.Open(sPath) || file.ReadToString(sText) == -1)
    {
        m_sError = file.GetError();
        return false;
    }
    ParseText(std::move(sText));
    return true;
}

void MsdFile::ParseText(CStdStr sText)
{
    BlankComments(sText);

    std::string_view sRest = sText;
    for (size_t iTag = sRest.find('#'); iTag != NOT_FOUND; iTag = sRest.find('#'))
        sRest = ParseParam(sRest.substr(iTag + 1), m_Params.emplace_back());
}

int MsdFile::CountValues(size_t iParam) const
{
    return iParam < m_Params.size() ? static_cast<int>(m_Params[iParam].size()) : 0;
}

const CStdStr& MsdFile::GetParam(size_t iParam, size_t iValue) const
{
    static const CStdStr NO_VALUE;
    return iParam < m_Params.size() && iValue < m_Params[iParam].size() ? m_Params[iParam][iValue] : NO_VALUE;
}
