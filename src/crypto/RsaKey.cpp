/*
 * Makes, reads, writes and uses RSA keys. Readers fill the fields straight from the data and
 * report failure at the end, so a key whose reader gave false must not be used. Sign and Verify
 * build the same padded digest: one raises it to the private exponent, the other compares it with
 * the signature raised to the public one. Private operations are blinded with bits hashed from the
 * key and the input.
 */
#include "crypto/RsaKey.h"

#include "core/Assert.h"
#include "core/StringUtil.h"
#include "crypto/Md5.h"
#include "crypto/PrimeGen.h"
#include "crypto/Sha1.h"
#include "crypto/Sha512.h"

namespace
{
constexpr std::uint16_t PUBLIC_EXPONENT = 37;
constexpr std::uint8_t KEY_TYPE[] = {'s', 's', 'h', '-', 'r', 's', 'a'};
constexpr std::string_view BLINDING_LABEL = "Torvell blinding bit chain";

// A signed block has room for a zero, a one and the digest.
constexpr std::size_t MIN_SIGNING_KEY_BYTES = 2 + sizeof(Sha1Hash);

// The order of the numbers in a private blob. Reading and writing both go through this table and
// so stay in step; a changed order makes stored blobs unreadable.
constexpr Bignum RsaKey::*PRIVATE_BLOB_FIELDS[] = {&RsaKey::exponent, &RsaKey::modulus, &RsaKey::privateExponent,
                                                   &RsaKey::p,        &RsaKey::q,       &RsaKey::iqmp};

std::array<Bignum RsaKey::*, 2> GetSsh1Fields(RsaKey::Ssh1Order order)
{
    if (order == RsaKey::Ssh1Order::ExponentFirst)
        return {&RsaKey::exponent, &RsaKey::modulus};
    return {&RsaKey::modulus, &RsaKey::exponent};
}

void NoteModulusSize(RsaKey& key)
{
    key.iBits = key.modulus.GetBitCount();
    key.iBytes = key.modulus.GetByteCount();
}

// Bits that only the key's holder can foretell, and that differ for each input. Blinding with them needs no random
// source.
class BlindingStream
{
public:
    // Keeps references, so both numbers have to outlive the stream.
    BlindingStream(const Bignum& privateExponent, const Bignum& input)
        : m_PrivateExponent(privateExponent), m_Input(input)
    {
    }

    bool NextBit()
    {
        // True on the first call too, as m_iBitsUsed starts at its limit. Bits leave each byte
        // lowest first: bit 10 is bit 2 of byte 1.
        if (m_iBitsUsed == BITS_IN_HASH)
            Refill();
        const std::size_t iBit = m_iBitsUsed++;
        return (m_Hash[iBit / 8] >> iBit % 8) & 1;
    }

private:
    static constexpr std::size_t BITS_IN_HASH = sizeof(Sha512Hash) * 8;

    void Refill()
    {
        Bytes text(BLINDING_LABEL.begin(), BLINDING_LABEL.end());
        // The counter makes the hashed text of each refill differ, so the stream does not repeat
        // its 512 bits.
        AppendUint32(text, m_iCounter++);
        AppendSsh2Bignum(text, m_PrivateExponent);
        Sha512Digest(text.data(), text.size(), m_Hash);

        text.assign(m_Hash.begin(), m_Hash.end());
        AppendSsh2Bignum(text, m_Input);
        Sha512Digest(text.data(), text.size(), m_Hash);
        m_iBitsUsed = 0;
    }

