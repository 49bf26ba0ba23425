/*
 * Compares the project's digests with those of Crypto++ and checks that the noise pool does not
 * repeat itself. One template drives the three hashes through the same order of calls: begin, add
 * twice, end.
 */
#include "crypto/Md5.h"
#include "crypto/NoisePool.h"
#include "crypto/Sha1.h"
#include "crypto/Sha512.h"

// Crypto++ keeps MD5 in its Weak namespace and expects this macro to be defined before md5.h is
// included.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>
#include <cryptopp/sha.h>
#include <gtest/gtest.h>

#include <numeric>
#include <set>

namespace
{
// Every length up to a few blocks, so that each way of padding is met, and each message added in two pieces.
template <class Reference, class Context, class Hash>
void ExpectSameDigests(void (*Begin)(Context&), void (*Add)(Context&, const void*, size_t),
                       void (*End)(Context&, Hash&))
{
    std::array<std::uint8_t, 400> message;
    std::iota(message.begin(), message.end(), 7);
    for (size_t iLength = 0; iLength <= message.size(); ++iLength)
    {
        Hash expected, actual;
        Reference().CalculateDigest(expected.data(), message.data(), iLength);

        Context context;
        Begin(context);
        // A length of 200 is split into 66 and 134 bytes; below 3 the first piece is empty, so
        // adding nothing is covered too.
        Add(context, message.data(), iLength / 3);
        Add(context, message.data() + iLength / 3, iLength - iLength / 3);
        End(context, actual);
        ASSERT_EQ(actual, expected) << iLength << " bytes";
    }
}
} // namespace

TEST(Hash, DigestsAreTheStandardOnes)
{
    ExpectSameDigests<CryptoPP::Weak::MD5>(Md5Begin, Md5Add, Md5End);
    ExpectSameDigests<CryptoPP::SHA1>(Sha1Begin, Sha1Add, Sha1End);
    ExpectSameDigests<CryptoPP::SHA512>(Sha512Begin, Sha512Add, Sha512End);
}

TEST(NoisePool, NeverRepeatsAcrossStirsAndAddedNoise)
{
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 5000; ++i)
    {
        NoisePool::Init();
        // Lengths run from 0 to 149, so empty noise is added as well.
        NoisePool::AddNoise(CStdStr(i % 150, 'x'));
        std::uint64_t iValue = 0;
        for (size_t iByte = 0; iByte < sizeof(iValue); ++iByte)
            iValue = iValue << 8 | NoisePool::GetByte();
        // Among 5000 random 64-bit values an accidental repeat has a chance below one in a
        // trillion, so a failure means a real repeat.
        ASSERT_TRUE(seen.insert(iValue).second) << i;
    }
    EXPECT_NE(NoisePool::GetSaveData(), NoisePool::GetSaveData());
}
