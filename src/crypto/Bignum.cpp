/*
 * Does arithmetic on whole numbers held as 16-bit digits, lowest first. Results are trimmed of
 * zero digits at the top, because the zero test, comparison and bit count all rely on the top
 * digit not being zero. MultiplyAdd serves addition as well as multiplication, and Divide, which
 * works out one quotient digit at a time through TakeOutMultiple, serves remainders and decimal
 * text. The modular functions and the common divisor are built on these.
 */
#include "crypto/Bignum.h"

#include "core/Assert.h"

#include <algorithm>
#include <bit>
#include <utility>

Bignum::Bignum(std::uint32_t iValue) : m_Digits{static_cast<Digit>(iValue), static_cast<Digit>(iValue >> DIGIT_BITS)}
{
    // Values below 65536 lose their high digit, and 0 loses both, since zero is held as no digits
    // at all.
    Trim();
}

Bignum Bignum::FromBytes(std::span<const std::uint8_t> bigEndian)
{
    Bignum result;
    result.m_Digits.resize((bigEndian.size() + 1) / 2);
    // Byte i from the end goes into digit i / 2, in the upper half when i is odd: 01 02 03 becomes
    // the digits 0x0203 and 0x0001.
    for (std::size_t i = 0; i < bigEndian.size(); ++i)
        result.m_Digits[i / 2] |= bigEndian[bigEndian.size() - 1 - i] << 8 * (i % 2);
    result.Trim();
    return result;
}

Bignum Bignum::PowerOfTwo(std::size_t iExponent)
{
    Bignum result;
    result.SetBit(iExponent, true);
    return result;
}

void Bignum::Trim()
{
    while (!m_Digits.empty() && m_Digits.back() == 0)
        m_Digits.pop_back();
}

std::size_t Bignum::GetBitCount() const
{
    return IsZero() ? 0 : m_Digits.size() * DIGIT_BITS - std::countl_zero(m_Digits.back());
}

std::uint8_t Bignum::GetByte(std::size_t iIndex) const
{
    return static_cast<std::uint8_t>(GetDigit(iIndex / 2) >> 8 * (iIndex % 2));
}

bool Bignum::GetBit(std::size_t iIndex) const
{
    return (GetDigit(iIndex / DIGIT_BITS) >> iIndex % DIGIT_BITS) & 1;
}

void Bignum::SetBit(std::size_t iIndex, bool bValue)
{
    if (GetBit(iIndex) == bValue)
        return;
    // This grows the number only when a bit is set: a bit beyond the top already reads as 0, so
    // clearing it has returned above.
    m_Digits.resize(std::max(m_Digits.size(), iIndex / DIGIT_BITS + 1));
    m_Digits[iIndex / DIGIT_BITS] ^= 1 << iIndex % DIGIT_BITS;
    Trim();
}

std::vector<std::uint8_t> Bignum::ToBytes(std::size_t iCount) const
{
    std::vector<std::uint8_t> bytes(iCount);
    // The first byte takes the highest index, so a number shorter than iCount bytes gets zeros in
    // front.
    for (std::uint8_t& iByte : bytes)
        iByte = GetByte(--iCount);
    return bytes;
}

CStdStr Bignum::ToDecimal() const
{
    CStdStr sText;
    Bignum rest = *this;
    do
    {
        Bignum digit;
        // The dividend is also the quotient's destination, which works because Divide assigns its
        // outputs only after it has finished reading its inputs.
        Divide(rest, 10, rest, digit);
        sText += static_cast<char>('0' + digit.GetByte(0));
    } while (!rest.IsZero());
    std::ranges::reverse(sText);
    return sText;
}

CStdStr Bignum::ToHex() const
{
    CStdStr sText;
    for (std::size_t iNibble = std::max<std::size_t>((GetBitCount() + 3) / 4, 1); iNibble-- > 0;)
        sText += "0123456789abcdef"[(GetByte(iNibble / 2) >> 4 * (iNibble % 2)) & 0xF];
    return sText;
}

std::strong_ordering Bignum::operator<=>(const Bignum& other) const
{
    // With no zero digits at the top, the number with more digits is the larger.
    if (m_Digits.size() != other.m_Digits.size())
        return m_Digits.size() <=> other.m_Digits.size();
    return std::lexicographical_compare_three_way(m_Digits.rbegin(), m_Digits.rend(), other.m_Digits.rbegin(),
                                                  other.m_Digits.rend());
}

