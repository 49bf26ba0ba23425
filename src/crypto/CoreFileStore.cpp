/*
 * Reads a file in blocks and pushes them into a Crypto++ target. Transferring and copying share
 * Deliver, which starts at the file's current position; a transfer leaves the position after the
 * delivered bytes, while a copy puts it back. Byte counts are passed by reference and come back as
 * what was really delivered.
 */
#include "crypto/CoreFileStore.h"

#include "core/Assert.h"

#include <cryptopp/argnames.h>

using CryptoPP::lword;

namespace
{
constexpr size_t BLOCK_SIZE = 1024;
}

CoreFileStore::CoreFileStore(const CStdStr& sPath)
{
    CoreFileStore::StoreInitialize(CryptoPP::MakeParameters(CryptoPP::Name::InputFileName(), sPath.c_str()));
}

void CoreFileStore::StoreInitialize(const CryptoPP::NameValuePairs& parameters)
{
    const char* szPath = parameters.GetValueWithDefault<const char*>(CryptoPP::Name::InputFileName(), nullptr);
    ASSERT(szPath != nullptr);
    if (!m_File.Open(szPath))
        throw OpenErr(szPath);
}

lword CoreFileStore::MaxRetrievable() const
{
    if (!m_File.IsOpen() || !m_File.GetError().empty())
        return 0;
    return std::max(m_File.GetFileSize() - m_File.Tell(), 0);
}

size_t CoreFileStore::TransferTo2(BufferedTransformation& target, lword& iBytes, const std::string& sChannel,
                                  bool bBlocking)
{
    return Deliver(target, iBytes, sChannel, bBlocking);
}

size_t CoreFileStore::CopyRangeTo2(BufferedTransformation& target, lword& iBegin, lword iEnd,
                                   const std::string& sChannel, bool bBlocking) const
{
    if (iBegin >= std::min(iEnd, MaxRetrievable()))
        return 0;

    const int iPosition = m_File.Tell();
    m_File.SeekFromCurrent(static_cast<int>(iBegin));
    // The range is counted from the current position and may reach past the end. With 500 bytes
    // left, a range of 10 to 3000 asks for 2990 bytes, gets 490 and leaves iBegin at 500.
    lword iBytes = iEnd - iBegin;
    const size_t iBlocked = Deliver(target, iBytes, sChannel, bBlocking);
    iBegin += iBytes;
    m_File.Seek(iPosition);
    return iBlocked;
}

// Hands on up to iBytes bytes and leaves their number there. A block that the target cannot take now is put back, to
// be offered again by the next call.
size_t CoreFileStore::Deliver(BufferedTransformation& target, lword& iBytes, const std::string& sChannel,
                              bool bBlocking) const
{
    // From here iBytes counts only what the target has accepted, even when the loop is left early.
    const lword iWanted = std::exchange(iBytes, 0);
    while (iBytes < iWanted)
    {
        CryptoPP::byte block[BLOCK_SIZE];
        const int iGot = m_File.Read(block, std::min<lword>(BLOCK_SIZE, iWanted - iBytes));
        if (iGot < 0)
            throw ReadErr(m_File);
        if (iGot == 0)
            break;
        if (const size_t iBlocked = target.ChannelPut2(sChannel, block, iGot, 0, bBlocking))
        {
            // The refused block is not in iBytes, so position and count still agree.
            m_File.Seek(m_File.Tell() - iGot);
            return iBlocked;
        }
        iBytes += iGot;
    }
    return 0;
}
