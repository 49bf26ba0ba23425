/*
 * Converts samples as they are written and queues the results in m_Output, from which read takes
 * them in whatever portions the caller likes. The rates and channel count have to be set before
 * the first write. After eof, nothing more may be written until reset.
 */
#include "sound/CoreSoundResampler.h"

#include "core/Assert.h"

#include <algorithm>

namespace
{
constexpr int RAMP_FRAMES = 16;
}

void CoreSoundResampler::SetChannels(int c)
{
    ASSERT(c < MAX_CHANNELS);
    m_iChannels = c;
}

void CoreSoundResampler::reset()
{
    at_eof = false;
    m_Previous = {};
    m_iPhase = 0;
    m_Output.clear();
}

void CoreSoundResampler::write(const void* pData, int iBytes)
{
    ASSERT(!at_eof);
    const auto* pInput = static_cast<const int16_t*>(pData);
    const int iFrames = iBytes / sizeof(int16_t) / m_iChannels;
    if (m_iInputRate == m_iOutputRate)
    {
        m_Output.insert(m_Output.end(), pInput, pInput + iFrames * m_iChannels);
        return;
    }

    // The phase is a whole number so that no rounding builds up over a song.
    for (int i = 0; i < iFrames; ++i, pInput += m_iChannels)
    {
        // From 22050 to 44100 Hz, the phase takes the values 0 and 22050, so each input frame
        // yields the previous frame and then the midpoint between the two.
        for (; m_iPhase < m_iOutputRate; m_iPhase += m_iInputRate)
        {
            for (int c = 0; c < m_iChannels; ++c)
                m_Output.push_back((m_Previous[c] * (m_iOutputRate - m_iPhase) + pInput[c] * m_iPhase) / m_iOutputRate);
        }
        m_iPhase -= m_iOutputRate;
        std::copy_n(pInput, m_iChannels, m_Previous.begin());
    }
}

void CoreSoundResampler::eof()
{
    ASSERT(!at_eof);
    // Nothing is added if the last frame was silent, or if the rates are equal, since write then
    // leaves m_Previous alone.
    if (m_Previous != decltype(m_Previous){})
    {
        const int16_t silence[RAMP_FRAMES * MAX_CHANNELS] = {};
        write(silence, RAMP_FRAMES * m_iChannels * sizeof(int16_t));
    }
    at_eof = true;
}

int CoreSoundResampler::read(void* pData, unsigned bytes)
{
    ASSERT((bytes % sizeof(int16_t)) == 0);
    // Checked only once the queue is drained, so what eof added is still delivered.
    if (m_Output.empty() && at_eof)
        return -1;

    const size_t iCount = std::min(bytes / sizeof(int16_t), m_Output.size());
    std::copy_n(m_Output.begin(), iCount, static_cast<int16_t*>(pData));
    m_Output.erase(m_Output.begin(), m_Output.begin() + iCount);
    return iCount * sizeof(int16_t);
}
