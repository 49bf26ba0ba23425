/*
 * Reads a ZIP archive from its end: the end record leads to the central directory, whose usable
 * entries go into a deque and, by name, into the name database. All of that happens in the
 * constructor, which throws when the archive can't be used. Opening an entry later reads its local
 * header once to learn where the data starts, then makes a file object over the shared archive
 * file. Reads go on from the archive's current position, so the order of seeks and reads matters
 * throughout.
 */
#include "file/CoreFileDriverZip.h"

#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "file/CoreFileObj.h"
#include "file/CoreFileObjZip.h"
#include "file/TreePath.h"

#include <algorithm>
#include <cerrno>
#include <climits>

namespace
{
const FileDriverType ZIP_TYPE("ZIP", FileDriverType::Create<CoreFileDriverZip>);

constexpr int SIGNATURE_SIZE = 4;

// A little-endian number at an offset from the start of a record.
struct Field
{
    size_t iOffset;
    size_t iSize;

    uint32_t In(std::string_view sRecord) const
    {
        // Goes from the last byte to the first: the bytes 34 12 (hex) give 12, then 1234. The cast
        // to uint8_t keeps a char above 7F from being sign-extended into the higher bits.
        uint32_t iValue = 0;
        for (size_t i = iSize; i-- > 0;)
            iValue = iValue << CHAR_BIT | static_cast<uint8_t>(sRecord[iOffset + i]);
        return iValue;
    }
};

namespace EndRecord
{
constexpr std::string_view SIGNATURE = "PK\5\6";
constexpr int SIZE = 22;
// A record of 22 bytes and a comment of up to 65535 make 65557, so the distance covers the longest
// case.
constexpr int SEARCH_DISTANCE = 66000; // only the archive's comment, of at most 64 KB, follows the record
constexpr Field DISK{4, 2};
constexpr Field DIRECTORY_DISK{6, 2};
constexpr Field TOTAL_ENTRIES{10, 2};
constexpr Field DIRECTORY_SIZE{12, 4};
constexpr Field DIRECTORY_OFFSET{16, 4};
} // namespace EndRecord

namespace CentralHeader
{
constexpr std::string_view SIGNATURE = "PK\1\2";
constexpr int SIZE = 46;
constexpr Field VERSION_NEEDED{6, 1}; // times ten
constexpr Field FLAGS{8, 2};
constexpr Field METHOD{10, 2};
constexpr Field CRC32{16, 4};
constexpr Field COMPRESSED_SIZE{20, 4};
constexpr Field UNCOMPRESSED_SIZE{24, 4};
constexpr Field NAME_LENGTH{28, 2};
constexpr Field EXTRA_LENGTH{30, 2};
constexpr Field COMMENT_LENGTH{32, 2};
constexpr Field EXTERNAL_ATTRIBUTES{38, 4};
constexpr Field LOCAL_HEADER_OFFSET{42, 4};

constexpr int NEWEST_VERSION = 20;
constexpr uint32_t FLAG_ENCRYPTED = 1;
constexpr uint32_t ATTRIBUTE_VOLUME_LABEL = 8;
} // namespace CentralHeader

namespace LocalHeader
{
constexpr std::string_view SIGNATURE = "PK\3\4";
constexpr int SIZE = 30;
constexpr Field NAME_LENGTH{26, 2};
constexpr Field EXTRA_LENGTH{28, 2};
} // namespace LocalHeader

// No archive that can be opened is longer than an int counts, so only damage is cut here.
int LimitToInt(uint32_t iValue)
{
    return static_cast<int>(std::min<uint32_t>(iValue, INT_MAX));
}
} // namespace

CoreFileDriverZip::CoreFileDriverZip(const CStdStr& sRoot)
{
    if (!m_Archive.Open(sRoot))
        CoreException::Throw("Couldn't open %s: %s", sRoot.c_str(), m_Archive.GetError().c_str());
    // Set before parsing, because the messages of the parsing methods name it.
    m_sArchivePath = sRoot;
    ParseZipfile();
}

// Fewer bytes come back where the archive ends.
CStdStr CoreFileDriverZip::ReadBytes(int iBytes)
{
    CStdStr sBytes;
    if (m_Archive.ReadToString(sBytes, iBytes) == -1)
        CoreException::Throw("Couldn't open %s: %s", m_sArchivePath.c_str(), m_Archive.GetError().c_str());
    return sBytes;
}

