#include "core/StringUtil.h"

#include "core/Assert.h"
#include "core/MathUtil.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <zlib.h>

namespace
{
constexpr int SECONDS_PER_MINUTE = 60;
constexpr int SECONDS_PER_HOUR = 3600;

template <typename View, typename String>
void Split(View sSource, View sDelimiter, std::vector<String>& asOut, bool bDropEmpty)
{
    ASSERT(!sDelimiter.empty());
    for (size_t iBegin = 0; iBegin <= sSource.size();)
    {
        const size_t iEnd = std::min(sSource.find(sDelimiter, iBegin), sSource.size());
        if (iEnd > iBegin || !bDropEmpty)
            asOut.emplace_back(sSource.substr(iBegin, iEnd - iBegin));
        iBegin = iEnd + sDelimiter.size();
    }
}

template <typename View>
int StepToNextPiece(View sSource, View sDelimiter, int& iBegin, int& iSize, bool bDropEmpty)
{
    const int iLength = static_cast<int>(sSource.size());
    const int iDelimiterLength = static_cast<int>(sDelimiter.size());
    if (iSize != -1)
        iBegin = std::min(iBegin + iSize + iDelimiterLength, iLength);

    while (bDropEmpty && iBegin + iDelimiterLength < iLength && sSource.substr(iBegin).starts_with(sDelimiter))
        ++iBegin;

    iSize = static_cast<int>(std::min(sSource.find(sDelimiter, iBegin), sSource.size())) - iBegin;
    return iSize;
}

bool ConsistsOf(std::string_view s, std::string_view sSet)
{
    return !s.empty() && s.find_first_not_of(sSet) == std::string_view::npos;
}

struct ClockReading
{
    int iMinutes;
    int iSeconds;
    int iFraction;
};

ClockReading SplitSeconds(float fSeconds, int iStepsPerSecond)
{
    const int iWhole = TruncateToInt(fSeconds);
    const int iFraction = TruncateToInt((fSeconds - static_cast<float>(iWhole)) * static_cast<float>(iStepsPerSecond));
    return {iWhole / SECONDS_PER_MINUTE, iWhole % SECONDS_PER_MINUTE, std::min(iFraction, iStepsPerSecond - 1)};
}
} // namespace

CStdStr FormatString(const char* szFormat, ...)
{
    va_list arguments;
    va_start(arguments, szFormat);
    CStdStr sText = FormatStringV(szFormat, arguments);
    va_end(arguments);
    return sText;
}

void AppendZeroPadded(std::string& sText, int iValue, int iWidth)
{
    char acText[16];
    const std::to_chars_result result = std::to_chars(std::begin(acText), std::end(acText), iValue);
    std::string_view sDigits(acText, result.ptr);
    if (sDigits.starts_with('-'))
    {
        sText += '-';
        sDigits.remove_prefix(1);
        --iWidth;
    }
    sText.append(std::max(iWidth - static_cast<int>(sDigits.size()), 0), '0');
    sText += sDigits;
}

CStdStr FormatStringV(const char* szFormat, va_list arguments)
{
    // Nearly every text fits here, and then costs one pass and no allocation but its own.
    char szShort[2048];
    va_list firstPass;
    va_copy(firstPass, arguments);
    const size_t iLength = std::max(std::vsnprintf(szShort, sizeof(szShort), szFormat, firstPass), 0);
    va_end(firstPass);
    if (iLength < sizeof(szShort))
        return CStdStr(szShort, iLength);

    CStdStr sLong(std::min(iLength, MAX_FORMATTED_LENGTH), '\0');
    std::vsnprintf(sLong.data(), sLong.size() + 1, szFormat, arguments);
    return sLong;
}

CStdStr FormatSystemError(int iError, const char* szFormat, ...)
{
    va_list arguments;
    va_start(arguments, szFormat);
    const CStdStr sText = FormatStringV(szFormat, arguments);
    va_end(arguments);
    return sText + " (" + std::system_category().message(iError) + ")";
}

