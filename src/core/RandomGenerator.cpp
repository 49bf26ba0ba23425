/*
 * Steps a multiplicative generator whose state is stored XORed with MASK; the free functions at
 * the end all draw from SharedRandom, so each call moves the sequence on for its other users.
 */
#include "core/RandomGenerator.h"

#include <bit>
#include <ctime>

namespace
{
constexpr int32_t MASK = 0x075BD924;
constexpr int32_t MULTIPLIER = 16807;
constexpr int32_t MODULUS = 2147483647;

// A little less than 1 / MODULUS, so that rounding never gives 1.
constexpr float TO_UNIT_RANGE = std::bit_cast<float>(0x2FFFFFEF);
} // namespace

RandomGenerator SharedRandom;

RandomGenerator::RandomGenerator(int iSeed) : m_iState(iSeed != 0 ? iSeed : static_cast<int32_t>(std::time(nullptr))) {}

float RandomGenerator::NextFloat()
{
    auto iNext = static_cast<int32_t>(int64_t{m_iState ^ MASK} * MULTIPLIER % MODULUS);
    // The remainder takes the sign of the unmasked state, so a negative one is moved up into the
    // range below MODULUS.
    if (iNext < 0)
        iNext += MODULUS;
    m_iState = iNext ^ MASK;
    return static_cast<float>(iNext) * TO_UNIT_RANGE;
}

int RandomGenerator::NextInt(int n)
{
    return static_cast<int>(NextFloat() * static_cast<float>(n));
}

float RandomFloat(float fLow, float fHigh)
{
    return fLow + SharedRandom.NextFloat() * (fHigh - fLow);
}

int RandomInt(int iLow, int iHigh)
{
    return iLow + SharedRandom.NextInt(iHigh - iLow + 1);
}
