/*
 * Sums sounds in 32 bits, scaled by 256 so that volumes can be whole numbers; read takes the scale
 * out again and clips.
 */
#include "sound/SoundMixAccumulator.h"

#include <algorithm>

namespace
{
constexpr int FULL_VOLUME = 256;

// All of a mixer's 32 sounds at this volume still fit the sums.
constexpr float MAX_VOLUME = 7;
} // namespace

void SoundMixAccumulator::write(const int16_t* pSamples, unsigned iCount, float fVolume, int iOffset)
{
    // A volume of 0.5 becomes 128, and a negative one is silence.
    const int iVolume = fVolume > 0 ? static_cast<int>(std::min(fVolume, MAX_VOLUME) * FULL_VOLUME) : 0;
    // Only ever grows here, so a short sound does not cut off a longer one.
    m_Sums.resize(std::max<size_t>(m_Sums.size(), iOffset + iCount));
    for (unsigned i = 0; i < iCount; ++i)
        m_Sums[iOffset + i] += pSamples[i] * iVolume;
}

void SoundMixAccumulator::read(int16_t* pOut)
{
    std::ranges::transform(m_Sums, pOut,
                           [](int32_t iSum) { return std::clamp(iSum / FULL_VOLUME, INT16_MIN, INT16_MAX); });
    m_Sums.clear();
}
