#pragma once

#include "core/CStdStr.h"

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Formatting, splitting, trimming and testing of text. Everything here may run on any thread.

// FormatString cuts its result here, so text of unbounded length must be concatenated instead.
constexpr size_t MAX_FORMATTED_LENGTH = 43008;

CStdStr FormatString(const char* szFormat, ...) PRINTF_FORMAT(1, 2);
CStdStr FormatStringV(const char* szFormat, va_list arguments) PRINTF_FORMAT(1, 0);

// Appends the number as printf's "%0*d" writes it: at least that wide, with zeros behind the sign. For the many
// numbers of large lists, where printf's cost shows.
void AppendZeroPadded(std::string& sText, int iValue, int iWidth);

// The formatted text, then the system's message for an errno value in parentheses.
CStdStr FormatSystemError(int iError, const char* szFormat, ...) PRINTF_FORMAT(2, 3);

// The formatted text, then the symbolic name of a device layer's result (0, or an errno value of either sign).
CStdStr FormatDirectXError(int iResult, const char* szFormat, ...) PRINTF_FORMAT(2, 3);

// Appends the pieces to the list, which is not cleared first. The delimiter must not be empty.
void SplitString(std::string_view sSource, std::string_view sDelimiter, std::vector<CStdStr>& asOut,
                 bool bDropEmpty = true);
[[nodiscard]] std::vector<CStdStr> SplitString(std::string_view sSource, std::string_view sDelimiter,
                                               bool bDropEmpty = true);
void SplitWideString(std::u16string_view sSource, std::u16string_view sDelimiter, std::vector<std::u16string>& asOut,
                     bool bDropEmpty = true);

// Splits without allocating. Start with iBegin = 0 and iSize = -1; each call moves both to the next piece and
// returns its size. The source is used up when iBegin reaches its length.
int SplitStep(std::string_view sSource, std::string_view sDelimiter, int& iBegin, int& iSize, bool bDropEmpty = true);
int SplitStep(std::u16string_view sSource, std::u16string_view sDelimiter, int& iBegin, int& iSize,
              bool bDropEmpty = true);

CStdStr JoinStrings(std::string_view sDelimiter, std::span<const CStdStr> asPieces);
CStdStr JoinStrings(std::string_view sDelimiter, std::vector<CStdStr>::const_iterator begin,
                    std::vector<CStdStr>::const_iterator end);

// The text as it fits in the width, by the measure given: as it is when it fits, else with characters taken from its
// middle and ".." in their place, so that both ends stay and "Player 1" and "Player 1 (2)" stay apart. The measure
// runs a number of times that grows with the log of the length, as a line from elsewhere may be very long.
std::u16string ShortenFromMiddle(const std::u16string& sText, int iMaxWidth,
                                 const std::function<int(std::u16string_view)>& Measure);

// Returns the number of replacements. Inserted text is not searched again; an empty sOld replaces nothing.
int StringReplaceAll(std::string& s, std::string_view sOld, std::string_view sNew);

constexpr std::string_view WHITE_SPACE = "\r\n\t ";

void TrimLeftChars(std::string& s, std::string_view sSet = WHITE_SPACE);
void TrimRightChars(std::string& s, std::string_view sSet = WHITE_SPACE);
void TrimChars(std::string& s, std::string_view sSet = WHITE_SPACE);
void StripCrLf(std::string& s);

[[nodiscard]] CStdStr CapitalizeFirst(std::string_view s);
[[nodiscard]] CStdStr ToLowerCopy(std::string_view s);
[[nodiscard]] CStdStr ToUpperCopy(std::string_view s);

// Both are false for the empty string.
bool IsUnsignedInteger(std::string_view s);
bool IsHexString(std::string_view s);

// The leading number of a text, or 0 when there is none. An integer that is out of range saturates.
int StringToInt(const std::string& s);
float StringToFloat(const std::string& s);

struct NumberRange
{
    double fLowest, fHighest;
};
// A number as StringToFloat reads it (leading blanks skipped, reading stops at the first character that does not
// fit, nothing read gives 0), as long as it is a decimal, finite and, as the result keeps it, within the range.
// "nan", "inf" and hexadecimal numbers, which the standard conversion would take, give nothing.
std::optional<float> ReadNumber(std::string_view sText, NumberRange range);
// The same, without its fraction.
std::optional<int> ReadWholeNumber(std::string_view sText, NumberRange range);
// The same for a time as TimeStringToSeconds reads it.
std::optional<float> ReadTime(std::string_view sText, NumberRange range);

// Stable and caseless.
void SortStrings(std::vector<CStdStr>& asList, bool bAscending = true);

// Of the names, the one that a misspelling most likely meant: the fewest letters added, dropped or changed, case
// aside, and few enough for the length. Empty when none is that near. The earlier name wins a tie.
// A name is compared only as far as it could still be the nearest, so a text far longer than every name costs
// nothing, whatever its length, and the work grows with the names' lengths alone.
CStdStr FindNearestName(std::string_view sTyped, std::span<const CStdStr> asNames);
// The letter pairs that FindNearestName has compared since the program started, on every thread: work counted
// rather than timed.
uint64_t GetNameComparisonWork();

// A text from a file as a log line can show it: control characters as \xNN, and a long one cut to its first
// letters and the count of bytes it had, so that a line of junk gives a warning of a readable size.
CStdStr ShortenForLog(std::string_view sText);

// A count and its noun: "1 song", "2 songs".
CStdStr CountOf(int iCount, const char* szOne, const char* szMany);

// A CRC-32 that starts at 0 and is not inverted. Caches and profiles store these values, so it must not change.
uint32_t GetStringHash(std::string_view s);

// "01:02:03", "62:03.45" and "62:03.456".
CStdStr FormatHourMinSec(float fSeconds);
CStdStr FormatMinSecCentis(float fSeconds);
CStdStr FormatMinSecMillis(float fSeconds);

// "12.50%" and "1,234,567".
CStdStr FormatPercent(float fPart, float fWhole);
CStdStr FormatWithCommas(int iNumber);

// Reads "h:m:s", "m:s" or "s"; only the seconds may have a fraction.
float TimeStringToSeconds(std::string_view sTime);