Bignum Bignum::operator+(const Bignum& other) const
{
    return MultiplyAdd(1, *this, other);
}

Bignum Bignum::operator-(const Bignum& other) const
{
    ASSERT(*this >= other);
    Bignum result = *this;
    int iBorrow = 0;
    for (std::size_t i = 0; i < m_Digits.size(); ++i)
    {
        // The lowest possible value is 0 - 65535 - 1 = -65536, so the borrow is never more than 1.
        const int iDifference = m_Digits[i] - other.GetDigit(i) - iBorrow;
        result.m_Digits[i] = static_cast<Digit>(iDifference);
        iBorrow = iDifference < 0;
    }
    result.Trim();
    return result;
}

Bignum Bignum::operator%(const Bignum& divisor) const
{
    Bignum quotient, remainder;
    Divide(*this, divisor, quotient, remainder);
    return remainder;
}

Bignum Bignum::operator>>(std::size_t iBits) const
{
    Bignum result;
    // A shift by 20 skips one whole digit and moves the rest down 4 bits, filling each from the
    // digit above.
    for (std::size_t i = iBits / DIGIT_BITS; i < m_Digits.size(); ++i)
    {
        const std::uint32_t iPair = std::uint32_t{GetDigit(i + 1)} << DIGIT_BITS | m_Digits[i];
        result.m_Digits.push_back(static_cast<Digit>(iPair >> iBits % DIGIT_BITS));
    }
    result.Trim();
    return result;
}

std::uint16_t Bignum::RemainderShort(std::uint16_t iDivisor) const
{
    ASSERT(iDivisor != 0);
    std::uint32_t iRemainder = 0;
    // The remainder stays below a 16-bit divisor, so it still fits 32 bits with the next digit
    // appended.
    for (std::size_t i = m_Digits.size(); i-- > 0;)
        iRemainder = (iRemainder << DIGIT_BITS | m_Digits[i]) % iDivisor;
    return static_cast<std::uint16_t>(iRemainder);
}

Bignum Bignum::MultiplyAdd(const Bignum& a, const Bignum& b, const Bignum& addend)
{
    Bignum result = addend;
    // The digit beyond the longer of product and addend takes the carry of their sum, so the carry
    // loop below cannot run off the end.
    result.m_Digits.resize(std::max(a.m_Digits.size() + b.m_Digits.size(), addend.m_Digits.size()) + 1);
    for (std::size_t i = 0; i < a.m_Digits.size(); ++i)
    {
        const std::uint32_t iFactor = a.m_Digits[i];
        Digit* pOut = &result.m_Digits[i];
        std::uint32_t iCarry = 0;
        for (const Digit iDigit : b.m_Digits)
        {
            // This just fits: 65535 + 65535 * 65535 + 65535 is the largest 32-bit value.
            iCarry += *pOut + iFactor * iDigit;
            *pOut++ = static_cast<Digit>(iCarry);
            iCarry >>= DIGIT_BITS;
        }
        for (; iCarry != 0; iCarry >>= DIGIT_BITS)
        {
            iCarry += *pOut;
            *pOut++ = static_cast<Digit>(iCarry);
        }
    }
    result.Trim();
    return result;
}

// One step of long division: subtracts the divisor, shifted up by iPlace digits, as often as it fits, and says how
// often. The divisor's top bit is set, and this number has a digit above the shifted divisor.
Bignum::Digit Bignum::TakeOutMultiple(const Bignum& divisor, std::size_t iPlace)
{
    const std::size_t iLength = divisor.m_Digits.size();
    const Digit* pDivisor = divisor.m_Digits.data();
    Digit* pWindow = &m_Digits[iPlace];

    // Going by the top digits alone guesses at most two too many.
    const std::uint32_t iTop = std::uint32_t{pWindow[iLength]} << DIGIT_BITS | pWindow[iLength - 1];
    // The cap matters when the window's top digit equals the divisor's: 0x80000000 / 0x8000 would
    // give 65536, which is no digit.
    std::int64_t iTimes = std::min<std::uint32_t>(iTop / pDivisor[iLength - 1], UINT16_MAX);

    // Gives the carry out of the window's top, which is negative after an overdraft.
    const auto AddMultiple = [&](std::int64_t iFactor)
    {
        std::int64_t iCarry = 0;
        for (std::size_t i = 0; i <= iLength; ++i)
        {
            iCarry += pWindow[i] + (i < iLength ? iFactor * pDivisor[i] : 0);
            pWindow[i] = static_cast<Digit>(iCarry);
            iCarry >>= DIGIT_BITS;
        }
        return iCarry;
    };
    // A guess that was too high leaves the window negative; adding the divisor back once for each
    // step down brings the balance to 0.
    for (std::int64_t iBalance = AddMultiple(-iTimes); iBalance < 0; iBalance += AddMultiple(1))
        --iTimes;
    return static_cast<Digit>(iTimes);
}

