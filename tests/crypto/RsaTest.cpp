/*
 * Checks the big number arithmetic against Crypto++, then the primes, signatures and key formats
 * built on it. Random operands go through both libraries and the results are compared as Crypto++
 * integers. The signing and private blob tests share one generated key, while the format tests use
 * a tiny key whose bytes can be followed by hand.
 */
#include "crypto/PrimeGen.h"
#include "crypto/RsaKey.h"

#include <cryptopp/integer.h>
#include <cryptopp/nbtheory.h>
#include <gtest/gtest.h>

#include <random>

using CryptoPP::Integer;

namespace
{
Integer ToInteger(const Bignum& number)
{
    // The extra byte keeps the buffer from being empty, even for a number that needs no bytes.
    const Bytes bytes = number.ToBytes(number.GetByteCount() + 1);
    return Integer(bytes.data(), bytes.size());
}

// Rich in the bytes that make carries run and long division guess wrong.
Bignum RandomNumber(std::mt19937& random)
{
    constexpr std::uint8_t EXTREMES[] = {0x00, 0xFF, 0xFF, 0x80};
    // Lengths run from 0 to 23 bytes, and an empty array gives zero. About two bytes in three then
    // come from EXTREMES, where 0xFF is listed twice to make it likelier.
    Bytes bytes(random() % 24);
    for (std::uint8_t& iByte : bytes)
        iByte = random() % 3 ? EXTREMES[random() % 4] : random();
    return Bignum::FromBytes(bytes);
}

const RsaKey& GetKey()
{
    // Generated on the first call and then shared, since finding primes is slow.
    static const RsaKey KEY = RsaKey::Generate(383);
    return KEY;
}
} // namespace

TEST(Bignum, AgreesWithCryptoPP)
{
    // A fixed seed gives the same numbers in every run, so a failure can be repeated.
    std::mt19937 random(1);
    for (int i = 0; i < 400; ++i)
    {
        // Adding 2 keeps m away from 0 and 1, as it serves as divisor and modulus.
        const Bignum a = RandomNumber(random), b = RandomNumber(random), m = RandomNumber(random) + 2;
        const Integer x = ToInteger(a), y = ToInteger(b), n = ToInteger(m);
        SCOPED_TRACE(a.ToHex() + " " + b.ToHex() + " " + m.ToHex());

        ASSERT_EQ(Integer(a.ToDecimal().c_str()), x);
        ASSERT_EQ(a.GetBitCount(), x.BitCount());
        ASSERT_EQ(a < b, x < y);
        ASSERT_EQ(ToInteger(a + b), x + y);
        // Taking the smaller from the larger keeps the result from going below zero.
        ASSERT_EQ(ToInteger(std::max(a, b) - std::min(a, b)), (x - y).AbsoluteValue());
        ASSERT_EQ(ToInteger(Bignum::MultiplyAdd(a, b, m)), x * y + n);
        ASSERT_EQ(ToInteger(a >> i % 70), x >> i % 70);
        ASSERT_EQ(a.RemainderShort(65521), x % 65521);

        Bignum quotient, remainder;
        Bignum::Divide(a * b, m, quotient, remainder);
        ASSERT_EQ(ToInteger(quotient), x * y / n);
        ASSERT_EQ(ToInteger(remainder), x * y % n);

        ASSERT_EQ(ToInteger(Bignum::ModPower(a, b, m)), a_exp_b_mod_c(x % n, y, n));
        ASSERT_EQ(ToInteger(Bignum::GreatestCommonDivisor(a, m)), Integer::Gcd(x, n));
        // Crypto++ returns 0 where no inverse exists, so an empty result is turned into 0 to
        // match.
        ASSERT_EQ(ToInteger(Bignum::ModInverse(a, m).value_or(0)), x.InverseMod(n));
    }
}

