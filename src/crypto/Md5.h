#pragma once

#include "crypto/BlockBuffer.h"

// MD5, as in RFC 1321. A message may be added in any number of pieces.

using Md5Hash = std::array<std::uint8_t, 16>;

struct Md5Context
{
    std::array<std::uint32_t, 4> state;
    BlockBuffer<64> buffer;
};

void Md5Begin(Md5Context& context);
void Md5Add(Md5Context& context, const void* pData, std::size_t iCount);
void Md5End(Md5Context& context, Md5Hash& digestOut);
