/*
 * Feeds the software mixer's output into one DirectSound buffer. The constructor sizes everything
 * from the preferred write-ahead and starts decoding before the first FillBuffer, since Mix
 * asserts that the decode thread exists. After that a mixer thread refills the buffer.
 */
#include "arch/Sound/CoreSound_DSound_Software.h"

#include "core/PrefsManager.h"

#include <algorithm>

namespace
{
constexpr int DEFAULT_WRITE_AHEAD = 4096;
constexpr int MIN_WRITE_AHEAD = 512;
constexpr int MAX_WRITE_AHEAD = 65536;
constexpr int CHUNKS_PER_WRITE_AHEAD = 8;

int ChooseWriteAhead()
{
    // Zero or less means the default of 4096; a preference of 100 becomes 512.
    const int iPreferred = PREFSMAN->m_iSoundWriteAhead;
    return iPreferred > 0 ? std::clamp(iPreferred, MIN_WRITE_AHEAD, MAX_WRITE_AHEAD) : DEFAULT_WRITE_AHEAD;
}
} // namespace

CoreSound_DSound_Software::CoreSound_DSound_Software()
    : m_iWriteAhead(ChooseWriteAhead()), m_iChunkFrames(m_iWriteAhead / CHUNKS_PER_WRITE_AHEAD),
      m_Buffer(m_Device, m_iWriteAhead)
{
    SetDecodeBufferSize(std::max(m_iWriteAhead, DEFAULT_WRITE_AHEAD));
    StartDecodeThread();

    // Nothing plays yet, so this is silence.
    FillBuffer();
    m_Buffer.Play();
    // The pause is the playing time of one chunk. It is worked out in 64 bits because the largest
    // chunk, 8192 frames, times a million overflows an int.
    m_MixerThread.Start("Mixer thread", ThreadRole::SOUND_MIXER, int64_t{m_iChunkFrames} * 1'000'000 / MIX_SAMPLE_RATE,
                        [this] { FillBuffer(); });
}

void CoreSound_DSound_Software::FillBuffer()
{
    const std::span<int16_t> samples = m_Buffer.get_output_buf(m_iChunkFrames);
    if (samples.empty())
        return;
    Mix(samples.data(), samples.size() / SOUND_CHANNELS, m_Buffer.GetFramesWritten(), m_Buffer.GetPosition());
    m_Buffer.release_output_buf(samples);
}
