#pragma once

#include "crypto/SshEncoding.h"

// An RSA key with the formats of SSH. A key read from public data has only its modulus and exponent. This toolkit
// stands alone: profiles are signed by CryptManager.
struct RsaKey
{
    enum class Ssh1Order
    {
        ExponentFirst,
        ModulusFirst
    };

    std::size_t iBits = 0;
    std::size_t iBytes = 0; // of the modulus
    Bignum modulus;
    Bignum exponent;
    Bignum privateExponent;
    Bignum p; // the greater prime
    Bignum q;
    Bignum iqmp; // the inverse of q modulo p
    CStdStr sComment;

    static RsaKey Generate(std::size_t iBits);
    // Whether the private numbers fit each other and the public ones.
    bool IsConsistent() const;

    // Each reader gives false when the data end too soon or are of another kind.
    bool ReadSsh1PublicKey(SshReader& reader, Ssh1Order order);
    bool ReadSsh1PrivateExponent(SshReader& reader);
    bool ReadPublicBlob(ByteView blob);
    bool ReadPrivateBlob(ByteView blob);       // also false for an inconsistent key
    static int GetBlobBitCount(ByteView blob); // of a public blob's key; -1 when it is none

    Bytes GetSsh1PublicKey(Ssh1Order order) const;
    Bytes GetPublicBlob() const;
    Bytes GetPrivateBlob() const;
    CStdStr GetKeyText() const;
    CStdStr GetSsh1Fingerprint() const;
    CStdStr GetSsh2Fingerprint() const;

    Bignum PublicOperation(const Bignum& input) const;
    // Blinded, so that the time it takes says nothing about the key.
    Bignum PrivateOperation(const Bignum& input) const;

    // A signature is an SSH-2 string of the padded SHA-1 digest, raised to the private exponent.
    Bytes Sign(ByteView message) const;
    bool Verify(ByteView message, ByteView signature) const;
};
