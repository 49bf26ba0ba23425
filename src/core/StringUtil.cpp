/*
 * Formats, splits, joins, shortens, compares and parses text, with a tally of name comparison work
 * as the only state kept between calls. Formatting from a pattern ends in FormatStringV, and the
 * narrow and 16-bit splitters share templates, so both widths behave alike. Numbers are read in
 * two ways: StringToInt, StringToFloat and TimeStringToSeconds make the best of what they get,
 * while ReadNumber, ReadWholeNumber and ReadTime return nothing for a value outside the caller's
 * range. FindNearestName rests on CountEdits, whose limit shrinks as better names turn up.
 */
#include "core/StringUtil.h"

#include "core/Assert.h"
#include "core/MathUtil.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <zlib.h>

namespace
{
constexpr int SECONDS_PER_MINUTE = 60;
constexpr int SECONDS_PER_HOUR = 3600;

// Appends to asOut without clearing it. The loop also runs when iBegin equals the size, so an
// empty source, or one that ends in a delimiter, yields an empty last piece unless bDropEmpty is
// set. "a,,b" begins pieces at 0, 2 and 3 and stops at 5.
template <typename View, typename String>
void Split(View sSource, View sDelimiter, std::vector<String>& asOut, bool bDropEmpty)
{
    // An empty delimiter is found wherever the search starts, so iBegin would stand still and the
    // loop would not end.
    ASSERT(!sDelimiter.empty());
    for (size_t iBegin = 0; iBegin <= sSource.size();)
    {
        const size_t iEnd = std::min(sSource.find(sDelimiter, iBegin), sSource.size());
        if (iEnd > iBegin || !bDropEmpty)
            asOut.emplace_back(sSource.substr(iBegin, iEnd - iBegin));
        iBegin = iEnd + sDelimiter.size();
    }
}

// Walks the pieces without copying them; iBegin and iSize carry the position from call to call,
// and an iSize of -1 marks the first. "ab,c" gives 0 and 2, then 3 and 1, then 4 and 0: once the
// text is used up, iBegin rests at its length with a size of 0.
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

// An empty text is refused explicitly, because the search finds no foreign character in it either.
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

// The minutes are not carried into hours. With 100 steps, 75.25 seconds become 1, 15 and 25. The
// cap keeps the fraction below a full second, so that its printed field does not gain a digit.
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

// The minus sign counts towards the width, as with printf: -5 at width 4 gives "-005". A number
// longer than the width is written whole.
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
    // Formatting uses up an argument list, so the first pass works on a copy and leaves the
    // original for the second.
    va_list firstPass;
    va_copy(firstPass, arguments);
    // A formatting error gives a negative length, which becomes 0 and so an empty text.
    const size_t iLength = std::max(std::vsnprintf(szShort, sizeof(szShort), szFormat, firstPass), 0);
    va_end(firstPass);
    // A length equal to the buffer's size is already too long, since the closing null needs a byte
    // as well.
    if (iLength < sizeof(szShort))
        return CStdStr(szShort, iLength);

    // Text beyond MAX_FORMATTED_LENGTH is cut off here. The size passed below is one more than the
    // string's, because the closing null lands on the string's own terminator.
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

