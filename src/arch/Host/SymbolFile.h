#pragma once

#include <cstdint>
#include <span>

// The names of the program's own functions, written by tools/write-symbols. Nothing here allocates or locks.
//
// All numbers are 32 bits, little-endian. After a 64-byte text come the build number, the sizes of the address table
// and the name table, and the number of segments. The address table is the first function's address, then each
// function's length, seven bits to a byte. The names end in NUL. A segment is a start address and a length.
// Addresses count from where the program is loaded.
class SymbolFile
{
public:
    // Maps the file for the rest of the process's life. False when it is missing or damaged.
    bool Load(const char* szPath);

    bool IsLoaded() const { return !m_Lengths.empty(); }
    int GetBuildNumber() const { return m_iBuildNumber; }

    // The function that holds the address, or null.
    const char* Find(uintptr_t iAddress) const;

private:
    bool Parse(std::span<const uint8_t> file);
    bool IsInSegment(uintptr_t iAddress) const;
    const char* GetName(int iIndex) const;

    int m_iBuildNumber = 0;
    uint32_t m_iBaseAddress = 0;
    std::span<const uint8_t> m_Lengths;
    std::span<const uint8_t> m_Names;
    std::span<const uint8_t> m_Segments;
};