CStdStr FormatDirectXError(int iResult, const char* szFormat, ...)
{
    va_list arguments;
    va_start(arguments, szFormat);
    const CStdStr sText = FormatStringV(szFormat, arguments);
    va_end(arguments);

    const char* szName = iResult == 0 ? "S_OK" : strerrorname_np(std::abs(std::max(iResult, -INT_MAX)));
    return sText + " (" + (szName != nullptr ? szName : std::to_string(iResult)) + ")";
}

void SplitString(std::string_view sSource, std::string_view sDelimiter, std::vector<CStdStr>& asOut, bool bDropEmpty)
{
    Split(sSource, sDelimiter, asOut, bDropEmpty);
}

std::vector<CStdStr> SplitString(std::string_view sSource, std::string_view sDelimiter, bool bDropEmpty)
{
    std::vector<CStdStr> asPieces;
    Split(sSource, sDelimiter, asPieces, bDropEmpty);
    return asPieces;
}

void SplitWideString(std::u16string_view sSource, std::u16string_view sDelimiter, std::vector<std::u16string>& asOut,
                     bool bDropEmpty)
{
    Split(sSource, sDelimiter, asOut, bDropEmpty);
}

int SplitStep(std::string_view sSource, std::string_view sDelimiter, int& iBegin, int& iSize, bool bDropEmpty)
{
    return StepToNextPiece(sSource, sDelimiter, iBegin, iSize, bDropEmpty);
}

int SplitStep(std::u16string_view sSource, std::u16string_view sDelimiter, int& iBegin, int& iSize, bool bDropEmpty)
{
    return StepToNextPiece(sSource, sDelimiter, iBegin, iSize, bDropEmpty);
}

CStdStr JoinStrings(std::string_view sDelimiter, std::span<const CStdStr> asPieces)
{
    CStdStr sJoined;
    for (size_t i = 0; i < asPieces.size(); ++i)
    {
        if (i > 0)
            sJoined += sDelimiter;
        sJoined += asPieces[i];
    }
    return sJoined;
}

CStdStr JoinStrings(std::string_view sDelimiter, std::vector<CStdStr>::const_iterator begin,
                    std::vector<CStdStr>::const_iterator end)
{
    return JoinStrings(sDelimiter, std::span(begin, end));
}

int StringReplaceAll(std::string& s, std::string_view sOld, std::string_view sNew)
{
    if (sOld.empty())
        return 0;

    std::string sResult;
    size_t iDone = 0;
    int iCount = 0;
    for (size_t iFound; (iFound = s.find(sOld, iDone)) != std::string::npos; ++iCount)
    {
        sResult.append(s, iDone, iFound - iDone).append(sNew);
        iDone = iFound + sOld.size();
    }
    if (iCount > 0)
        s = std::move(sResult.append(s, iDone));
    return iCount;
}

void TrimLeftChars(std::string& s, std::string_view sSet)
{
    s.erase(0, s.find_first_not_of(sSet));
}

void TrimRightChars(std::string& s, std::string_view sSet)
{
    s.erase(s.find_last_not_of(sSet) + 1);
}

void TrimChars(std::string& s, std::string_view sSet)
{
    TrimRightChars(s, sSet);
    TrimLeftChars(s, sSet);
}

void StripCrLf(std::string& s)
{
    TrimRightChars(s, "\r\n");
}

CStdStr CapitalizeFirst(std::string_view s)
{
    return s.empty() ? CStdStr() : ToUpperCopy(s.substr(0, 1)) + s.substr(1);
}

CStdStr ToLowerCopy(std::string_view s)
{
    return std::move(CStdStr(s).ToLower());
}

CStdStr ToUpperCopy(std::string_view s)
{
    return std::move(CStdStr(s).ToUpper());
}

bool IsUnsignedInteger(std::string_view s)
{
    return ConsistsOf(s, "0123456789");
}

