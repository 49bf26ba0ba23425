#pragma once

#include "crypto/BlockBuffer.h"

// SHA-1, as in FIPS 180-2. A message may be added in any number of pieces.

using Sha1Hash = std::array<std::uint8_t, 20>;
using Sha1State = std::array<std::uint32_t, 5>;
using Sha1Words = std::array<std::uint32_t, 16>;

struct Sha1Context
{
    Sha1State state;
    BlockBuffer<64> buffer;
};

void Sha1Begin(Sha1Context& context);
void Sha1Add(Sha1Context& context, const void* pData, std::size_t iCount);
void Sha1End(Sha1Context& context, Sha1Hash& digestOut);
void Sha1Digest(const void* pData, std::size_t iCount, Sha1Hash& digestOut);

// The bare compression function, with which the random pool is stirred.
void Sha1Block(Sha1State& state, const Sha1Words& block);