    const Bignum& m_PrivateExponent;
    const Bignum& m_Input;
    std::uint32_t m_iCounter = 0;
    Sha512Hash m_Hash{};
    std::size_t m_iBitsUsed = BITS_IN_HASH;
};

// 00 01 FF .. FF and the message's digest, as long as the modulus.
Bignum PadDigest(ByteView message, const Bignum& modulus)
{
    Sha1Hash digest;
    Sha1Digest(message.data(), message.size(), digest);

    // For a modulus of 128 bytes, 106 bytes of FF remain between the first two and the digest. The
    // leading zero keeps the number below the modulus. Fewer than 22 bytes would not hold it all,
    // which both callers rule out first.
    Bytes block(modulus.GetByteCount(), 0xFF);
    block[0] = 0;
    block[1] = 1;
    std::ranges::copy(digest, block.end() - digest.size());
    return Bignum::FromBytes(block);
}

CStdStr FormatFingerprint(std::initializer_list<Bytes> pieces)
{
    Md5Context context;
    Md5Begin(context);
    for (const Bytes& piece : pieces)
        Md5Add(context, piece.data(), piece.size());
    Md5Hash digest;
    Md5End(context, digest);

    CStdStr sText;
    for (const std::uint8_t iByte : digest)
        sText += FormatString("%s%02x", sText.empty() ? "" : ":", iByte);
    return sText;
}
} // namespace

RsaKey RsaKey::Generate(std::size_t iBits)
{
    RsaKey key;
    key.exponent = PUBLIC_EXPONENT;

    // The exponent is prime, so it has an inverse as long as it divides neither p - 1 nor q - 1.
    while (key.p == key.q)
    {
        // A prime that leaves 1 by the exponent is the one to avoid, as the exponent then divides
        // p - 1. An odd size is split unevenly, 1025 into 512 and 513.
        key.p = PrimeGen(iBits / 2, PUBLIC_EXPONENT, 1);
        key.q = PrimeGen(iBits - iBits / 2, PUBLIC_EXPONENT, 1);
    }
    // Done before iqmp is worked out, which depends on which prime is p. IsConsistent also refuses
    // p <= q.
    if (key.p < key.q)
        std::swap(key.p, key.q);

    key.modulus = key.p * key.q;
    key.privateExponent = Bignum::ModInverse(key.exponent, (key.p - 1) * (key.q - 1)).value();
    key.iqmp = Bignum::ModInverse(key.q, key.p).value();
    // The product of the primes can be one bit shorter than iBits, so the size is measured.
    NoteModulusSize(key);
    return key;
}

bool RsaKey::IsConsistent() const
{
    // Comes first, as it rules out a division by zero when p - 1 and q - 1 are used below.
    if (q <= 1 || p <= q || p * q != modulus)
        return false;
    const Bignum product = exponent * privateExponent;
    // Testing p - 1 and q - 1 apart also accepts a private exponent reduced by their least common
    // multiple. For p 11, q 5 and exponent 3, both 7 and 27 pass: 21 and 81 leave 1 by 10 and by
    // 4.
    return product % (p - 1) == 1 && product % (q - 1) == 1 && Bignum::ModMultiply(iqmp, q, p) == 1;
}

bool RsaKey::ReadSsh1PublicKey(SshReader& reader, Ssh1Order order)
{
    // The size as the data state it; ReadPublicBlob measures the modulus instead.
    iBits = reader.ReadUint32();
    for (const auto pField : GetSsh1Fields(order))
        this->*pField = reader.ReadSsh1Bignum();
    iBytes = modulus.GetByteCount();
    return !reader.Failed();
}

bool RsaKey::ReadSsh1PrivateExponent(SshReader& reader)
{
    privateExponent = reader.ReadSsh1Bignum();
    return !reader.Failed();
}

bool RsaKey::ReadPublicBlob(ByteView blob)
{
    SshReader reader(blob);
    if (!std::ranges::equal(reader.ReadSsh2String(), KEY_TYPE))
        return false;
    exponent = reader.ReadSsh2Bignum();
    modulus = reader.ReadSsh2Bignum();
    NoteModulusSize(*this);
    return !reader.Failed();
}

bool RsaKey::ReadPrivateBlob(ByteView blob)
{
    SshReader reader(blob);
    for (const auto pField : PRIVATE_BLOB_FIELDS)
        this->*pField = reader.ReadSsh2Bignum();
    NoteModulusSize(*this);
    return !reader.Failed() && IsConsistent();
}

