/*
 * Finds a random prime by drawing a number, moving it past small factors in a cheap sieve and
 * giving the survivor Miller-Rabin rounds. If either step fails, a fresh number is drawn, so the
 * number of tries has no fixed limit. Candidates and witnesses both take their bits from the noise
 * pool.
 */
#include "crypto/PrimeGen.h"

#include "core/Assert.h"
#include "crypto/NoisePool.h"

#include <algorithm>

namespace
{
constexpr std::size_t SMALL_PRIME_BITS = 16;
constexpr std::uint32_t SMALL_PRIME_LIMIT = 1 << SMALL_PRIME_BITS;
constexpr std::uint32_t MAX_DELTA = 65536;

// A larger random number is less likely to fool a round, so it needs fewer of them.
struct RoundsForSize
{
    std::size_t iMinBits;
    int iRounds;
};
// The first row that fits is taken, so the sizes have to fall: 512 bits pass over 550 and get the
// 6 rounds of 450. The last row fits any size, so the search always finds one.
constexpr RoundsForSize MILLER_RABIN_ROUNDS[] = {{1300, 2}, {850, 3}, {650, 4},  {550, 5},  {450, 6},  {400, 7},
                                                 {350, 8},  {300, 9}, {250, 12}, {200, 15}, {150, 18}, {0, 27}};

std::vector<std::uint16_t> FindSmallOddPrimes()
{
    std::vector<std::uint16_t> primes;
    std::vector<bool> composite(SMALL_PRIME_LIMIT);
    for (std::uint32_t i = 3; i < SMALL_PRIME_LIMIT; i += 2)
    {
        if (composite[i])
            continue;
        primes.push_back(static_cast<std::uint16_t>(i));
        // Smaller multiples were already struck by a smaller factor. Even 65535 x 65535 =
        // 4294836225 fits in 32 bits.
        for (std::uint32_t iMultiple = i * i; iMultiple < SMALL_PRIME_LIMIT; iMultiple += i)
            composite[iMultiple] = true;
    }
    return primes;
}

Bignum RandomBits(std::size_t iBits)
{
    return Bignum::FromBits(iBits, [] { return (NoisePool::GetByte() & 1) != 0; });
}

Bignum DrawCandidate(std::size_t iBits, const std::optional<Bignum>& factor)
{
    Bignum candidate = RandomBits(iBits);
    candidate.SetBit(iBits - 1, true);
    // Without a factor this makes the number odd. With one it makes the multiplier even, so that
    // multiplier x factor + 1 is odd.
    candidate.SetBit(0, !factor);
    return factor ? Bignum::MultiplyAdd(candidate, *factor, 1) : candidate;
}

// The first of candidate, candidate + 2 x step, ... that has no small factor and avoids the residue.
std::optional<Bignum> Sieve(const Bignum& candidate, const Bignum& step, std::uint16_t iModulus, std::uint16_t iResidue)
{
    static const std::vector<std::uint16_t> SMALL_PRIMES = FindSmallOddPrimes();

    struct Test
    {
        std::uint64_t iModulus, iForbidden, iCandidate, iStep;
    };
    // The big numbers are divided once per prime; each delta then needs only small arithmetic. A
    // candidate that leaves 2 by 3, with step 1, passes that test at delta 0 and 2 and fails at 4,
    // as (2 + 4) % 3 = 0.
    std::vector<Test> tests = {{iModulus, iResidue, candidate.RemainderShort(iModulus), step.RemainderShort(iModulus)}};
    for (const std::uint16_t iPrime : SMALL_PRIMES)
        tests.push_back({iPrime, 0, candidate.RemainderShort(iPrime), step.RemainderShort(iPrime)});

    for (std::uint32_t iDelta = 0; iDelta <= MAX_DELTA; iDelta += 2)
    {
        const auto Fails = [&](const Test& t)
        { return (t.iCandidate + iDelta * t.iStep) % t.iModulus == t.iForbidden; };
        if (std::ranges::none_of(tests, Fails))
            return Bignum::MultiplyAdd(step, iDelta, candidate);
    }
    return std::nullopt;
}

bool PassesMillerRabinRound(const Bignum& candidate)
{
    Bignum witness;
    // Draws again until the witness lies from 1 to candidate - 1.
    while (witness.IsZero() || witness >= candidate)
        witness = RandomBits(candidate.GetBitCount());

    const Bignum minusOne = candidate - 1;
    std::size_t iTwos = 0;
    while (!minusOne.GetBit(iTwos))
        ++iTwos;

    Bignum power = Bignum::ModPower(witness, minusOne >> iTwos, candidate);
    if (power == 1)
        return true;
    // For 13, minusOne is 3 x 2^2. Witness 2 gives 2^3 = 8, then 8 x 8 % 13 = 12, which is
    // minusOne, so the round passes.
    for (; iTwos > 0; --iTwos)
    {
        if (power == minusOne)
            return true;
        power = Bignum::ModMultiply(power, power, candidate);
    }
    return false;
}

bool IsProbablePrime(const Bignum& candidate)
{
    const auto Applies = [&](const RoundsForSize& row) { return candidate.GetBitCount() >= row.iMinBits; };
    for (int i = std::ranges::find_if(MILLER_RABIN_ROUNDS, Applies)->iRounds; i > 0; --i)
        if (!PassesMillerRabinRound(candidate))
            return false;
    return true;
}
} // namespace

Bignum PrimeGen(std::size_t iBits, std::uint16_t iModulus, std::uint16_t iResidue, const std::optional<Bignum>& factor)
{
    // The sieve strikes out the small primes themselves.
    ASSERT(iBits > SMALL_PRIME_BITS);
    NoisePool::Init();
    for (;;)
    {
        const auto candidate = Sieve(DrawCandidate(iBits, factor), factor.value_or(1), iModulus, iResidue);
        if (candidate && IsProbablePrime(*candidate))
            return *candidate;
    }
}
