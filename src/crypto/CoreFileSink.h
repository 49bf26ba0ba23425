#pragma once

#include "file/CoreFile.h"

#include <cryptopp/filters.h>

// Writes one message from Crypto++ to a file of the virtual file system. The file is complete, and in its place, when
// the message ends. Failures are thrown.
class CoreFileSink : public CryptoPP::Sink
{
public:
    struct Err : CryptoPP::Exception
    {
        explicit Err(const std::string& sText) : Exception(IO_ERROR, sText) {}
    };
    struct OpenErr : Err
    {
        explicit OpenErr(const std::string& sPath) : Err("FileSink: error opening file for writing: " + sPath) {}
    };
    struct WriteErr : Err
    {
        WriteErr(const CStdStr& sPath, const CStdStr& sError)
            : Err("CoreFileSink(" + sPath + "): write error: " + sError)
        {
        }
    };

    explicit CoreFileSink(const CStdStr& sPath, int iMode = CoreFile::WRITE);

    // Takes the path from the parameter "OutputFileName".
    void IsolatedInitialize(const CryptoPP::NameValuePairs& parameters) override;
    size_t Put2(const CryptoPP::byte* pData, size_t iBytes, int iMessageEnd, bool bBlocking) override;
    bool IsolatedFlush(bool bHardFlush, bool bBlocking) override;

private:
    void RequireOpen() const;

    int m_iMode;
    CoreFile m_File;
};
