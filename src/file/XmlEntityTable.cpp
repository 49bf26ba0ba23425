/*
 * Encodes text as XML character data and decodes it again, copying plain stretches whole and
 * stopping only at bytes that belong to a set. The constructor derives one set for each direction
 * from the rows, so the rows are searched only where a set has reported a hit. Encoding and
 * decoding share the loop in TranslateInRuns and differ in the set and in the callback that
 * handles the byte found. AppendByteReference and ReadByteReference are a pair and must agree on
 * the form of a reference.
 */
#include "file/XmlEntityTable.h"

#include "core/Utf8.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>

namespace
{
constexpr XmlEntity STANDARD_ENTITIES[] = {
    {'&', "&amp;"}, {'"', "&quot;"}, {'\'', "&apos;"}, {'<', "&lt;"}, {'>', "&gt;"},
};

constexpr std::string_view BYTE_REFERENCE_OPENER = "&#x";
// Six characters in all, as in "&#xE9;".
constexpr size_t BYTE_REFERENCE_LENGTH = BYTE_REFERENCE_OPENER.size() + 3; // two digits and ';'
constexpr unsigned char FIRST_NON_ASCII = 0x80;
constexpr unsigned char FIRST_PRINTABLE = 0x20;

// The least code point that needs a sequence of each length; below it the form is overlong.
constexpr uint32_t LEAST_FOR_LENGTH[] = {0, 0, 0x80, 0x800, 0x10000};
constexpr uint32_t LAST_CODE_POINT = 0x10FFFF;

// These are the only characters below 0x20 that XML 1.0 allows.
bool IsAllowedControl(unsigned char c)
{
    return c == '\t' || c == '\n' || c == '\r';
}

// Controls need no test here, because the caller first rules out values below 0x80.
bool IsXmlCodePoint(uint32_t iValue)
{
    const bool bSurrogate = iValue >= 0xD800 && iValue <= 0xDFFF;
    return !bSurrogate && iValue != 0xFFFE && iValue != 0xFFFF && iValue <= LAST_CODE_POINT;
}

// The length of the UTF-8 sequence at the front of the text when it is a character that XML allows, otherwise 0.
size_t GetXmlCharacterLength(std::string_view sText)
{
    const size_t iLength = Utf8SequenceLength(sText.front());
    // Turns away single bytes, lengths that would index past LEAST_FOR_LENGTH, and a sequence cut
    // off by the end of the text.
    if (iLength < 2 || iLength >= std::size(LEAST_FOR_LENGTH) || iLength > sText.size())
        return 0;

    // The mask keeps the payload bits of the lead byte. For C3 A9 it is 0x1F, which leaves 3; the
    // trail byte adds 0x29, and 3 << 6 | 0x29 is 0xE9.
    uint32_t iValue = static_cast<unsigned char>(sText.front()) & (0x7F >> iLength);
    for (size_t i = 1; i < iLength; ++i)
    {
        if (!IsUtf8TrailByte(sText[i]))
            return 0;
        iValue = iValue << 6 | (static_cast<unsigned char>(sText[i]) & 0x3F);
    }
    // The bytes E0 80 A9 decode to 0x29, which is below the 0x800 that three bytes require, so the
    // result is 0.
    return iValue >= LEAST_FOR_LENGTH[iLength] && IsXmlCodePoint(iValue) ? iLength : 0;
}

void AppendByteReference(std::string& sOut, unsigned char cByte)
{
    constexpr std::string_view HEX_DIGITS = "0123456789ABCDEF";
    sOut += BYTE_REFERENCE_OPENER;
    sOut += HEX_DIGITS[cByte >> 4];
    sOut += HEX_DIGITS[cByte & 0xF];
    sOut += ';';
}

// The byte that a reference written by AppendByteReference stands for.
std::optional<char> ReadByteReference(std::string_view sText)
{
    // The length is tested first, which keeps the index of the ';' in range.
    if (sText.size() < BYTE_REFERENCE_LENGTH || !sText.starts_with(BYTE_REFERENCE_OPENER) ||
        sText[BYTE_REFERENCE_LENGTH - 1] != ';')
        return std::nullopt;
    unsigned iByte = 0;
    const char* szDigits = sText.data() + BYTE_REFERENCE_OPENER.size();
    const auto result = std::from_chars(szDigits, szDigits + 2, iByte, 16);
    // Both digits must be consumed. Values below 0x80 are refused because the encoder writes
    // references for higher bytes only, so "&#x41;" stays as it is.
    if (result.ptr != szDigits + 2 || iByte < FIRST_NON_ASCII)
        return std::nullopt;
    return static_cast<char>(iByte);
}

// Copies the text in runs up to each byte of the set; at such a byte, translateFront appends what the front of the rest
// stands for and says how many bytes it took.
template <typename TranslateFront>
void TranslateInRuns(std::string& sOut, std::string_view sText, const ByteSet& special, TranslateFront translateFront)
{
    // What has been appended is not scanned again, so "&amp;lt;" decodes to "&lt;" and no further.
    while (!sText.empty())
    {
        const size_t iRun = special.FindIn(sText);
        sOut.append(sText.substr(0, iRun));
        sText.remove_prefix(iRun);
        if (!sText.empty())
            sText.remove_prefix(translateFront(sText));
    }
}
} // namespace

