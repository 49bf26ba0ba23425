/*
 * Signs files with an RSA key kept on disk and checks signatures against its public half. Each
 * operation opens the key files anew, so a replaced key counts from the next call, and the one
 * thing remembered between calls is whether the mismatch warning was given. Making keys, signing
 * and checking assert that the signing preference is on; the MD5 digest works without it. Crypto++
 * reports trouble by throwing, and each public operation that uses it catches that and answers
 * with a log line or a plain false.
 */
#include "profile/CryptManager.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "crypto/CoreFileSink.h"
#include "crypto/CoreFileStore.h"
#include "crypto/Md5.h"
#include "file/CoreFileManager.h"

#include <cryptopp/filters.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

#include <cstring>
#include <utility>

CryptManager* CRYPTMAN = nullptr;

namespace
{
using Signer = CryptoPP::RSASSA_PKCS1v15_SHA_Signer;
using Verifier = CryptoPP::RSASSA_PKCS1v15_SHA_Verifier;

constexpr const char* PRIVATE_KEY_PATH = "Data/private.rsa";
constexpr const char* PUBLIC_KEY_PATH = "Data/public.rsa";
constexpr unsigned KEY_BITS = 1024;
// A signature is as long as the key's modulus: 128 bytes for KEY_BITS of 1024. The limit thus has
// room for keys of up to 8192 bits, and keeps a large file from being read as a signature.
constexpr int MAX_SIGNATURE_BYTES = 1024;
constexpr const char* KEY_TEST_MESSAGE = "Do these keys belong together?";

// KeysMismatch runs before each signing, so without this flag a bad pair would fill the log.
bool g_bToldOfMismatch = false;

CStdStr ChooseSignaturePath(const CStdStr& sPath, const CStdStr& sSignaturePath)
{
    return sSignaturePath.empty() ? sPath + SIGNATURE_SUFFIX : sSignaturePath;
}

// The transfer only hands over the bytes. MessageEnd is what makes a signing filter put out its
// signature and a verifying filter reach its result, so it must come last.
void PumpFile(const CStdStr& sPath, CryptoPP::BufferedTransformation& target)
{
    CoreFileStore(sPath).TransferTo(target);
    target.MessageEnd();
}

void WriteKey(const auto& key, const CStdStr& sPath, int iMode)
{
    CoreFileSink sink(sPath, iMode);
    key.DEREncode(sink);
    sink.MessageEnd();
}

// Lets Crypto++ exceptions pass to the caller, which knows what to name in the log.
bool IsSignatureOf(const CStdStr& sPath, CryptoPP::BufferedTransformation& signature)
{
    CoreFileStore key(PUBLIC_KEY_PATH);
    const Verifier verifier(key);
    // The filter below takes exactly this many bytes as the signature and the rest as the message.
    // A signature of another length would shift that border, so it is refused first.
    if (signature.MaxRetrievable() != verifier.SignatureLength())
        return false;

    // With its default flags the filter expects the signature ahead of the message, hence the
    // order of the two transfers.
    CryptoPP::SignatureVerificationFilter filter(verifier);
    signature.TransferTo(filter);
    PumpFile(sPath, filter);
    return filter.GetLastResult();
}
} // namespace

CryptManager::CryptManager()
{
    if (!PREFSMAN->m_bSignProfileData)
        return;
    // One missing key renews both, since a key fits only the partner it was made with. Signatures
    // made with the earlier pair no longer verify after that.
    if (!PathExists(PRIVATE_KEY_PATH) || !PathExists(PUBLIC_KEY_PATH))
    {
        LOG->Warn("Keys missing.  Generating new keys");
        GenerateRSAKey(KEY_BITS, PRIVATE_KEY_PATH, PUBLIC_KEY_PATH);
        FlushAllDirCaches();
    }
    // Said at start-up rather than at the first save.
    KeysMismatch();
}

// Signs a fixed text with the private key and checks it with the public one. False therefore
// doesn't prove a good pair: it is also the answer when a key is missing or can't be read.
bool CryptManager::KeysMismatch()
{
    ASSERT(PREFSMAN->m_bSignProfileData);
    if (!IsRegularFile(PRIVATE_KEY_PATH) || !IsRegularFile(PUBLIC_KEY_PATH))
        return false;

    bool bMismatch = false;
    try
    {
        CoreFileStore privateKey(PRIVATE_KEY_PATH);
        const Signer signer(privateKey);
        CoreFileStore publicKey(PUBLIC_KEY_PATH);
        const Verifier verifier(publicKey);
        CryptoPP::AutoSeededRandomPool random;
        std::string sSignature;
        // The argument true pumps the whole text through while the source is being constructed, so
        // sSignature is complete on the next line. Each filter owns the one attached to it, which
        // is why the plain new needs no delete.
        CryptoPP::StringSource(KEY_TEST_MESSAGE, true,
                               new CryptoPP::SignerFilter(random, signer, new CryptoPP::StringSink(sSignature)));
        const auto* pMessage = reinterpret_cast<const CryptoPP::byte*>(KEY_TEST_MESSAGE);
        bMismatch =
            !verifier.VerifyMessage(pMessage, strlen(KEY_TEST_MESSAGE),
                                    reinterpret_cast<const CryptoPP::byte*>(sSignature.data()), sSignature.size());
    }
    catch (const CryptoPP::Exception&)
    {
        // An unreadable key is for the signing and checking to report.
        return false;
    }

    // The exchange runs only on a mismatch; it sets the flag and gives its former value, so just
    // the first mismatch is logged.
    if (bMismatch && !std::exchange(g_bToldOfMismatch, true))
        LOG->Warn("The keys %s and %s are not one pair, so nothing will be signed: put back the key that belongs "
                  "with the other one.",
                  PRIVATE_KEY_PATH, PUBLIC_KEY_PATH);
    return bMismatch;
}

