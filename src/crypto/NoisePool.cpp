/*
 * Keeps one pool of bytes behind a lock, mixes noise into it and hands bytes out from a moving
 * position. Texts gather in a block that is absorbed when full; heavy noise is XORed over the pool
 * directly. Stir rewrites the whole pool and sets the position back, which also happens when the
 * bytes run out. Init has to come first, since it seeds the pool and lets texts in.
 */
#include "crypto/NoisePool.h"

#include "core/CoreException.h"
#include "crypto/Sha1.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sys/random.h>
#include <sys/timex.h>

namespace
{
// Has to be a multiple of HASH_SIZE, here 60 chunks of 20: Stir counts down to exactly zero in an
// unsigned variable.
constexpr std::size_t POOL_SIZE = 1200;
constexpr std::size_t HASH_SIZE = sizeof(Sha1State);
constexpr std::size_t HEAVY_NOISE_SIZE = 2048;
constexpr int STIR_PASSES = 2;

struct Pool
{
    std::array<std::uint8_t, POOL_SIZE> bytes{};
    std::size_t iPosition = 0; // of the next byte to hand out
    Sha1State incoming{};      // absorbs added noise
    std::array<std::uint8_t, sizeof(Sha1Words)> incomingBlock{};
    std::size_t iIncomingCount = 0;
    bool bActive = false;
};

Pool g_Pool;
// Recursive because Init holds it while GetHeavyNoise calls AddHeavyNoise, which locks it again.
std::recursive_mutex g_PoolMutex;

Sha1Words ToWords(const std::uint8_t* pBytes)
{
    return LoadWords<std::uint32_t, 16>(pBytes, std::endian::little);
}

void AbsorbIncomingBlock()
{
    // A block that is not full is absorbed too, with whatever earlier bytes remain behind the new
    // ones.
    Sha1Block(g_Pool.incoming, ToWords(g_Pool.incomingBlock.data()));
    g_Pool.iIncomingCount = 0;
}

// Chains a digest through the pool, twice so that every byte depends on every other.
void Stir()
{
    AbsorbIncomingBlock();

    Sha1State digest = g_Pool.incoming;
    Sha1Words block{};
    for (int iPass = 0; iPass < STIR_PASSES; ++iPass)
    {
        // Copied before the pass, which runs from the end of the pool and overwrites these first
        // 64 bytes last.
        block = ToWords(g_Pool.bytes.data());
        for (std::size_t iEnd = POOL_SIZE; iEnd > 0; iEnd -= HASH_SIZE)
        {
            std::uint8_t* pChunk = &g_Pool.bytes[iEnd - HASH_SIZE];
            const Sha1State chunk = LoadWords<std::uint32_t, 5>(pChunk, std::endian::little);
            std::ranges::transform(digest, chunk, digest.begin(), std::bit_xor());
            Sha1Block(digest, block);
            StoreWords(digest, std::endian::little, pChunk);
        }
    }
    Sha1Block(digest, block);
    g_Pool.incoming = digest;

    // The first chunk is the digest that the next stir starts from, so it is never handed out.
    g_Pool.iPosition = HASH_SIZE;
}

void MixInIncomingBlock()
{
    AbsorbIncomingBlock();
    for (std::size_t i = 0; i < HASH_SIZE; ++i)
    {
        // GetByte can leave the position at POOL_SIZE, so it is wrapped before use. From 1190 the
        // 20 steps end at 10, which calls for a stir.
        const std::size_t iIndex = g_Pool.iPosition % POOL_SIZE;
        g_Pool.bytes[iIndex] ^= g_Pool.incomingBlock[i];
        g_Pool.iPosition = (iIndex + 1) % POOL_SIZE;
    }
    // Having wrapped, it would hand out the same bytes again.
    if (g_Pool.iPosition <= HASH_SIZE)
        Stir();
}

template <class T>
std::span<const std::uint8_t> BytesOf(const T& value)
{
    return {reinterpret_cast<const std::uint8_t*>(&value), sizeof(value)};
}
} // namespace

void NoisePool::Init()
{
    const std::scoped_lock lock(g_PoolMutex);
    if (g_Pool.bActive)
        return;

    g_Pool = Pool();
    g_Pool.bActive = true;
    GetHeavyNoise(AddHeavyNoise);
}

void NoisePool::AddNoise(const CStdStr& sNoise)
{
    const std::scoped_lock lock(g_PoolMutex);
    if (!g_Pool.bActive)
        return;

    for (const char c : sNoise)
    {
        g_Pool.incomingBlock[g_Pool.iIncomingCount++] = static_cast<std::uint8_t>(c);
        if (g_Pool.iIncomingCount == g_Pool.incomingBlock.size())
            MixInIncomingBlock();
    }
}

void NoisePool::AddHeavyNoise(std::span<const std::uint8_t> noise)
{
    const std::scoped_lock lock(g_PoolMutex);
    for (std::size_t i = 0; i < noise.size(); ++i)
    {
        // The 2048 bytes of GetHeavyNoise cover the pool once, cause a stir, and then go on with
        // 848 bytes at its start before the last stir.
        g_Pool.bytes[i % POOL_SIZE] ^= noise[i];
        if ((i + 1) % POOL_SIZE == 0)
            Stir();
    }
    Stir();
}

std::uint8_t NoisePool::GetByte()
{
    const std::scoped_lock lock(g_PoolMutex);
    if (g_Pool.iPosition >= POOL_SIZE)
        Stir();
    return g_Pool.bytes[g_Pool.iPosition++];
}

std::vector<std::uint8_t> NoisePool::GetSaveData()
{
    const std::scoped_lock lock(g_PoolMutex);
    // This stir sets the position to 20, so the 600 saved bytes are 20 to 619. The second one
    // replaces them before GetByte can reach them.
    Stir();
    const auto first = g_Pool.bytes.begin() + g_Pool.iPosition;
    std::vector<std::uint8_t> data(first, first + POOL_SIZE / 2);
    Stir();
    return data;
}

void GetHeavyNoise(const NoiseReceiver& receive)
{
    std::array<std::uint8_t, HEAVY_NOISE_SIZE> noise;
    for (std::size_t iFilled = 0; iFilled < noise.size();)
    {
        // May fill only part of the request or be interrupted by a signal, so the loop goes on
        // from what has arrived.
        const ssize_t iGot = getrandom(noise.data() + iFilled, noise.size() - iFilled, 0);
        if (iGot >= 0)
            iFilled += iGot;
        else if (errno != EINTR)
            CoreException::Throw("getrandom: %s", std::strerror(errno));
    }
    receive(noise);
}

void GetLightNoise(const NoiseReceiver& receive)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The span points at the local variable, so the receiver has to use it during the call.
    receive(BytesOf(now));

    // With no mode set this only reads the clock's state.
    timex clock{};
    adjtimex(&clock);
    const std::int32_t iAdjustment[] = {static_cast<std::int32_t>(clock.freq), static_cast<std::int32_t>(clock.tick)};
    receive(BytesOf(iAdjustment));
}
