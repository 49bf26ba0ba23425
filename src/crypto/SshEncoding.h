#pragma once

#include "crypto/Bignum.h"

// The byte formats of SSH, all big-endian. An SSH-1 number is a 2-byte bit count and its bytes. An SSH-2 string is a
// 4-byte length and its bytes; an SSH-2 number is such a string whose top bit is clear.

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

std::size_t GetSsh1BignumLength(const Bignum& number);
std::size_t GetSsh2BignumLength(const Bignum& number);

void AppendUint32(Bytes& out, std::uint32_t iValue);
void AppendSsh1Bignum(Bytes& out, const Bignum& number);
void AppendSsh2String(Bytes& out, ByteView string);
void AppendSsh2Bignum(Bytes& out, const Bignum& number);

// Reads values one after another. Reading past the end gives zero or nothing, and is remembered.
class SshReader
{
public:
    explicit SshReader(ByteView data) : m_Data(data) {}

    std::uint32_t ReadUint32() { return ReadUnsigned(4); }
    Bignum ReadSsh1Bignum() { return Bignum::FromBytes(Take((ReadUnsigned(2) + 7) / 8)); }
    ByteView ReadSsh2String() { return Take(ReadUint32()); }
    Bignum ReadSsh2Bignum() { return Bignum::FromBytes(ReadSsh2String()); }

    bool Failed() const { return m_bFailed; }
    std::size_t GetBytesUsed() const { return m_iPosition; }

private:
    ByteView Take(std::size_t iCount);
    std::uint32_t ReadUnsigned(std::size_t iBytes);

    ByteView m_Data;
    std::size_t m_iPosition = 0;
    bool m_bFailed = false;
};
