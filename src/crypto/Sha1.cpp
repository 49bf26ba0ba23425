/*
 * Computes SHA-1: Begin sets the start state, Add runs each full block through Sha1Block, and End
 * pads, writes the digest and leaves the context spent until Begin is called again. Message bytes
 * are read big-endian here, while callers of the bare Sha1Block choose their own word order.
 */
#include "crypto/Sha1.h"

namespace
{
constexpr std::uint32_t ROUND_CONSTANTS[4] = {0x5a827999, 0x6ed9eba1, 0x8f1bbcdc, 0xca62c1d6};

std::uint32_t Mix(std::size_t iRound, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    switch (iRound)
    {
    case 0: return (b & c) | (~b & d);
    case 2: return (b & c) | (b & d) | (c & d);
    // Rounds 1 and 3 share this function and differ by their constant.
    default: return b ^ c ^ d;
    }
}

void Compress(Sha1State& state, const std::uint8_t* pBlock)
{
    Sha1Block(state, LoadWords<std::uint32_t, 16>(pBlock, std::endian::big));
}
} // namespace

void Sha1Block(Sha1State& state, const Sha1Words& block)
{
    std::array<std::uint32_t, 80> w;
    std::ranges::copy(block, w.begin());
    for (std::size_t i = block.size(); i < w.size(); ++i)
        w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    Sha1State work = state;
    for (std::size_t i = 0; i < w.size(); ++i)
    {
        // A copy, so that assigning work below cannot change the values it is made from.
        const auto [a, b, c, d, e] = work;
        const std::size_t iRound = i / 20;
        work = {std::rotl(a, 5) + Mix(iRound, b, c, d) + e + ROUND_CONSTANTS[iRound] + w[i], a, std::rotl(b, 30), c, d};
    }
    for (std::size_t i = 0; i < state.size(); ++i)
        state[i] += work[i];
}

void Sha1Begin(Sha1Context& context)
{
    context = {{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0}, {}};
}

void Sha1Add(Sha1Context& context, const void* pData, std::size_t iCount)
{
    context.buffer.Add(pData, iCount, [&](const std::uint8_t* pBlock) { Compress(context.state, pBlock); });
}

void Sha1End(Sha1Context& context, Sha1Hash& digestOut)
{
    // Compresses the last one or two blocks, so the state is final only after this call.
    context.buffer.Finish(std::endian::big, [&](const std::uint8_t* pBlock) { Compress(context.state, pBlock); });
    StoreWords(context.state, std::endian::big, digestOut.data());
}

void Sha1Digest(const void* pData, std::size_t iCount, Sha1Hash& digestOut)
{
    Sha1Context context;
    Sha1Begin(context);
    Sha1Add(context, pData, iCount);
    Sha1End(context, digestOut);
}
