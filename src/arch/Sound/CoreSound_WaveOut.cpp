/*
 * Keeps a queue of eight blocks full of mixed sound. The constructor starts decoding first, as Mix
 * requires, fills the queue and sets it playing; the mixer thread then replaces blocks as they are
 * played.
 */
#include "arch/Sound/CoreSound_WaveOut.h"

#include "core/CoreException.h"
#include "core/PrefsManager.h"

namespace
{
constexpr int FRAMES_PER_BLOCK = 1024;
constexpr int QUEUE_FRAMES = 8 * FRAMES_PER_BLOCK;
constexpr int DECODE_BUFFER_FRAMES = 12288;
constexpr int MIXER_PAUSE_MICROSECONDS = 10'000;

std::unique_ptr<SoundCard> OpenCard()
{
    try
    {
        return std::make_unique<SoundCard>(PREFSMAN->m_sSoundDevice);
    }
    catch (const CoreException& e)
    {
        CoreException::ThrowSilently("waveOutOpen failed (%s)", e.what());
    }
}
} // namespace

CoreSound_WaveOut::CoreSound_WaveOut() : m_pCard(OpenCard()), m_Queue(*m_pCard, QUEUE_FRAMES)
{
    SetDecodeBufferSize(DECODE_BUFFER_FRAMES);
    StartDecodeThread();

    RefillPlayedBlocks();
    m_Queue.Play();
    m_MixerThread.Start("Mixer thread", ThreadRole::SOUND_MIXER, MIXER_PAUSE_MICROSECONDS,
                        [this] { RefillPlayedBlocks(); });
}

// On average the block being played is half done.
float CoreSound_WaveOut::GetPlayLatency() const
{
    // 8192 frames less half a block of 1024 leaves 7680.
    return static_cast<float>(QUEUE_FRAMES - FRAMES_PER_BLOCK / 2) / MIX_SAMPLE_RATE;
}

void CoreSound_WaveOut::RefillPlayedBlocks()
{
    const SoundVoice::Cursors cursors = m_Queue.ReadCursors();
    int16_t block[FRAMES_PER_BLOCK * SOUND_CHANNELS];
    // Writes whole blocks only. With 8192 frames written and the play cursor at 1500, one block
    // fits, up to 9216; a second would end at 10240, beyond 9692. At the start all eight fit.
    for (int64_t iFrame = cursors.iWritten; iFrame + FRAMES_PER_BLOCK <= cursors.iPlay + QUEUE_FRAMES;
         iFrame += FRAMES_PER_BLOCK)
    {
        Mix(block, FRAMES_PER_BLOCK, iFrame, m_Queue.GetFramesHeard());
        m_Queue.Write(block);
    }
}