void CoreFileDriverZip::ParseZipfile()
{
    const char* szPath = m_sArchivePath.c_str();

    const int iRecordOffset = FindEndRecord();
    m_Archive.Seek(iRecordOffset);
    const CStdStr sRecord = ReadBytes(EndRecord::SIZE);
    if (sRecord.size() < EndRecord::SIZE)
        CoreException::Throw("%s: unexpected EOF", szPath);

    const long iDirectoryOffset = EndRecord::DIRECTORY_OFFSET.In(sRecord);
    // With the directory at 1000, 500 bytes long and the record at 1400, 100 bytes are missing.
    // With the record at 1600 the result is -100, and the gap is accepted.
    const long iMissing = iDirectoryOffset + EndRecord::DIRECTORY_SIZE.In(sRecord) - iRecordOffset;
    if (iMissing > 0)
        CoreException::Throw("Couldn't open %s: missing %ld bytes in zipfile", szPath, iMissing);

    // Some packers number the only disk 1.
    const uint32_t iDisk = EndRecord::DISK.In(sRecord);
    // Disk 1 passes only when the directory is on disk 1 as well; 1 with 0 is refused.
    if (iDisk != 0 && !(iDisk == 1 && EndRecord::DIRECTORY_DISK.In(sRecord) == 1))
        CoreException::Throw("Couldn't open %s: zipfile is part of multi-disk archive", szPath);

    // The check for missing bytes has shown that the offset is not beyond iRecordOffset, which is
    // an int, so the cast loses nothing.
    m_Archive.Seek(static_cast<int>(iDirectoryOffset));
    if (!ReadBytes(SIGNATURE_SIZE).starts_with(CentralHeader::SIGNATURE))
        CoreException::Throw("Couldn't open %s: start of central directory not found; zipfile corrupt", szPath);

    // The check has moved four bytes on, and ReadCentralDirectory reads the first signature
    // itself.
    m_Archive.Seek(static_cast<int>(iDirectoryOffset));
    ReadCentralDirectory(static_cast<int>(EndRecord::TOTAL_ENTRIES.In(sRecord)));
}

int CoreFileDriverZip::FindEndRecord()
{
    const int iTailOffset = std::max(0, m_Archive.GetFileSize() - EndRecord::SEARCH_DISTANCE);
    m_Archive.Seek(iTailOffset);
    const CStdStr sTail = ReadBytes(EndRecord::SEARCH_DISTANCE);

    // The search runs backwards, so the last signature with room for a whole record behind it
    // wins: in a tail of 100 bytes it may start at 78 at the latest. A tail under 22 bytes is
    // caught first, since the unsigned subtraction would wrap.
    const size_t iFound = sTail.size() < EndRecord::SIZE
                              ? CStdStr::npos
                              : sTail.rfind(EndRecord::SIGNATURE, sTail.size() - EndRecord::SIZE);
    if (iFound == CStdStr::npos)
        CoreException::Throw("Couldn't open %s: End-of-central-directory signature not found", m_sArchivePath.c_str());
    return iTailOffset + static_cast<int>(iFound);
}

void CoreFileDriverZip::ReadCentralDirectory(int iExpectedEntries)
{
    CStdStr sSignature;
    // Each pass starts right at a signature, which ReadCentralEntry ensures by consuming the whole
    // entry. The first four bytes that are no entry's signature end the loop.
    while ((sSignature = ReadBytes(SIGNATURE_SIZE)).starts_with(CentralHeader::SIGNATURE))
    {
        if (!ReadCentralEntry())
            return;
    }

    if (sSignature.size() < SIGNATURE_SIZE)
        return;
    // Either mismatch is only a warning; the entries already read stay listed.
    if (std::ssize(m_Entries) != iExpectedEntries)
        LOG->Warn("%s: expected central file header signature not found", m_sArchivePath.c_str());
    else if (!sSignature.starts_with(EndRecord::SIGNATURE))
        LOG->Warn("%s: expected end central file header signature not found", m_sArchivePath.c_str());
}

// Reads on behind an entry's signature. False when the archive ends inside the header.
bool CoreFileDriverZip::ReadCentralEntry()
{
    using namespace CentralHeader;

    CStdStr sHeader = ReadBytes(SIZE - SIGNATURE_SIZE);
    // The fields count their offsets from the start of the record, so the signature already
    // consumed is put back in front: 42 bytes read and 4 inserted make 46.
    sHeader.insert(0, SIGNATURE);
    if (sHeader.size() < SIZE)
    {
        LOG->Warn("%s: unexpected EOF", m_sArchivePath.c_str());
        return false;
    }

    const long iNameLength = NAME_LENGTH.In(sHeader);
    // The name follows the header directly and has to be read before the seek below. The offset of
    // the data isn't known yet; LocateData fills it in.
    const ZipEntryInfo entry{
        .sName = ReadBytes(static_cast<int>(iNameLength)),
        .iMethod = static_cast<uint16_t>(METHOD.In(sHeader)),
        .iCrc32 = CRC32.In(sHeader),
        .iCompressedSize = LimitToInt(COMPRESSED_SIZE.In(sHeader)),
        .iUncompressedSize = LimitToInt(UNCOMPRESSED_SIZE.In(sHeader)),
        .iLocalHeaderOffset = LimitToInt(LOCAL_HEADER_OFFSET.In(sHeader)),
    };
    // Skipped before the entry is judged, so that a rejected entry too leaves the archive at the
    // next signature.
    m_Archive.SeekFromCurrent(static_cast<int>(EXTRA_LENGTH.In(sHeader) + COMMENT_LENGTH.In(sHeader)));

    if (std::ssize(entry.sName) < iNameLength)
        LOG->Warn("%s: bad filename length %li", m_sArchivePath.c_str(), iNameLength);
    else if (IsSupported(entry, sHeader))
        AddEntry(entry);
    // A skipped entry is no reason to stop, so this is true for it as well.
    return true;
}

