#pragma once

#include "file/CoreFile.h"

#include <cryptopp/filters.h>

// Delivers a file of the virtual file system to Crypto++. Failures are thrown.
class CoreFileStore : public CryptoPP::Store
{
public:
    struct Err : CryptoPP::Exception
    {
        explicit Err(const std::string& sText) : Exception(IO_ERROR, sText) {}
    };
    struct OpenErr : Err
    {
        explicit OpenErr(const std::string& sPath) : Err("FileStore: error opening file for reading: " + sPath) {}
    };
    struct ReadErr : Err
    {
        explicit ReadErr(const CoreFile& f) : Err("CoreFileStore(" + f.GetPath() + "): read error: " + f.GetError()) {}
    };

    explicit CoreFileStore(const CStdStr& sPath);

    CryptoPP::lword MaxRetrievable() const override;
    size_t TransferTo2(BufferedTransformation& target, CryptoPP::lword& iBytes, const std::string& sChannel,
                       bool bBlocking) override;
    size_t CopyRangeTo2(BufferedTransformation& target, CryptoPP::lword& iBegin, CryptoPP::lword iEnd,
                        const std::string& sChannel, bool bBlocking) const override;

private:
    // Takes the path from the parameter "InputFileName".
    void StoreInitialize(const CryptoPP::NameValuePairs& parameters) override;
    size_t Deliver(BufferedTransformation& target, CryptoPP::lword& iBytes, const std::string& sChannel,
                   bool bBlocking) const;

    mutable CoreFile m_File; // copying a range reads, then seeks back
};