    // The lower bound keeps INT_MIN away from abs, whose result would not fit an int. The sign is
    // dropped for the lookup, so -2 and 2 both give "ENOENT"; a code without a name is shown as
    // its number, sign included.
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

// Returns the text itself when it fits, and otherwise its two ends around the gap: five characters
// kept of "abcdefgh" give "abc..gh". When not even the gap fits, the gap alone is still returned.
std::u16string ShortenFromMiddle(const std::u16string& sText, int iMaxWidth,
                                 const std::function<int(std::u16string_view)>& Measure)
{
    if (Measure(sText) <= iMaxWidth)
        return sText;
    constexpr std::u16string_view GAP = u"..";
    // Of the characters kept, the first half, rounded up, comes from the front.
    const auto Keep = [&](size_t iKept)
    {
        std::u16string sShown = sText.substr(0, (iKept + 1) / 2);
        sShown += GAP;
        sShown += sText.substr(sText.size() - iKept / 2);
        return sShown;
    };
    // The most characters that fit, where keeping none fits or not.
    size_t iFits = 0, iTooMany = sText.size();
    // A binary search, which relies on the width not shrinking as more characters are kept. The
    // full length starts as too many because the whole text has already failed; 100 characters
    // take at most 7 measurements.
    while (iTooMany - iFits > 1)
    {
        const size_t iMiddle = iFits + (iTooMany - iFits) / 2;
        (Measure(Keep(iMiddle)) <= iMaxWidth ? iFits : iTooMany) = iMiddle;
    }
    return Keep(iFits);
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

// Matches are taken from left to right without overlap, so replacing "aa" by "b" in "aaa" gives
// "ba" and a count of 1.
int StringReplaceAll(std::string& s, std::string_view sOld, std::string_view sNew)
{
    // An empty text would be found at the same place for ever.
    if (sOld.empty())
        return 0;

    // The result is built apart from s, so inserted text is not searched again and replacing "a"
    // by "aa" ends. It also keeps sOld and sNew valid during the loop if they are views into s.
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
    // When every character is in the set, the search gives npos and the whole text is erased.
    s.erase(0, s.find_first_not_of(sSet));
}

void TrimRightChars(std::string& s, std::string_view sSet)
{
    // With nothing to keep, npos + 1 wraps to 0, which erases everything.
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

// Reads the leading number and ignores what follows: "12abc" is 12 and "abc" is 0. Where long is
// wider than int, the clamp turns a value that is too large into INT_MAX instead of losing its
// upper bits.
int StringToInt(const std::string& s)
{
    return static_cast<int>(std::clamp<long>(std::strtol(s.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

// Unlike ReadNumber, this lets "inf", "nan" and hexadecimal through, so a caller may get a value
// that is not finite.
float StringToFloat(const std::string& s)
{
    return std::strtof(s.c_str(), nullptr);
}

namespace
{
// Table cells filled by CountEdits on all threads. It is a mere tally that orders no other data,
// so relaxed access is enough.
std::atomic<uint64_t> g_iNameComparisonWork = 0;

char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Letters added, dropped or changed to turn one text into the other, case aside; nothing when that takes more
// than iMost. Only the cells within iMost of the diagonal can stay within iMost, so those are all that are filled,
// and a row whose every cell is past iMost ends the count.
std::optional<size_t> CountEdits(std::string_view a, std::string_view b, size_t iMost)
{
    if (std::max(a.size(), b.size()) - std::min(a.size(), b.size()) > iMost)
        return std::nullopt;

    // Stands for every count past the limit, and fills the cells outside the band so that they
    // cannot win a minimum.
    const size_t TOO_MANY = iMost + 1;
    // Two rows are enough, since a cell depends only on its own row and the one above.
    std::vector<size_t> previous(b.size() + 1, TOO_MANY), current(b.size() + 1, TOO_MANY);
    // The row for no letters of a: reaching the first j letters of b takes j additions.
    for (size_t j = 0; j <= std::min(b.size(), iMost); ++j)
        previous[j] = j;
    uint64_t iCells = 0;
    bool bTooMany = false;
    for (size_t i = 1; i <= a.size() && !bTooMany; ++i)
    {
        const size_t iFirst = i > iMost ? i - iMost : 1;
        const size_t iLast = std::min(b.size(), i + iMost);
        // The cell left of the band. In column 0 it is the cost of dropping i letters; further
        // right it lies outside the band.
        current[iFirst - 1] = iFirst == 1 && i <= iMost ? i : TOO_MANY;
        size_t iBestInRow = current[iFirst - 1];
        for (size_t j = iFirst; j <= iLast; ++j)
        {
            const bool bSame = FoldCase(a[i - 1]) == FoldCase(b[j - 1]);
            // In order: drop a letter of a, add a letter of b, or pair the two letters, which is
            // free when they are the same.
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (bSame ? 0 : 1), TOO_MANY});
            iBestInRow = std::min(iBestInRow, current[j]);
        }
        // The next row reads one cell further right than this one filled.
        if (iLast < b.size())
            current[iLast + 1] = TOO_MANY;
        iCells += iLast + 1 - iFirst;
        std::swap(previous, current);
        // Each cell builds on the row above or on its left neighbour at no negative cost, so the
        // least value of a row cannot fall later on.
        bTooMany = iBestInRow > iMost;
    }
    g_iNameComparisonWork.fetch_add(iCells, std::memory_order_relaxed);
    // After the swap, previous is the last row filled. Its final cell lies within the band because
    // the lengths differ by no more than iMost.
    if (bTooMany || previous[b.size()] > iMost)
        return std::nullopt;
    return previous[b.size()];
}
} // namespace

CStdStr CountOf(int iCount, const char* szOne, const char* szMany)
{
    return FormatString("%d %s", iCount, iCount == 1 ? szOne : szMany);
}

CStdStr ShortenForLog(std::string_view sText)
{
    constexpr size_t MOST_BYTES_SHOWN = 120;
    // A byte whose top two bits are 10 continues a UTF-8 letter. A three-byte letter at 119 to 121
    // therefore moves the cut from 120 back to 119.
    size_t iShown = std::min(sText.size(), MOST_BYTES_SHOWN);
    // Cut between letters, not inside one.
    while (iShown < sText.size() && iShown > 0 && (static_cast<unsigned char>(sText[iShown]) & 0xC0) == 0x80)
        --iShown;

    CStdStr sOut;
    for (const char c : sText.substr(0, iShown))
    {
        const auto iByte = static_cast<unsigned char>(c);
        // Control bytes are spelled out, a line break as \x0A, so that the text stays on one log
        // line. Bytes from 0x80 up pass unchanged, which keeps UTF-8 readable.
        if (iByte < 0x20 || iByte == 0x7F)
            sOut += FormatString("\\x%02X", iByte);
        else
            sOut += c;
    }
    if (iShown < sText.size())
        sOut += FormatString("... (%zu bytes in all)", sText.size());
    return sOut;
}

CStdStr FindNearestName(std::string_view sTyped, std::span<const CStdStr> asNames)
{
    // One slip in a short name, more in a long one.
    const size_t iMostEdits = std::max<size_t>(2, sTyped.size() / 4);
    // Each name may use one edit less than the nearest so far, so the first of several equals
    // stays. If none comes within the limit, the result is empty.
    const CStdStr* pNearest = nullptr;
    size_t iFewest = iMostEdits + 1;
    for (const CStdStr& sName : asNames)
    {
        // Only a name with fewer edits than the nearest so far can take its place, and none can beat no edits.
        if (iFewest == 0)
            break;
        if (const std::optional<size_t> iEdits = CountEdits(sTyped, sName, iFewest - 1))
        {
            pNearest = &sName;
            iFewest = *iEdits;
        }
    }
    return pNearest ? *pNearest : CStdStr();
}

uint64_t GetNameComparisonWork()
{
    return g_iNameComparisonWork.load(std::memory_order_relaxed);
}

namespace
{
bool IsInRange(double fValue, NumberRange range)
{
    // The test for finite values refuses an overflow such as "1e999", which the conversion turns
    // into infinity.
    return std::isfinite(fValue) && fValue >= range.fLowest && fValue <= range.fHighest;
}

// What the standard conversion reads of the text when that is a decimal number.
std::optional<double> ReadDecimal(std::string_view sText)
{
    // The conversion needs a closing null, which a view does not promise.
    const std::string sCopy(sText);
    const char* szText = sCopy.c_str();
    char* szEnd = nullptr;
    const double fValue = std::strtod(szText, &szEnd);
    // Only the part that was converted is searched, so "5 inches" is still 5. A text with no
    // number at all converts nothing and reads as 0, not as a failure.
    if (std::string_view(szText, szEnd).find_first_of("nNiIxX") != std::string_view::npos)
        return std::nullopt; // "nan", "inf" or "0x10"
    return fValue;
}

std::optional<float> KeepAsFloat(double fValue, NumberRange range)
{
    if (!IsInRange(fValue, range))
        return std::nullopt;
    // Compared again as it will be kept, with the bounds as a float keeps them.
    const auto fKept = static_cast<float>(fValue);
    // With a highest value of 0.1, the text "0.1" becomes a float slightly above the double 0.1,
    // and would be refused if the bound were not rounded the same way.
    const NumberRange kept = {static_cast<float>(range.fLowest), static_cast<float>(range.fHighest)};
    return IsInRange(fKept, kept) ? std::optional(fKept) : std::nullopt;
}
} // namespace

std::optional<float> ReadNumber(std::string_view sText, NumberRange range)
{
    const std::optional<double> fRead = ReadDecimal(sText);
    return fRead ? KeepAsFloat(*fRead, range) : std::nullopt;
}

std::optional<int> ReadWholeNumber(std::string_view sText, NumberRange range)
{
    // Read as a decimal, so that "1e39" is not taken for a 1; a fraction is dropped, as the integer conversion would.
    const std::optional<double> fRead = ReadDecimal(sText);
    if (!fRead)
        return std::nullopt;
    const double fWhole = std::trunc(*fRead);
    // The fraction is already gone here, so "10.9" passes a highest value of 10. The int limits
    // are checked whatever the range says, because converting a double beyond them is undefined.
    if (!IsInRange(fWhole, range) || fWhole < INT_MIN || fWhole > INT_MAX)
        return std::nullopt;
    return static_cast<int>(fWhole);
}

// Takes seconds, minutes:seconds or hours:minutes:seconds. For "1:02:03.5" the sum goes 60, then
// 62 * 60 = 3720, then 3723.5. The caller's range applies to the total, not to the pieces.
std::optional<float> ReadTime(std::string_view sText, NumberRange range)
{
    constexpr NumberRange ANY = {-1e30, 1e30};
    const std::vector<CStdStr> asPieces = SplitString(sText, ":", false);
    if (asPieces.size() > 3)
        return std::nullopt;
    double fSeconds = 0;
    for (size_t i = 0; i + 1 < asPieces.size(); ++i)
    {
        const std::optional<int> iPiece = ReadWholeNumber(asPieces[i], ANY);
        if (!iPiece)
            return std::nullopt;
        fSeconds = (fSeconds + *iPiece) * SECONDS_PER_MINUTE;
    }
    // The split keeps empty pieces and so returns at least one, which makes back() valid even for
    // an empty text.
    const std::optional<float> fLast = ReadNumber(asPieces.back(), ANY);
    if (!fLast)
        return std::nullopt;
    return KeepAsFloat(fSeconds + *fLast, range);
}

void SortStrings(std::vector<CStdStr>& asList, bool bAscending)
{
    // The stable sort leaves names that compare equal in their given order in both directions, so
    // a descending list is not always an ascending one reversed.
    std::stable_sort(asList.begin(), asList.end(),
                     [bAscending](const CStdStr& a, const CStdStr& b)
                     { return bAscending ? a.CompareNoCase(b) < 0 : a.CompareNoCase(b) > 0; });
}

// A CRC-32 that starts from 0 and is not inverted at the end, so its values differ from those of a
// plain crc32 call.
uint32_t GetStringHash(std::string_view s)
{
    // An empty view may hold a null pointer, for which zlib returns its own starting value of 0;
    // the inversion below would turn that into all ones.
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
    // Minutes run on past 59: 3725.5 seconds give "62:05.50".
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
    // A whole of 0 gives "0.00%" instead of a division by zero.
    return FormatString("%0.2f%%", fWhole == 0 ? 0 : fPart / fWhole * 100);
}

CStdStr FormatWithCommas(int iNumber)
{
    constexpr int GROUP_SIZE = 3;
    CStdStr sText = std::to_string(iNumber);
    const int iFirstDigit = iNumber < 0 ? 1 : 0;
    // Going from the right keeps the positions still to come unshifted. The bound stops a comma
    // from landing before the first digit: -123456 gets one at 4 and none at 1.
    for (int i = sText.GetLength() - GROUP_SIZE; i > iFirstDigit; i -= GROUP_SIZE)
        sText.insert(sText.begin() + i, ',');
    return sText;
}

// Missing leading pieces count as 0, so "2:05" becomes 0, 2 and 5 and gives 125. Pieces after the
// third are ignored, and a piece without a number counts as 0, where ReadTime refuses a fourth
// piece.
float TimeStringToSeconds(std::string_view sTime)
{
    std::vector<CStdStr> asPieces = SplitString(sTime, ":", false);
    while (asPieces.size() < 3)
        asPieces.insert(asPieces.begin(), "0");

    const double fHours = StringToInt(asPieces[0]);
    const double fMinutes = StringToInt(asPieces[1]);
    return static_cast<float>(fHours * SECONDS_PER_HOUR + fMinutes * SECONDS_PER_MINUTE + StringToFloat(asPieces[2]));
}
