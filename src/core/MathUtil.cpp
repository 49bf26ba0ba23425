/*
 * Converts, rounds, wraps, steps and averages numbers in free functions that keep no state; the
 * functions that go from float to int all pass through TruncateToInt, so its handling of NaN and
 * of huge values holds for them too.
 */
#include "core/MathUtil.h"

#include "core/Assert.h"
#include "core/StringUtil.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <numeric>

int TruncateToInt(float f)
{
    // The clamp works in double, which holds both int bounds exactly; a float would round INT_MAX
    // up to 2147483648, which the cast cannot take.
    return std::isnan(f) ? 0 : static_cast<int>(std::clamp<double>(f, INT_MIN, INT_MAX));
}

int RoundToInt(float f)
{
    return TruncateToInt(std::round(f));
}

float Quantize(float f, float fInterval)
{
    return fInterval * static_cast<float>(TruncateToInt((f + fInterval * 0.5f) / fInterval));
}

void WrapInt(int& i, int iRange)
{
    if (iRange <= 0)
    {
        i = 0;
        return;
    }
    i %= iRange;
    // The remainder takes the sign of i: with a range of 4, -1 is still -1 here and becomes 3.
    if (i < 0)
        i += iRange;
}

void wrap(float& f, float fRange)
{
    if (f < 0)
        f += std::trunc(-f / fRange + 1) * fRange;
    f = std::fmod(f, fRange);
}

float PositiveFmod(float f, float fModulus)
{
    return std::fmod(std::fmod(f, fModulus) + fModulus, fModulus);
}

int NextPowerOfTwo(int n)
{
    // The largest power of two that an int can hold, so 5 gives 8 and anything above 2^30 gives
    // 2^30.
    constexpr int LARGEST = 1 << 30;
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::clamp(n, 1, LARGEST))));
}

void ApproachValue(float& fValue, float fTarget, float fStep)
{
    ASSERT_M(fStep >= 0, FormatString("to_move: %f", fStep));
    const float fDistance = fTarget - fValue;
    fValue = fStep >= std::abs(fDistance) ? fTarget : fValue + std::copysign(fStep, fDistance);
}

float SumFloats(std::span<const float> afValues, float fStart)
{
    return std::accumulate(afValues.begin(), afValues.end(), fStart);
}

float CalcMean(std::span<const float> afValues)
{
    return SumFloats(afValues) / static_cast<float>(afValues.size());
}

float CalcStdDev(std::span<const float> afValues)
{
    const float fMean = CalcMean(afValues);
    float fSquares = 0;
    for (const float f : afValues)
        fSquares += (f - fMean) * (f - fMean);
    return std::sqrt(fSquares / static_cast<float>(afValues.size() - 1));
}