bool CoreFileDriverZip::IsSupported(const ZipEntryInfo& entry, const CStdStr& sHeader) const
{
    using namespace CentralHeader;
    const char* szName = entry.sName.c_str();
    const char* szPath = m_sArchivePath.c_str();

    // The field holds ten times the version: 45 exceeds 20 and is reported as 4.5.
    if (const int iVersion = static_cast<int>(VERSION_NEEDED.In(sHeader)); iVersion > NEWEST_VERSION)
    {
        LOG->Warn("File \"%s\" in \"%s\" uses unsupported ZIP version %i.%i", szName, szPath, iVersion / 10,
                  iVersion % 10);
        return false;
    }
    if (FLAGS.In(sHeader) & FLAG_ENCRYPTED)
    {
        LOG->Warn("Skipped encrypted \"%s\" in \"%s\"", szName, szPath);
        return false;
    }
    if (EXTERNAL_ATTRIBUTES.In(sHeader) & ATTRIBUTE_VOLUME_LABEL)
        return false;
    if (entry.iMethod != ZipEntryInfo::STORED && entry.iMethod != ZipEntryInfo::DEFLATED)
    {
        LOG->Warn("File \"%s\" in \"%s\" uses unsupported compression method %i", szName, szPath, entry.iMethod);
        return false;
    }
    return true;
}

void CoreFileDriverZip::AddEntry(const ZipEntryInfo& entry)
{
    // A deque doesn't move its elements when it grows at the end, so the pointer stored with the
    // name stays valid; Open casts it back. The entry is kept even when its name is refused below,
    // and so still counts towards the expected number.
    ZipEntryInfo& kept = m_Entries.emplace_back(entry);

    // Listed as it stands, a name with ".." in it would send whoever walks the folders round in circles.
    if (const std::optional<CStdStr> sPath = NormalizePath(entry.sName))
        m_Names.AddFile(*sPath, entry.iUncompressedSize, static_cast<int>(entry.iCrc32), &kept);
    else
        LOG->Warn("Skipped \"%s\" in \"%s\": it lies outside the archive", entry.sName.c_str(), m_sArchivePath.c_str());
}

// The local header repeats the name, and has an extra field of its own, in front of the data.
bool CoreFileDriverZip::LocateData(ZipEntryInfo& entry)
{
    using namespace LocalHeader;
    const char* szPath = m_sArchivePath.c_str();

    CStdStr sHeader;
    if (m_Archive.Seek(entry.iLocalHeaderOffset) == -1 || m_Archive.ReadToString(sHeader, SIZE) == -1)
    {
        LOG->Warn("Read error in %s: %s", szPath, m_Archive.GetError().c_str());
        return false;
    }
    // A header cut off by the end of the archive is left to the check for EOF below.
    if (sHeader.size() >= SIGNATURE_SIZE && !sHeader.starts_with(SIGNATURE))
    {
        LOG->Warn("%s: bad zipfile offset", szPath);
        return false;
    }

    // What is left for the name and the extra field. In an archive of 1000 bytes, with the header
    // ending at 230 and 700 bytes of data, that is 70. The 64 bits keep a negative result negative
    // when it is compared with the unsigned lengths, so it refuses even lengths of 0.
    const int64_t iRoom = m_Archive.GetFileSize() - int64_t{m_Archive.Tell()} - entry.iCompressedSize;
    if (sHeader.size() < SIZE || NAME_LENGTH.In(sHeader) + EXTRA_LENGTH.In(sHeader) > iRoom)
    {
        LOG->Warn("%s: unexpected EOF", szPath);
        return false;
    }
    // The position is still right behind the fixed header: at 230, with a name of 8 and an extra
    // field of 12, the data starts at 250.
    entry.iDataOffset = m_Archive.Tell() + static_cast<int>(NAME_LENGTH.In(sHeader) + EXTRA_LENGTH.In(sHeader));
    return true;
}

std::unique_ptr<CoreFileObj> CoreFileDriverZip::Open(const CStdStr& sPath, int iMode, int& iError)
{
    auto* pEntry = static_cast<ZipEntryInfo*>(m_Names.GetFileData(sPath));
    // Held while LocateData moves the archive's position and stores the offset, so two threads
    // opening the same entry don't disturb each other. Later opens find the offset there. A
    // failure becomes EIO rather than ENOENT, which CoreFileManager::Open would drop in favour of
    // its own.
    const CoreMutexLock lock(m_ArchiveMutex);
    if (iMode & CoreFile::WRITE)
        iError = ERROR_DOES_NOT_WRITE;
    else if (!pEntry)
        iError = ENOENT;
    else if (pEntry->iDataOffset == -1 && !LocateData(*pEntry))
        iError = EIO;
    else
        return MakeFileObjZip(m_Archive, *pEntry);
    return nullptr;
}
