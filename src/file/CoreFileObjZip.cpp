/*
 * Serves one archive entry as a file object, either straight from the archive or through zlib.
 * MakeFileObjZip picks the class by the entry's method, and the deflating class owns a stored one
 * that feeds it the compressed bytes block by block. Both count their position from the start of
 * the entry, the stored one in archive bytes and the deflated one in inflated bytes. Both also
 * refer to the caller's ZipEntryInfo, which must outlive them and their copies.
 */
#include "file/CoreFileObjZip.h"

#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "file/CoreFile.h"
#include "file/CoreFileObj.h"
#include "file/ZipEntryInfo.h"

#include <algorithm>
#include <array>
#include <zlib.h>

namespace
{
// An entry's bytes as they lie in the archive.
class CoreFileObjZipStored : public CoreFileObj
{
public:
    CoreFileObjZipStored(const CoreFile& archive, const ZipEntryInfo& entry) : m_Archive(archive), m_Entry(entry) {}

    int Read(void* pBuffer, int iBytes) override
    {
        const int iPosition = m_Entry.iDataOffset + m_iFilePos;
        // Seek() below moves only m_iFilePos, so the archive catches up here. Consecutive reads
        // find it in place and skip the seek.
        if (m_Archive.Tell() != iPosition && m_Archive.Seek(iPosition) == -1)
            return SetError(m_Archive.GetError());

        // Stops at the entry's end, since other archive data follows it: at position 90 of 100
        // bytes, a request for 50 reads 10.
        const int iGot = m_Archive.Read(pBuffer, std::min(iBytes, m_Entry.iCompressedSize - m_iFilePos));
        if (iGot == -1)
            return SetError(m_Archive.GetError());
        m_iFilePos += iGot;
        return iGot;
    }

    int Seek(int iOffset) override
    {
        m_iFilePos = std::min(iOffset, m_Entry.iCompressedSize);
        return m_iFilePos;
    }

    // The deflated reader passes this on as its own size, so it is the uncompressed one, while
    // reads and seeks here are bounded by the compressed size.
    int GetFileSize() const override { return m_Entry.iUncompressedSize; }
    std::unique_ptr<CoreFileObj> Copy() const override { return std::make_unique<CoreFileObjZipStored>(*this); }

private:
    CoreFile m_Archive;
    const ZipEntryInfo& m_Entry;
    int m_iFilePos = 0;
};

// Inflates an entry as it is read. Seeking backwards starts again from the beginning.
class CoreFileObjZipDeflated : public CoreFileObj
{
public:
    CoreFileObjZipDeflated(const CoreFile& archive, const ZipEntryInfo& entry) : m_Compressed(archive, entry)
    {
        const int iResult = inflateInit2(&m_Stream, RAW_DEFLATE_WINDOW_BITS);
        if (iResult == Z_MEM_ERROR)
            CoreException::Throw("inflateInit2( %i ): out of memory", RAW_DEFLATE_WINDOW_BITS);
        if (iResult != Z_OK)
            LOG->Trace("Huh? inflateInit2() err = %i", iResult);
    }

    // zlib's internal state points back to its z_stream, and next_in points into m_Input, so a
    // memberwise copy would leave both aimed at the old object.
    CoreFileObjZipDeflated(const CoreFileObjZipDeflated&) = delete;
    CoreFileObjZipDeflated& operator=(const CoreFileObjZipDeflated&) = delete;

    ~CoreFileObjZipDeflated() override
    {
        if (const int iResult = inflateEnd(&m_Stream); iResult != Z_OK)
            LOG->Trace("Huh? inflateEnd() err = %i", iResult);
    }

    int Read(void* pBuffer, int iBytes) override
    {
        const int iWanted = std::min(iBytes, GetFileSize() - m_iFilePos);
        m_Stream.next_out = static_cast<Bytef*>(pBuffer);
        m_Stream.avail_out = iWanted;
        const int iResult = InflateUntilFull();

        // zlib counts avail_out down as it writes: 4096 wanted with 96 left over means 4000 bytes
        // came out.
        const int iGot = iWanted - static_cast<int>(m_Stream.avail_out);
        m_iFilePos += iGot;
        return iResult == -1 ? -1 : iGot;
    }

    int Seek(int iOffset) override
    {
        // Readers go to the end just to learn the size. From there, the only way is back to the start.
        if (iOffset >= GetFileSize())
        {
            // The stream itself stays where it was. That works because a read from here wants 0
            // bytes, and any smaller offset rewinds first.
            m_iFilePos = GetFileSize();
            return m_iFilePos;
        }

        if (iOffset < m_iFilePos)
            Rewind();
        std::array<char, BLOCK_SIZE> discarded;
        int iGot = 1;
        // Going from 10000 to 5000 rewinds, then inflates and drops 4096 and 904 bytes. A read of
        // 0 ends the loop early, and the position reached is returned.
        while (m_iFilePos < iOffset && iGot > 0)
            iGot = Read(discarded.data(), std::min(iOffset - m_iFilePos, BLOCK_SIZE));
        return iGot == -1 ? -1 : m_iFilePos;
    }

    int GetFileSize() const override { return m_Compressed.GetFileSize(); }

    std::unique_ptr<CoreFileObj> Copy() const override
    {
        CoreException::Throw("Loading ZIPs from deflated ZIPs is currently disabled; see CoreFileObjZipDeflated");
    }

private:
    static constexpr int RAW_DEFLATE_WINDOW_BITS = -15;
    static constexpr int BLOCK_SIZE = 4096;

    // zlib may hold output back after it has taken the last input, so only its own word ends the loop.
    int InflateUntilFull()
    {
        while (m_Stream.avail_out > 0)
        {
            // Refills only once the block is used up, because FillInput() overwrites m_Input from
            // its start.
            if (m_Stream.avail_in == 0 && FillInput() == -1)
                return SetError(m_Compressed.GetError());

            switch (const int iResult = inflate(&m_Stream, Z_PARTIAL_FLUSH))
            {
            case Z_OK: break;
            case Z_STREAM_END:
            case Z_BUF_ERROR: return 0;
            case Z_MEM_ERROR: return SetError("out of memory");
            default: LOG->Trace("Huh? inflate err %i", iResult); [[fallthrough]];
            case Z_DATA_ERROR: return SetError("Data error");
            }
        }
        return 0;
    }

    int FillInput()
    {
        const int iGot = m_Compressed.Read(m_Input.data(), BLOCK_SIZE);
        m_Stream.next_in = m_Input.data();
        // A failed read gives -1, which would become a huge count in the unsigned avail_in.
        m_Stream.avail_in = std::max(iGot, 0);
        return iGot;
    }

    void Rewind()
    {
        inflateReset(&m_Stream);
        // Drops what is left of the current block, so that the next read fetches the entry's first
        // bytes instead of feeding a fresh stream from the middle.
        m_Stream.avail_in = 0;
        m_Compressed.Seek(0);
        m_iFilePos = 0;
    }

    CoreFileObjZipStored m_Compressed;
    // Zeroed because inflateInit2() reads the allocator and input fields; null allocators select
    // zlib's own.
    z_stream m_Stream{};
    std::array<Bytef, BLOCK_SIZE> m_Input{};
    int m_iFilePos = 0;
};
} // namespace

std::unique_ptr<CoreFileObj> MakeFileObjZip(const CoreFile& archive, const ZipEntryInfo& entry)
{
    if (entry.iMethod == ZipEntryInfo::DEFLATED)
        return std::make_unique<CoreFileObjZipDeflated>(archive, entry);
    return std::make_unique<CoreFileObjZipStored>(archive, entry);
}
