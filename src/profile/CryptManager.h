#pragma once

#include "core/CStdStr.h"

inline constexpr const char* SIGNATURE_SUFFIX = ".sig";

// Signs files with the machine's RSA key and checks such signatures (RSASSA-PKCS1-v1_5 with SHA-1), so that profiles
// and screenshots can be recognised as this machine's and unchanged. An empty signature path stands for the file's
// own path plus SIGNATURE_SUFFIX. Main thread only.
class CryptManager
{
public:
    // Makes a key pair when signing is on and either key is missing.
    CryptManager();

    // The digest as profiles store it: hexadecimal, each byte without a leading zero. Empty for an unreadable file.
    static CStdStr GetMD5(const CStdStr& sPath);

    // Nothing is signed while the keys are known not to be one pair.
    static bool SignFileToFile(const CStdStr& sPath, const CStdStr& sSignaturePath = "");
    // True when both keys can be read and the public one refuses what the private one signs: then every signature
    // would be refused. Said once in the log.
    static bool KeysMismatch();
    static bool VerifyFileWithFile(const CStdStr& sPath, const CStdStr& sSignaturePath = "");
    static bool Verify(const CStdStr& sPath, const CStdStr& sSignature);

    // Writes both keys as DER. Only its owner may read the private one.
    static void GenerateRSAKey(unsigned iKeyBits, const CStdStr& sPrivateKeyPath, const CStdStr& sPublicKeyPath);
    static CStdStr GetPublicKeyFileName();
};

extern CryptManager* CRYPTMAN;
