/*
 * Appends SSH integers, strings and big numbers to a byte vector, and reads them back through a
 * cursor over bytes that the reader doesn't own. Both directions must agree on the length
 * prefixes.
 */
#include "crypto/SshEncoding.h"

namespace
{
void Append(Bytes& out, ByteView bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Leaves room for a clear sign bit.
std::size_t GetSignedByteCount(const Bignum& number)
{
    // A 7-bit number takes 7 / 8 + 1 = 1 byte, but an 8-bit one takes 2, the first of them zero.
    return number.GetBitCount() / 8 + 1;
}
} // namespace

std::size_t GetSsh1BignumLength(const Bignum& number)
{
    return 2 + number.GetByteCount();
}

std::size_t GetSsh2BignumLength(const Bignum& number)
{
    return 4 + GetSignedByteCount(number);
}

void AppendUint32(Bytes& out, std::uint32_t iValue)
{
    Append(out, Bignum(iValue).ToBytes(4));
}

void AppendSsh1Bignum(Bytes& out, const Bignum& number)
{
    Append(out, Bignum(static_cast<std::uint32_t>(number.GetBitCount())).ToBytes(2));
    Append(out, number.ToBytes(number.GetByteCount()));
}

void AppendSsh2String(Bytes& out, ByteView string)
{
    AppendUint32(out, static_cast<std::uint32_t>(string.size()));
    Append(out, string);
}

void AppendSsh2Bignum(Bytes& out, const Bignum& number)
{
    AppendSsh2String(out, number.ToBytes(GetSignedByteCount(number)));
}

ByteView SshReader::Take(std::size_t iCount)
{
    // The position never passes the end, so the subtraction can't wrap, whereas adding a huge
    // count to the position could. The flag stays set, so later reads come back empty too.
    m_bFailed |= iCount > m_Data.size() - m_iPosition;
    if (m_bFailed)
        return {};
    m_iPosition += iCount;
    return m_Data.subspan(m_iPosition - iCount, iCount);
}

std::uint32_t SshReader::ReadUnsigned(std::size_t iBytes)
{
    std::uint32_t iValue = 0;
    for (const std::uint8_t iByte : Take(iBytes))
        iValue = iValue << 8 | iByte;
    return iValue;
}