bool IsHexString(std::string_view s)
{
    return ConsistsOf(s, "0123456789ABCDEFabcdef");
}

int StringToInt(const std::string& s)
{
    return static_cast<int>(std::clamp<long>(std::strtol(s.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

float StringToFloat(const std::string& s)
{
    return std::strtof(s.c_str(), nullptr);
}

namespace
{
// Letters added, dropped or changed to turn one text into the other, case aside.
size_t CountEdits(std::string_view a, std::string_view b)
{
    std::vector<size_t> previous(b.size() + 1), current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
    {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
        {
            const bool bSame = EqualsNoCase(a.substr(i - 1, 1), b.substr(j - 1, 1));
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (bSame ? 0 : 1)});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}
} // namespace

CStdStr FindNearestName(std::string_view sTyped, std::span<const CStdStr> asNames)
{
    // One slip in a short name, more in a long one.
    const size_t iMostEdits = std::max<size_t>(2, sTyped.size() / 4);
    const CStdStr* pNearest = nullptr;
    size_t iFewest = iMostEdits + 1;
    for (const CStdStr& sName : asNames)
    {
        const size_t iEdits = CountEdits(sTyped, sName);
        if (iEdits < iFewest)
        {
            pNearest = &sName;
            iFewest = iEdits;
        }
    }
    return pNearest ? *pNearest : CStdStr();
}

void SortStrings(std::vector<CStdStr>& asList, bool bAscending)
{
    std::stable_sort(asList.begin(), asList.end(),
                     [bAscending](const CStdStr& a, const CStdStr& b)
                     { return bAscending ? a.CompareNoCase(b) < 0 : a.CompareNoCase(b) > 0; });
}

uint32_t GetStringHash(std::string_view s)
{
    if (s.empty())
        return 0;
    // zlib inverts the value on the way in and out, and these inversions undo that.
    return ~static_cast<uint32_t>(crc32_z(~uint32_t{0}, reinterpret_cast<const Bytef*>(s.data()), s.size()));
}

CStdStr FormatHourMinSec(float fSeconds)
{
    const int iWhole = TruncateToInt(fSeconds);
    return FormatString("%02d:%02d:%02d", iWhole / SECONDS_PER_HOUR, iWhole % SECONDS_PER_HOUR / SECONDS_PER_MINUTE,
                        iWhole % SECONDS_PER_MINUTE);
}

CStdStr FormatMinSecCentis(float fSeconds)
{
    const ClockReading time = SplitSeconds(fSeconds, 100);
    return FormatString("%02d:%02d.%02d", time.iMinutes, time.iSeconds, time.iFraction);
}

CStdStr FormatMinSecMillis(float fSeconds)
{
    const ClockReading time = SplitSeconds(fSeconds, 1000);
    return FormatString("%02d:%02d.%03d", time.iMinutes, time.iSeconds, time.iFraction);
}

CStdStr FormatPercent(float fPart, float fWhole)
{
    return FormatString("%0.2f%%", fWhole == 0 ? 0 : fPart / fWhole * 100);
}

CStdStr FormatWithCommas(int iNumber)
{
    constexpr int GROUP_SIZE = 3;
    CStdStr sText = std::to_string(iNumber);
    const int iFirstDigit = iNumber < 0 ? 1 : 0;
    for (int i = sText.GetLength() - GROUP_SIZE; i > iFirstDigit; i -= GROUP_SIZE)
        sText.insert(sText.begin() + i, ',');
    return sText;
}

float TimeStringToSeconds(std::string_view sTime)
{
    std::vector<CStdStr> asPieces = SplitString(sTime, ":", false);
    while (asPieces.size() < 3)
        asPieces.insert(asPieces.begin(), "0");

    const double fHours = StringToInt(asPieces[0]);
    const double fMinutes = StringToInt(asPieces[1]);
    return static_cast<float>(fHours * SECONDS_PER_HOUR + fMinutes * SECONDS_PER_MINUTE + StringToFloat(asPieces[2]));
}
