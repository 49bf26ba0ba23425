/*
 * For each block that the output asks for, Render sums the playing voices as floats and clamps
 * only the total to 16 bits.
 */
#include "arch/Host/SoundCard.h"

#include "arch/Host/SoundVoice.h"

#include <algorithm>

SoundCard::SoundCard(const CStdStr& sDevice)
    : m_Output(sDevice, [this](std::span<int16_t> samples) { Render(samples); })
{
}

float SoundCard::GetLatency() const
{
    const std::lock_guard lock(m_Mutex);
    return static_cast<float>(m_iFramesRendered - m_Output.GetFramesHeard()) / AlsaOutput::SAMPLE_RATE;
}

void SoundCard::Render(std::span<int16_t> samples)
{
    const std::lock_guard lock(m_Mutex);
    m_Sums.assign(samples.size(), 0);
    for (SoundVoice* pVoice : m_PlayingVoices)
        pVoice->MixInto(m_Sums);
    // Advanced only after the mixing, because the voices take the old count as the card frame
    // where this block starts.
    m_iFramesRendered += samples.size() / AlsaOutput::CHANNELS;

    std::ranges::transform(m_Sums, samples.begin(),
                           [](float fSum)
                           { return static_cast<int16_t>(std::clamp<float>(fSum, INT16_MIN, INT16_MAX)); });
}
