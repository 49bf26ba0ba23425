/*
 * Key files are created, used to sign and verify, and damaged, with the openssl command as an
 * independent judge of their format and of the signatures. Creating a CryptManager while signing
 * is switched on produces the key pair in Data. The static functions then work from those files,
 * so TurnSigningOn has to come before any signing. The last test covers the text form of MD5
 * digests, which needs no keys.
 */
#include "profile/CryptManager.h"

#include "core/PrefsManager.h"
#include "file/CoreFileManager.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace
{
struct CryptManagerTest : testing::Test
{
    CryptManagerTest() { root.WriteFile("scores", std::string(5000, 'x')); }

    // The preference must be set before the constructor runs, as that is where missing keys are
    // made. The object can go at once because the keys stay behind as files.
    void TurnSigningOn()
    {
        PREFSMAN->m_bSignProfileData = true;
        const CryptManager makesKeys;
    }

    GameRoot root;
};
} // namespace

TEST_F(CryptManagerTest, MakesKeysOnlyWhenSigningNeedsThem)
{
    const CryptManager withoutSigning;
    EXPECT_FALSE(root.Exists("Data/private.rsa"));

    // A public key without its private one is useless, so the lone file is replaced by one of a
    // new pair.
    root.WriteFile("Data/public.rsa", "half a pair");
    TurnSigningOn();
    const std::string sPublicKey = root.ReadFile("Data/public.rsa");
    EXPECT_NE(sPublicKey, "half a pair");
    // Mode 600 lets the owner alone read and write the private key.
    EXPECT_EQ(root.Run("stat -c %a Data/private.rsa").sOutput, "600\n");

    // An existing pair is kept. New keys at each start would make earlier signatures fail to
    // verify.
    TurnSigningOn();
    EXPECT_EQ(root.ReadFile("Data/public.rsa"), sPublicKey);
}

TEST_F(CryptManagerTest, KeysAndSignaturesAreThoseOfOpenSsl)
{
    TurnSigningOn();
    // PKCS #8 and X.509 both name the algorithm, which a bare PKCS #1 key does not.
    EXPECT_EQ(root.Run("openssl pkey -inform DER -in Data/private.rsa -noout -text | head -1").sOutput,
              "Private-Key: (1024 bit, 2 primes)\n");
    EXPECT_EQ(root.Run("openssl pkey -pubin -inform DER -in Data/public.rsa -noout -text | head -1").sOutput,
              "Public-Key: (1024 bit)\n");
    for (const char* szKey : {"Data/private.rsa", "Data/public.rsa"})
        EXPECT_EQ(
            root.Run(std::string("openssl asn1parse -inform DER -in ") + szKey + " | grep -c rsaEncryption").sOutput,
            "1\n")
            << szKey;

    ASSERT_TRUE(CryptManager::SignFileToFile("scores"));
    EXPECT_EQ(root.Run("openssl dgst -sha1 -keyform DER -verify Data/public.rsa -signature scores.sig scores").sOutput,
              "Verified OK\n");

    root.WriteFile("other", "signed elsewhere");
    // The signature is made by openssl and verified by CryptManager, the reverse of the check
    // above, so the two agree in both directions.
    ASSERT_EQ(root.Run("openssl dgst -sha1 -keyform DER -sign Data/private.rsa -out theirs other").iStatus, 0);
    // Another process created the file "theirs", so the cached directory listings may not know of
    // it yet.
    FlushAllDirCaches();
    EXPECT_TRUE(CryptManager::VerifyFileWithFile("other", "theirs"));
    EXPECT_TRUE(CryptManager::Verify("other", root.ReadFile("theirs")));

    // The new text has the same length and differs in its last letter, so nothing but the contents
    // can give the change away.
    root.WriteFile("other", "signed elsewherE");
    EXPECT_FALSE(CryptManager::VerifyFileWithFile("other", "theirs"));
}

TEST_F(CryptManagerTest, BadSignaturesAndKeysAreRefused)
{
    TurnSigningOn();
    ASSERT_TRUE(CryptManager::SignFileToFile("scores"));
    const std::string sGood = root.ReadFile("scores.sig");
    // The signatures are empty, one byte too long, one too short, and of the right length, 1024 /
    // 8 = 128 bytes. The last one, all 0xff, is a number too large for a key of 1024 bits.
    for (const std::string& sBad : {std::string(), sGood + "x", sGood.substr(1), std::string(128, '\xff')})
    {
        root.WriteFile("bad.sig", sBad);
        EXPECT_FALSE(CryptManager::VerifyFileWithFile("scores", "bad.sig")) << sBad.size();
    }

    root.WriteFile("Data/private.rsa", "junk");
    root.WriteFile("Data/public.rsa", "junk");
    // With unreadable keys both calls fail with a warning, and the failed signing leaves the
    // existing scores.sig as it was.
    EXPECT_FALSE(CryptManager::SignFileToFile("scores"));
    EXPECT_FALSE(CryptManager::VerifyFileWithFile("scores"));
    EXPECT_EQ(root.ReadFile("scores.sig"), sGood);
    EXPECT_THAT(root.GetWarnings(), HasSubstr("SignFileToFile failed: "));
    EXPECT_THAT(root.GetWarnings(), HasSubstr("VerifyFileWithFile(scores,scores.sig) failed: "));
}

TEST_F(CryptManagerTest, DigestTextHasNoLeadingZeros)
{
    // The second byte of this digest is 01 and is written as 1, so the text has 31 digits instead
    // of 32. A file that can't be read gives an empty text.
    root.WriteFile("abc", "abc");
    EXPECT_EQ(CryptManager::GetMD5("abc"), "90150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(CryptManager::GetMD5("missing"), "");
}
