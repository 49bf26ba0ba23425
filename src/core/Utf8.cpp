/*
 * Converts between UTF-8 and 16-bit text, and checks, repairs and cleans up UTF-8 strings. Reading
 * goes through DecodeUtf8Char, which takes one sequence and moves the caller's position on even
 * when that sequence is bad, so the loops over a text come to an end. Writing goes through
 * AppendUtf8, which emits one to three bytes for a 16-bit unit. No state is kept between calls.
 */
#include "core/Utf8.h"

#include "core/StringUtil.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace
{
constexpr unsigned TRAIL_BITS = 6;
constexpr unsigned TRAIL_MASK = 0x3F;
constexpr unsigned TRAIL_MARK = 0x80;
constexpr char16_t FIRST_NON_ASCII = 0x80;
constexpr char16_t FIRST_OF_THREE_BYTES = 0x800;
constexpr char16_t FIRST_NON_CHARACTER = 0xFFFE;

// The least code point that needs a sequence of each length; below it the form is overlong.
constexpr uint32_t LEAST_FOR_LENGTH[] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};

char16_t DecodeOrReplace(std::string_view s, size_t& iPosition)
{
    char16_t codepoint = 0;
    return DecodeUtf8Char(s, iPosition, codepoint) ? codepoint : REPLACEMENT_CHARACTER;
}
} // namespace

// The count of leading one bits is the length: 0xE2 is 11100010, so 3. A trail byte has one such
// bit, and 0xFE and 0xFF have seven and eight, so these give 1, as ASCII does.
int Utf8SequenceLength(char cLead)
{
    const int iOnes = std::countl_one(static_cast<unsigned char>(cLead));
    return iOnes >= 2 && iOnes <= 6 ? iOnes : 1;
}

bool IsUtf8TrailByte(char c)
{
    return (static_cast<unsigned char>(c) & ~TRAIL_MASK) == TRAIL_MARK;
}

// After a bad sequence the position stands past the lead and the trail bytes accepted so far, but
// not past the byte that broke it. So E2 followed by 'A' fails once, and the next call still reads
// the 'A'.
bool DecodeUtf8Char(std::string_view s, size_t& iPosition, char16_t& codepoint)
{
    if (iPosition >= s.size())
        return false;

    const int iLength = Utf8SequenceLength(s[iPosition]);
    const unsigned char cLead = s[iPosition++];
    if (iLength == 1)
    {
        codepoint = cLead;
        return cLead < FIRST_NON_ASCII;
    }

    // The shift leaves the lead's payload bits. For E2 82 AC the mask is 0x0F, and the value grows
    // from 2 to 0x82 to 0x20AC.
    uint32_t iValue = cLead & (0x7F >> iLength);
    for (int i = 1; i < iLength; ++i, ++iPosition)
    {
        if (iPosition >= s.size() || !IsUtf8TrailByte(s[iPosition]))
            return false;
        iValue = iValue << TRAIL_BITS | (s[iPosition] & TRAIL_MASK);
    }
    codepoint = static_cast<char16_t>(iValue);
    // C0 80, for example, gives 0, which is below the 0x80 that two bytes need, so it is rejected
    // as overlong.
    return iValue >= LEAST_FOR_LENGTH[iLength] && codepoint < FIRST_NON_CHARACTER;
}

// An empty text gives REPLACEMENT_CHARACTER.
char16_t Utf8ToCodepoint(std::string_view s)
{
    size_t iPosition = 0;
    return DecodeOrReplace(s, iPosition);
}

// A correctly encoded U+FFFD is valid, so finding one in decoded text does not prove that the
// source was bad.
bool IsValidUtf8(std::string_view s)
{
    char16_t codepoint = 0;
    for (size_t i = 0; i < s.size();)
        if (!DecodeUtf8Char(s, i, codepoint))
            return false;
    return true;
}

std::u16string Utf8ToWide(std::string_view s)
{
    std::u16string sWide;
    for (size_t i = 0; i < s.size();)
        sWide += DecodeOrReplace(s, i);
    return sWide;
}

