#pragma once

#include "core/CStdStr.h"

#include <cstdint>

// What the central directory of a ZIP archive says about one entry.
struct ZipEntryInfo
{
    static constexpr uint16_t STORED = 0;
    static constexpr uint16_t DEFLATED = 8;

    CStdStr sName;
    uint16_t iMethod = STORED;
    uint32_t iCrc32 = 0;
    int iCompressedSize = 0;
    int iUncompressedSize = 0;
    int iLocalHeaderOffset = 0;
    int iDataOffset = -1; // known once the entry has been opened
};