TEST(PrimeGen, FindsPrimesOfTheAskedForm)
{
    for (int i = 0; i < 5; ++i)
    {
        const Bignum prime = PrimeGen(80, 3, 1);
        EXPECT_TRUE(CryptoPP::IsPrime(ToInteger(prime)));
        EXPECT_EQ(prime.GetBitCount(), 80u);
        // The last two arguments name a remainder to avoid: a prime of this size that is not 1
        // modulo 3 must leave 2.
        EXPECT_EQ(prime.RemainderShort(3), 2);

        // Here the 40 bits come on top of the given factor: a prime that leaves 1 when divided by
        // an 80-bit number must be larger than that number.
        const Bignum multiple = PrimeGen(40, 2, 0, prime);
        EXPECT_TRUE(CryptoPP::IsPrime(ToInteger(multiple)));
        EXPECT_EQ(multiple % prime, 1);
    }
}

TEST(RsaKey, SignsAndRefusesAnythingChanged)
{
    const RsaKey& key = GetKey();
    ASSERT_TRUE(key.IsConsistent());
    RsaKey publicKey;
    ASSERT_TRUE(publicKey.ReadPublicBlob(key.GetPublicBlob()));

    const Bytes message = {1, 2, 3};
    Bytes signature = key.Sign(message);
    EXPECT_TRUE(publicKey.Verify(message, signature));
    EXPECT_FALSE(publicKey.Verify(Bytes{1, 2, 4}, signature));
    EXPECT_FALSE(publicKey.Verify(message, ByteView(signature).first(signature.size() - 1)));
    signature.back() ^= 1;
    EXPECT_FALSE(publicKey.Verify(message, signature));
}

TEST(RsaKey, PrivateBlobIsReadOnlyWhenWholeAndConsistent)
{
    Bytes blob = GetKey().GetPrivateBlob();
    RsaKey copy;
    // Every shorter piece is refused, and the same object must still accept the whole blob
    // afterwards.
    for (size_t iLength = 0; iLength < blob.size(); ++iLength)
        ASSERT_FALSE(copy.ReadPrivateBlob(ByteView(blob).first(iLength)));
    ASSERT_TRUE(copy.ReadPrivateBlob(blob));
    EXPECT_EQ(copy.privateExponent, GetKey().privateExponent);
    blob.back() ^= 1;
    EXPECT_FALSE(copy.ReadPrivateBlob(blob));
}

TEST(RsaKey, PublicFormats)
{
    RsaKey key;
    key.exponent = 37;
    key.modulus = 0x8001;
    key.sComment = "pad";

    // Each field follows its four-byte length. The modulus takes 3 bytes because 0x80 has its top
    // bit set, and without the leading zero it would read as negative.
    const Bytes blob = {0, 0, 0, 7, 's', 's', 'h', '-', 'r', 's', 'a', 0, 0, 0, 1, 37, 0, 0, 0, 3, 0, 0x80, 1};
    EXPECT_EQ(key.GetPublicBlob(), blob);
    EXPECT_EQ(RsaKey::GetBlobBitCount(blob), 16);
    // One byte further on, the first length reads as 0x773, or 1907, far past the end.
    EXPECT_EQ(RsaKey::GetBlobBitCount(ByteView(blob).subspan(1)), -1);
    EXPECT_EQ(key.GetKeyText(), "0x25,0x8001");
    EXPECT_EQ(key.GetSsh2Fingerprint(), "ssh-rsa 16 af:65:1b:f8:e2:ee:ac:8b:cd:96:b5:72:9b:25:71:e5");
    EXPECT_EQ(key.GetSsh1Fingerprint(), "16 e4:b3:f2:85:20:ce:69:ff:81:df:0a:e5:3a:db:78:4d pad");

    // This format counts bits instead of bytes: 16 for the key, 16 for the modulus and 6 for 37,
    // which is 100101 in binary. No leading zero is needed.
    const Bytes ssh1 = {0, 0, 0, 16, 0, 16, 0x80, 1, 0, 6, 37};
    EXPECT_EQ(key.GetSsh1PublicKey(RsaKey::Ssh1Order::ModulusFirst), ssh1);
    SshReader reader(ssh1);
    RsaKey copy;
    ASSERT_TRUE(copy.ReadSsh1PublicKey(reader, RsaKey::Ssh1Order::ModulusFirst));
    EXPECT_EQ(copy.GetKeyText(), key.GetKeyText());
    EXPECT_EQ(reader.GetBytesUsed(), ssh1.size());
}
