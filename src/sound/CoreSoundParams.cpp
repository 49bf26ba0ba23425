#include "sound/CoreSoundParams.h"

#include <algorithm>
#include <cmath>

void CoreSoundParams::SetPlaybackRate(float fRate)
{
    constexpr int OUTPUT_SAMPLES = 10;

    if (fRate == 1 || std::isnan(fRate))
    {
        m_iSpeedInputSamples = m_iSpeedOutputSamples = 1;
        return;
    }
    m_iSpeedInputSamples = std::lround(std::clamp<float>(fRate * OUTPUT_SAMPLES, 1, MAX_SPEED_INPUT_SAMPLES));
    m_iSpeedOutputSamples = OUTPUT_SAMPLES;
}