// The standard rows are static, which meets the demand that rows outlive the table.
XmlEntityTable::XmlEntityTable() : XmlEntityTable(STANDARD_ENTITIES) {}

XmlEntityTable::XmlEntityTable(std::span<const XmlEntity> rows) : m_Rows(rows)
{
    for (int c = 0; c < FIRST_PRINTABLE; ++c)
        m_NeedsEncoding.Add(static_cast<char>(c));
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int c = FIRST_NON_ASCII; c <= UCHAR_MAX; ++c)
        m_NeedsEncoding.Add(static_cast<char>(c));
    m_OpensEntity.Add(BYTE_REFERENCE_OPENER.front());
    for (const XmlEntity& entity : m_Rows)
    {
        m_NeedsEncoding.Add(entity.cCharacter);
        if (!entity.sText.empty())
            m_OpensEntity.Add(entity.sText.front());
    }
}

CStdStr XmlEntityTable::Encode(std::string_view sText) const
{
    CStdStr sEncoded;
    AppendEncoded(sEncoded, sText);
    return sEncoded;
}

// Appends behind what sOut already holds. Rows are looked up before the other cases, so a row for
// a control character takes precedence over dropping or copying it.
void XmlEntityTable::AppendEncoded(std::string& sOut, std::string_view sText) const
{
    sOut.reserve(sOut.size() + sText.size());
    // Most text is printable ASCII without an entity, and goes over in runs.
    TranslateInRuns(sOut, sText, m_NeedsEncoding,
                    [&](std::string_view sRest) -> size_t
                    {
                        const unsigned char c = sRest.front();
                        if (const auto row = std::ranges::find(m_Rows, sRest.front(), &XmlEntity::cCharacter);
                            row != m_Rows.end())
                            sOut += row->sText;
                        else if (c < FIRST_PRINTABLE)
                        {
                            if (IsAllowedControl(c))
                                sOut += sRest.front();
                        }
                        else if (c < FIRST_NON_ASCII)
                            sOut += sRest.front();
                        else if (const size_t iLength = GetXmlCharacterLength(sRest); iLength != 0)
                        {
                            // The sequence is taken whole. Its trail bytes are in the set too, and
                            // one by one they would be written as references.
                            sOut.append(sRest.substr(0, iLength));
                            return iLength;
                        }
                        else
                            AppendByteReference(sOut, c);
                        // One byte is used up, even when a control character added nothing. After
                        // a broken sequence the next byte is judged afresh: E9 followed by 'a'
                        // gives "&#xE9;a".
                        return 1;
                    });
}

CStdStr XmlEntityTable::Decode(std::string_view sText) const
{
    CStdStr sDecoded;
    sDecoded.reserve(sText.size());
    TranslateInRuns(sDecoded, sText, m_OpensEntity,
                    [&](std::string_view sRest) -> size_t
                    {
                        const auto row = std::ranges::find_if(m_Rows, [&](const XmlEntity& entity)
                                                              { return sRest.starts_with(entity.sText); });
                        if (row != m_Rows.end())
                        {
                            sDecoded += row->cCharacter;
                            return row->sText.size();
                        }
                        if (const std::optional<char> cByte = ReadByteReference(sRest))
                        {
                            sDecoded += *cByte;
                            return BYTE_REFERENCE_LENGTH;
                        }
                        // An '&' that begins nothing known is kept, so "a & b" comes through
                        // unchanged.
                        sDecoded += sRest.front();
                        return 1;
                    });
    return sDecoded;
}
