/*
 * Opens its output file on initialization, writes each piece it is given and closes the file at
 * the end of the message. A failed open, write, flush or close becomes an exception.
 */
#include "crypto/CoreFileSink.h"

#include "core/Assert.h"

#include <cryptopp/argnames.h>

CoreFileSink::CoreFileSink(const CStdStr& sPath, int iMode) : m_iMode(iMode)
{
    CoreFileSink::IsolatedInitialize(CryptoPP::MakeParameters(CryptoPP::Name::OutputFileName(), sPath.c_str()));
}

void CoreFileSink::IsolatedInitialize(const CryptoPP::NameValuePairs& parameters)
{
    const char* szPath = parameters.GetValueWithDefault<const char*>(CryptoPP::Name::OutputFileName(), nullptr);
    ASSERT(szPath != nullptr);
    if (!m_File.Open(szPath, m_iMode))
        throw OpenErr(szPath);
}

size_t CoreFileSink::Put2(const CryptoPP::byte* pData, size_t iBytes, int iMessageEnd, bool)
{
    RequireOpen();
    // Copied before Close, so that the error text does not depend on what the file still holds
    // afterwards.
    const CStdStr sPath = m_File.GetPath();
    if ((iBytes > 0 && m_File.Write(pData, iBytes) < 0) || (iMessageEnd != 0 && !m_File.Close()))
        throw WriteErr(sPath, m_File.GetError());
    // Zero tells Crypto++ that no bytes are left over.
    return 0;
}

bool CoreFileSink::IsolatedFlush(bool, bool)
{
    RequireOpen();
    if (m_File.Flush() < 0)
        throw WriteErr(m_File.GetPath(), m_File.GetError());
    return false;
}

void CoreFileSink::RequireOpen() const
{
    if (!m_File.IsOpen())
        throw Err("FileSink: output stream not opened");
}
