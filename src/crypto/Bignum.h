#pragma once

#include "core/CStdStr.h"

#include <compare>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

// Overwrites memory before it is given back, so that no part of a key is left lying in the heap.
template <class T>
struct WipingAllocator
{
    using value_type = T;

    WipingAllocator() = default;
    template <class Other>
    WipingAllocator(const WipingAllocator<Other>&)
    {
    }

    T* allocate(std::size_t iCount) { return std::allocator<T>().allocate(iCount); }
    void deallocate(T* p, std::size_t iCount)
    {
        explicit_bzero(p, iCount * sizeof(T));
        std::allocator<T>().deallocate(p, iCount);
    }
    bool operator==(const WipingAllocator&) const = default;
};

// A whole number of any size, never negative. Bits and bytes are counted from the least significant one, and those
// beyond the top read as 0. Dividing by zero and subtracting too much fail an assertion.
class Bignum
{
public:
    Bignum() = default; // zero
    Bignum(std::uint32_t iValue);
    static Bignum FromBytes(std::span<const std::uint8_t> bigEndian);
    static Bignum PowerOfTwo(std::size_t iExponent);
    // Has iBits bits, each the next that the function gives, from the top down.
    template <class NextBit>
    static Bignum FromBits(std::size_t iBits, NextBit nextBit)
    {
        Bignum result;
        while (iBits-- > 0)
            result.SetBit(iBits, nextBit());
        return result;
    }

    bool IsZero() const { return m_Digits.empty(); }
    std::size_t GetBitCount() const;
    std::size_t GetByteCount() const { return (GetBitCount() + 7) / 8; }
    std::uint8_t GetByte(std::size_t iIndex) const;
    bool GetBit(std::size_t iIndex) const;
    void SetBit(std::size_t iIndex, bool bValue);

    std::vector<std::uint8_t> ToBytes(std::size_t iCount) const; // the lowest iCount bytes, big-endian
    CStdStr ToDecimal() const;
    CStdStr ToHex() const;

    bool operator==(const Bignum& other) const = default;
    std::strong_ordering operator<=>(const Bignum& other) const;

    Bignum operator+(const Bignum& other) const;
    Bignum operator-(const Bignum& other) const;
    Bignum operator*(const Bignum& other) const { return MultiplyAdd(*this, other, Bignum()); }
    Bignum operator%(const Bignum& divisor) const;
    Bignum operator>>(std::size_t iBits) const;
    Bignum& operator--() { return *this = *this - 1; }

    std::uint16_t RemainderShort(std::uint16_t iDivisor) const;
    static Bignum MultiplyAdd(const Bignum& a, const Bignum& b, const Bignum& addend);
    static void Divide(const Bignum& dividend, const Bignum& divisor, Bignum& quotientOut, Bignum& remainderOut);

    static Bignum ModMultiply(const Bignum& a, const Bignum& b, const Bignum& modulus) { return a * b % modulus; }
    static Bignum ModPower(const Bignum& base, const Bignum& exponent, const Bignum& modulus);
    // None when the two have a common factor.
    static std::optional<Bignum> ModInverse(const Bignum& value, const Bignum& modulus);
    static Bignum GreatestCommonDivisor(Bignum a, Bignum b);

private:
    using Digit = std::uint16_t;
    static constexpr std::size_t DIGIT_BITS = 16;

    Digit GetDigit(std::size_t iIndex) const { return iIndex < m_Digits.size() ? m_Digits[iIndex] : 0; }
    void Trim();
    Digit TakeOutMultiple(const Bignum& divisor, std::size_t iPlace);

    std::vector<Digit, WipingAllocator<Digit>> m_Digits; // least significant first; the last is never 0
};
