/*
 * Turns an address in the program into the name of the function that holds it. Load maps the file
 * and passes it to Parse, which checks the sizes and cuts the bytes into views of lengths, names
 * and segments. Find subtracts lengths until the address falls inside one, and the number of
 * entries passed picks the name. Until a load succeeds there are no segments, so Find gives null.
 */
#include "arch/Host/SymbolFile.h"

#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
constexpr char MAGIC[] = "Quillon symbolic debug information\0";
constexpr size_t BUILD_NUMBER_AT = 0x40;
constexpr size_t ADDRESS_TABLE_SIZE_AT = 0x44;
constexpr size_t NAME_TABLE_SIZE_AT = 0x48;
constexpr size_t SEGMENT_COUNT_AT = 0x4C;
constexpr size_t ADDRESS_TABLE_AT = 0x50;
constexpr size_t WORD_SIZE = 4;
constexpr size_t SEGMENT_SIZE = 2 * WORD_SIZE;

uint32_t WordAt(std::span<const uint8_t> bytes, size_t i)
{
    // The top byte is made unsigned before the shift; as an int, a value of 0x80 or more would
    // reach the sign bit.
    return bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | uint32_t(bytes[i + 3]) << 24;
}
} // namespace

bool SymbolFile::Load(const char* szPath)
{
    const int fd = open(szPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const size_t iSize = lseek(fd, 0, SEEK_END);
    void* pData = mmap(nullptr, iSize, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    return pData != MAP_FAILED && Parse({static_cast<const uint8_t*>(pData), iSize});
}

bool SymbolFile::Parse(std::span<const uint8_t> file)
{
    if (file.size() < ADDRESS_TABLE_AT || memcmp(file.data(), MAGIC, sizeof(MAGIC)) != 0)
        return false;

    const size_t iAddressBytes = WordAt(file, ADDRESS_TABLE_SIZE_AT);
    const size_t iNameBytes = WordAt(file, NAME_TABLE_SIZE_AT);
    const size_t iSegmentBytes = WordAt(file, SEGMENT_COUNT_AT) * SEGMENT_SIZE;
    const auto tables = file.subspan(ADDRESS_TABLE_AT);
    // At least one byte must follow the base address, or the size less one in Find would wrap.
    if (iAddressBytes <= WORD_SIZE || iAddressBytes + iNameBytes + iSegmentBytes > tables.size())
        return false;

    m_iBuildNumber = WordAt(file, BUILD_NUMBER_AT);
    m_iBaseAddress = WordAt(tables, 0);
    m_Lengths = tables.first(iAddressBytes).subspan(WORD_SIZE);
    m_Names = tables.subspan(iAddressBytes, iNameBytes);
    m_Segments = tables.subspan(iAddressBytes + iNameBytes, iSegmentBytes);
    return true;
}

const char* SymbolFile::Find(uintptr_t iAddress) const
{
    if (iAddress < m_iBaseAddress || !IsInSegment(iAddress))
        return nullptr;

    uintptr_t iOffset = iAddress - m_iBaseAddress;
    uintptr_t iLength = 0;
    int iIndex = 0;
    // The last entry only closes the table.
    for (const uint8_t iByte : m_Lengths.first(m_Lengths.size() - 1))
    {
        // The high group comes first, and a set top bit means that more follow: 0x81 0x05 gives 1
        // << 7 | 5 = 133.
        iLength = iLength << 7 | (iByte & 0x7F);
        if (iByte & 0x80)
            continue;
        if (iOffset < iLength)
            return GetName(iIndex);
        iOffset -= iLength;
        iLength = 0;
        ++iIndex;
    }
    return nullptr;
}

bool SymbolFile::IsInSegment(uintptr_t iAddress) const
{
    // Below the start the unsigned difference wraps to a huge value, so one comparison checks both
    // ends: start 0x1000 and length 0x200 take in 0x1000 to 0x11FF.
    for (size_t i = 0; i < m_Segments.size(); i += SEGMENT_SIZE)
        if (iAddress - WordAt(m_Segments, i) < WordAt(m_Segments, i + WORD_SIZE))
            return true;
    return false;
}

const char* SymbolFile::GetName(int iIndex) const
{
    // memchr keeps a report of a deep call stack quick even in a build without optimisation.
    const auto* pName = m_Names.data();
    const auto* pEnd = pName + m_Names.size();
    // Names are matched to lengths by position alone, so a function without a name still needs its
    // NUL.
    for (;; --iIndex)
    {
        const auto* pNul = static_cast<const uint8_t*>(memchr(pName, 0, pEnd - pName));
        if (!pNul)
            return nullptr;
        if (iIndex == 0)
            return pName == pNul ? "(special)" : reinterpret_cast<const char*>(pName);
        pName = pNul + 1;
    }
}