void RepairUtf8(std::string& s)
{
    // Good sequences are copied, not encoded again, so that a character beyond 16 bits survives.
    std::string sRepaired;
    char16_t codepoint = 0;
    for (size_t i = 0; i < s.size();)
    {
        const size_t iStart = i;
        if (DecodeUtf8Char(s, i, codepoint))
            sRepaired.append(s, iStart, i - iStart);
        else
            AppendUtf8(REPLACEMENT_CHARACTER, sRepaired);
    }
    s = std::move(sRepaired);
}

void AppendUtf8(char16_t codepoint, std::string& s)
{
    if (codepoint < FIRST_NON_ASCII)
    {
        s += static_cast<char>(codepoint);
        return;
    }

    // U+20AC is not below 0x800, so it gets two trail bytes: E2 from its top four bits, then 82
    // and AC from six bits each.
    int iTrailBytes = codepoint < FIRST_OF_THREE_BYTES ? 1 : 2;
    s += static_cast<char>((iTrailBytes == 1 ? 0xC0 : 0xE0) | codepoint >> (TRAIL_BITS * iTrailBytes));
    while (iTrailBytes-- > 0)
        s += static_cast<char>(TRAIL_MARK | (codepoint >> (TRAIL_BITS * iTrailBytes) & TRAIL_MASK));
}

CStdStr CodepointToUtf8(char16_t codepoint)
{
    return WideToUtf8({&codepoint, 1});
}

CStdStr WideToUtf8(std::u16string_view s)
{
    CStdStr sResult;
    for (const char16_t codepoint : s)
        AppendUtf8(codepoint, sResult);
    return sResult;
}

void ReplaceCharacterReferences(std::string& s)
{
    // Built anew in one pass: what a reference yields is never read again, and each form is found wherever it stands.
    std::string sReplaced;
    size_t iCopied = 0;
    for (size_t iOpener = s.find('&'); iOpener != std::string::npos; iOpener = s.find('&', iOpener + 1))
    {
        const char cForm = iOpener + 1 < s.size() ? s[iOpener + 1] : '\0';
        if (cForm != '#' && cForm != 'x')
            continue;
        const bool bHex = cForm == 'x';
        const size_t iDigits = iOpener + 2;
        const size_t iEnd = s.find_first_not_of(bHex ? "0123456789ABCDEFabcdef" : "0123456789", iDigits);
        // Without digits, or without ';' right behind them, the text stays as it is and the search
        // goes on one character after the '&'.
        if (iEnd == std::string::npos || iEnd == iDigits || s[iEnd] != ';')
            continue;

        // Base 0, because digits with a leading zero are octal.
        const unsigned long iValue = std::strtoul(&s[iDigits], nullptr, bHex ? 16 : 0);
        // strtoul saturates on overflow, so a number of any length ends up here as
        // REPLACEMENT_CHARACTER.
        const char16_t codepoint = iValue > UINT16_MAX ? REPLACEMENT_CHARACTER : static_cast<char16_t>(iValue);
        sReplaced.append(s, iCopied, iOpener - iCopied);
        sReplaced += CodepointToUtf8(codepoint);
        iCopied = iEnd + 1;
        iOpener = iEnd;
    }
    // Still 0 when no reference was replaced; the text is then left untouched.
    if (iCopied != 0)
    {
        sReplaced.append(s, iCopied);
        s = std::move(sReplaced);
    }
}

CStdStr DescribeCodepoint(char16_t codepoint)
{
    const CStdStr sNumber = FormatString("U+%4.4x", codepoint);
    return codepoint < FIRST_NON_ASCII ? sNumber + FormatString(" ('%c')", codepoint) : sNumber;
}

void StripByteOrderMark(std::string& s)
{
    constexpr std::string_view MARK = "\xEF\xBB\xBF";
    if (s.starts_with(MARK))
        s.erase(0, MARK.size());
}
