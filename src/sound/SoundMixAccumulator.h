#pragma once

#include <cstdint>
#include <vector>

// Adds up sounds with headroom, and clips only the sum.
class SoundMixAccumulator
{
public:
    void write(const int16_t* pSamples, unsigned iCount, float fVolume, int iOffset = 0);

    // Stores as many samples as have been written to, and starts anew.
    void read(int16_t* pOut);

private:
    std::vector<int32_t> m_Sums;
};
