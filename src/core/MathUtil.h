#pragma once

#include <span>
#include <type_traits>

// Small numeric functions. Vectors and matrices are in CoreMath.h.

constexpr float PI = 3.1415927f;

constexpr float DegreesToRadians(float fDegrees)
{
    return fDegrees * 0.017453292f;
}

// Clamps in place and tells whether that changed the value.
template <typename T>
constexpr bool Clamp(T& value, std::type_identity_t<T> low, std::type_identity_t<T> high)
{
    if (!(value < low) && !(value > high))
        return false;
    value = value < low ? low : high;
    return true;
}

// Maps x from one range to another, without clamping.
constexpr float ScaleRange(float x, float fFromLow, float fFromHigh, float fToLow, float fToHigh)
{
    return (x - fFromLow) * (fToHigh - fToLow) / (fFromHigh - fFromLow) + fToLow;
}

// Toward zero, like a cast, but defined for every float: it saturates, and NaN gives 0.
int TruncateToInt(float f);

// Halves go away from zero.
int RoundToInt(float f);

// The nearest multiple of the interval; halves go up for positive values.
float Quantize(float f, float fInterval);

// Both bring the value into [0, range), in place. WrapInt gives 0 for an empty range.
void WrapInt(int& i, int iRange);
void wrap(float& f, float fRange);

// The remainder in [0, fModulus).
float PositiveFmod(float f, float fModulus);

// The smallest power of two that is at least n.
int NextPowerOfTwo(int n);

// Moves the value toward the target, never past it. The step must not be negative.
void ApproachValue(float& fValue, float fTarget, float fStep);

float SumFloats(std::span<const float> afValues, float fStart = 0);
float CalcMean(std::span<const float> afValues);

// Of a sample, so it needs two values or more.
float CalcStdDev(std::span<const float> afValues);

constexpr bool LessFloat(float a, float b)
{
    return a < b;
}