void Bignum::Divide(const Bignum& dividend, const Bignum& divisor, Bignum& quotientOut, Bignum& remainderOut)
{
    ASSERT(!divisor.IsZero());
    // Scaling both numbers keeps the quotient and sets the divisor's top bit, as TakeOutMultiple
    // needs. For 25 / 10 the shift is 12: 0x19000 / 0xA000 gives 2 and leaves 0x5000, which shifts
    // back to 5.
    const int iShift = std::countl_zero(divisor.m_Digits.back());
    const Bignum scale = PowerOfTwo(iShift);
    const Bignum scaledDivisor = scale * divisor;
    const std::size_t iLength = scaledDivisor.m_Digits.size();

    Bignum rest = scale * dividend;
    // The zero digit on top gives the first window its extra digit and keeps its upper part below
    // the divisor, so each quotient digit fits 16 bits.
    rest.m_Digits.resize(std::max(rest.m_Digits.size(), iLength) + 1);

    Bignum quotient;
    quotient.m_Digits.resize(rest.m_Digits.size() - iLength);
    for (std::size_t iPlace = quotient.m_Digits.size(); iPlace-- > 0;)
        quotient.m_Digits[iPlace] = rest.TakeOutMultiple(scaledDivisor, iPlace);
    quotient.Trim();

    quotientOut = std::move(quotient);
    remainderOut = rest >> iShift;
}

Bignum Bignum::ModPower(const Bignum& base, const Bignum& exponent, const Bignum& modulus)
{
    const Bignum reducedBase = base % modulus;
    // The reduction makes the result 0 for a modulus of 1, even when the exponent is 0.
    Bignum result = Bignum(1) % modulus;
    // Squares for every exponent bit from the top and multiplies in the base where the bit is set:
    // exponent 5, binary 101, goes through powers 1, 2 and 5.
    for (std::size_t iBit = exponent.GetBitCount(); iBit-- > 0;)
    {
        result = ModMultiply(result, result, modulus);
        if (exponent.GetBit(iBit))
            result = ModMultiply(result, reducedBase, modulus);
    }
    return result;
}

std::optional<Bignum> Bignum::ModInverse(const Bignum& value, const Bignum& modulus)
{
    // The extended Euclidean algorithm. The coefficients alternate in sign, so their sizes are all that is kept.
    Bignum a = modulus, b = value % modulus;
    Bignum coefficientA = 0, coefficientB = 1;
    bool bNegativeA = true;
    // For 3 modulo 7, a runs 7, 3, 1 and coefficientA runs 0, 1, 2. It ends negative, so the
    // inverse is 7 - 2 = 5, and 3 * 5 = 15 leaves 1.
    while (!b.IsZero())
    {
        Bignum quotient, remainder;
        Divide(a, b, quotient, remainder);
        a = std::exchange(b, remainder);
        // The new coefficientB is worked out from both old values before either is replaced.
        coefficientA = std::exchange(coefficientB, MultiplyAdd(quotient, coefficientB, coefficientA));
        bNegativeA = !bNegativeA;
    }
    if (a != 1)
        return std::nullopt;
    // The last reduction matters for a modulus of 1, where the loop never runs and 1 - 0 has to
    // become 0.
    return (bNegativeA ? modulus - coefficientA : coefficientA) % modulus;
}

Bignum Bignum::GreatestCommonDivisor(Bignum a, Bignum b)
{
    // The remainder is taken before b is replaced, and a then receives the old b. If b starts as
    // zero, a is returned as it is.
    while (!b.IsZero())
        a = std::exchange(b, a % b);
    return a;
}
