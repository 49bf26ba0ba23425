#pragma once

#include "crypto/BlockBuffer.h"

// SHA-512, as in FIPS 180-2. A message may be added in any number of pieces.

using Sha512Hash = std::array<std::uint8_t, 64>;

struct Sha512Context
{
    std::array<std::uint64_t, 8> state;
    BlockBuffer<128> buffer;
};

void Sha512Begin(Sha512Context& context);
void Sha512Add(Sha512Context& context, const void* pData, std::size_t iCount);
void Sha512End(Sha512Context& context, Sha512Hash& digestOut);
void Sha512Digest(const void* pData, std::size_t iCount, Sha512Hash& digestOut);
