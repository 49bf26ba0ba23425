#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Decodes the blocks of Microsoft ADPCM, mono or stereo. Each block stands by itself.
struct AdpcmDecoder
{
    struct Coefficients
    {
        int16_t iFirst;
        int16_t iSecond;
    };

    int GetHeaderBytes() const { return 7 * m_iChannels; }

    // Interleaved samples: fewer than a full block's when it is cut short, none when its header is unusable.
    std::vector<int16_t> DecodeBlock(std::span<const uint8_t> block) const;

    int m_iChannels = 0;
    int m_iFramesPerBlock = 0;
    std::vector<Coefficients> m_Coefficients;
};
