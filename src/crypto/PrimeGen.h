#pragma once

#include "crypto/Bignum.h"

// A random probable prime of iBits bits (more than 16) that does not leave iResidue when divided by iModulus. Given a
// factor, the prime is instead one more than the factor times an even number of that many bits.
Bignum PrimeGen(std::size_t iBits, std::uint16_t iModulus, std::uint16_t iResidue,
                const std::optional<Bignum>& factor = std::nullopt);