void CryptManager::GenerateRSAKey(unsigned iKeyBits, const CStdStr& sPrivateKeyPath, const CStdStr& sPublicKeyPath)
{
    ASSERT(PREFSMAN->m_bSignProfileData);
    try
    {
        CryptoPP::AutoSeededRandomPool random;
        CryptoPP::RSA::PrivateKey privateKey;
        privateKey.GenerateRandomWithKeySize(random, iKeyBits);
        WriteKey(privateKey, sPrivateKeyPath, CoreFile::WRITE | CoreFile::WRITE_SYNC | CoreFile::WRITE_PRIVATE);
        // The public key is taken out of the private one, which makes the two a pair. Only the
        // private file gets WRITE_PRIVATE.
        WriteKey(CryptoPP::RSA::PublicKey(privateKey), sPublicKeyPath, CoreFile::WRITE | CoreFile::WRITE_SYNC);
    }
    catch (const CryptoPP::Exception& e)
    {
        LOG->Warn("GenerateRSAKey failed: %s", e.what());
    }
}

// A missing key, a missing file or mismatched keys give false with no log line from here; only a
// thrown error is logged.
bool CryptManager::SignFileToFile(const CStdStr& sPath, const CStdStr& sSignaturePath)
{
    ASSERT(PREFSMAN->m_bSignProfileData);
    if (!IsRegularFile(PRIVATE_KEY_PATH) || !IsRegularFile(sPath) || KeysMismatch())
        return false;

    try
    {
        CoreFileStore key(PRIVATE_KEY_PATH);
        const Signer signer(key);
        CryptoPP::AutoSeededRandomPool random;
        // Nothing is attached, so the filter holds the finished signature in its own queue until
        // it is moved to the sink.
        CryptoPP::SignerFilter filter(random, signer);
        PumpFile(sPath, filter);

        // Opened only now, so that a failure above leaves the old signature in place.
        CoreFileSink sink(ChooseSignaturePath(sPath, sSignaturePath));
        filter.TransferTo(sink);
        sink.MessageEnd();
        return true;
    }
    catch (const CryptoPP::Exception& e)
    {
        LOG->Warn("SignFileToFile failed: %s", e.what());
        return false;
    }
}

bool CryptManager::VerifyFileWithFile(const CStdStr& sPath, const CStdStr& sSignaturePath)
{
    ASSERT(PREFSMAN->m_bSignProfileData);
    const CStdStr sSignatureFile = ChooseSignaturePath(sPath, sSignaturePath);
    if (!IsRegularFile(PUBLIC_KEY_PATH) || !IsRegularFile(sSignatureFile) ||
        GetFileSizeOfPath(sSignatureFile) > MAX_SIGNATURE_BYTES)
        return false;

    try
    {
        CoreFileStore signature(sSignatureFile);
        return IsSignatureOf(sPath, signature);
    }
    catch (const CryptoPP::Exception& e)
    {
        LOG->Warn("VerifyFileWithFile(%s,%s) failed: %s", sPath.c_str(), sSignatureFile.c_str(), e.what());
        return false;
    }
}

bool CryptManager::Verify(const CStdStr& sPath, const CStdStr& sSignature)
{
    ASSERT(PREFSMAN->m_bSignProfileData);
    if (!IsRegularFile(PUBLIC_KEY_PATH))
        return false;

    try
    {
        // These are the raw signature bytes, not a path or hexadecimal. A std::string carries its
        // length, so a zero byte inside doesn't cut the signature short.
        CryptoPP::StringStore signature(static_cast<const std::string&>(sSignature));
        return IsSignatureOf(sPath, signature);
    }
    catch (const CryptoPP::Exception& e)
    {
        LOG->Warn("Verify(%s,sig) failed: %s", sPath.c_str(), e.what());
        return false;
    }
}

CStdStr CryptManager::GetMD5(const CStdStr& sPath)
{
    CoreFile file;
    if (!file.Open(sPath))
    {
        LOG->Warn("GetMD5: Failed to open file '%s'", sPath.c_str());
        return "";
    }

    Md5Context context;
    Md5Begin(context);
    char block[1024];
    for (int iGot; (iGot = file.Read(block, sizeof(block))) > 0;)
        Md5Add(context, block, iGot);
    Md5Hash digest;
    Md5End(context, digest);

    CStdStr sText;
    // The bytes 0a and 1f become "a1f", so the text can be shorter than 32 characters and can't be
    // split back into bytes; compare it only with text made the same way. The unsigned type
    // matters: a negative char would print as ffffff80 instead of 80.
    for (const std::uint8_t iByte : digest)
        sText += FormatString("%x", iByte);
    return sText;
}

CStdStr CryptManager::GetPublicKeyFileName()
{
    return PUBLIC_KEY_PATH;
}