int RsaKey::GetBlobBitCount(ByteView blob)
{
    RsaKey key;
    return key.ReadPublicBlob(blob) ? static_cast<int>(key.iBits) : -1;
}

Bytes RsaKey::GetSsh1PublicKey(Ssh1Order order) const
{
    Bytes bytes;
    AppendUint32(bytes, static_cast<std::uint32_t>(modulus.GetBitCount()));
    for (const auto pField : GetSsh1Fields(order))
        AppendSsh1Bignum(bytes, this->*pField);
    return bytes;
}

Bytes RsaKey::GetPublicBlob() const
{
    Bytes blob;
    AppendSsh2String(blob, KEY_TYPE);
    AppendSsh2Bignum(blob, exponent);
    AppendSsh2Bignum(blob, modulus);
    return blob;
}

Bytes RsaKey::GetPrivateBlob() const
{
    Bytes blob;
    for (const auto pField : PRIVATE_BLOB_FIELDS)
        AppendSsh2Bignum(blob, this->*pField);
    return blob;
}

CStdStr RsaKey::GetKeyText() const
{
    return "0x" + exponent.ToHex() + ",0x" + modulus.ToHex();
}

CStdStr RsaKey::GetSsh1Fingerprint() const
{
    CStdStr sText = FormatString("%d ", static_cast<int>(modulus.GetBitCount()));
    sText += FormatFingerprint({modulus.ToBytes(modulus.GetByteCount()), exponent.ToBytes(exponent.GetByteCount())});
    if (!sComment.empty())
        sText += " " + sComment;
    return sText;
}

CStdStr RsaKey::GetSsh2Fingerprint() const
{
    return FormatString("ssh-rsa %d ", static_cast<int>(modulus.GetBitCount())) + FormatFingerprint({GetPublicBlob()});
}

Bignum RsaKey::PublicOperation(const Bignum& input) const
{
    return Bignum::ModPower(input, exponent, modulus);
}

Bignum RsaKey::PrivateOperation(const Bignum& input) const
{
    ASSERT(modulus > 1);
    BlindingStream stream(privateExponent, input);
    Bignum blind;
    std::optional<Bignum> unblind;
    while (!unblind)
    {
        blind = Bignum::FromBits(modulus.GetBitCount(), [&] { return stream.NextBit(); });
        // A number of as many bits can still reach the modulus, and one that shares a factor with
        // it has no inverse. Either way the stream goes on to the next.
        if (blind < modulus)
            unblind = Bignum::ModInverse(blind, modulus);
    }

    // Raising input x blind^e to d gives input^d x blind, and the inverse takes the blind off.
    // With modulus 55, exponents 3 and 7, input 2 and blind 3: 2 x 27 = 54, 54^7 leaves 54, and 54
    // x 37 leaves 18, the same as 2^7.
    const Bignum blinded = Bignum::ModMultiply(input, PublicOperation(blind), modulus);
    return Bignum::ModMultiply(Bignum::ModPower(blinded, privateExponent, modulus), *unblind, modulus);
}

Bytes RsaKey::Sign(ByteView message) const
{
    ASSERT(modulus.GetByteCount() >= MIN_SIGNING_KEY_BYTES);
    const Bignum result = PrivateOperation(PadDigest(message, modulus));
    Bytes signature;
    AppendSsh2String(signature, result.ToBytes(result.GetByteCount()));
    return signature;
}

bool RsaKey::Verify(ByteView message, ByteView signature) const
{
    SshReader reader(signature);
    const Bignum number = reader.ReadSsh2Bignum();
    // The size is tested before PadDigest runs, because a shorter block could not hold the digest.
    return !reader.Failed() && modulus.GetByteCount() >= MIN_SIGNING_KEY_BYTES &&
           PublicOperation(number) == PadDigest(message, modulus);
}
