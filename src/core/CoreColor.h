#pragma once

#include <string>

// Red, green, blue and alpha, normally 0 to 1. Arithmetic works on all four and does not clamp.
struct CoreColor
{
    float r = 0, g = 0, b = 0, a = 0;

    constexpr CoreColor() = default;
    constexpr CoreColor(float fRed, float fGreen, float fBlue, float fAlpha) : r(fRed), g(fGreen), b(fBlue), a(fAlpha)
    {
    }

    // Reads "r,g,b[,a]" or "#RRGGBB[AA]". Anything else gives opaque white and false.
    bool FromString(const std::string& sText);

    constexpr CoreColor operator+(const CoreColor& c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
    constexpr CoreColor operator-(const CoreColor& c) const { return {r - c.r, g - c.g, b - c.b, a - c.a}; }
    constexpr CoreColor operator*(const CoreColor& c) const { return {r * c.r, g * c.g, b * c.b, a * c.a}; }
    constexpr CoreColor operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    friend constexpr CoreColor operator*(float f, const CoreColor& c) { return c * f; }

    constexpr CoreColor& operator+=(const CoreColor& c) { return *this = *this + c; }
    constexpr CoreColor& operator-=(const CoreColor& c) { return *this = *this - c; }
    constexpr CoreColor& operator*=(const CoreColor& c) { return *this = *this * c; }
    constexpr CoreColor& operator*=(float f) { return *this = *this * f; }

    bool operator==(const CoreColor&) const = default;
};
