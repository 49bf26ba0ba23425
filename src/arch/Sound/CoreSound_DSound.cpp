/*
 * Plays each sound through a stream taken from a fixed pool. StartMixing claims an idle stream,
 * fills it once and starts it; from then on the mixer thread tops it up through GetData. When the
 * data end, the stream goes on with silence until its last real frame has been heard, and only
 * then does Update tell the sound and free the stream. The mutex keeps a mixer pass from running
 * while a stream is being set up or released.
 */
#include "arch/Sound/CoreSound_DSound.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "sound/CoreSoundBase.h"

#include <algorithm>

namespace
{
constexpr int NUM_STREAMS = 32;
constexpr int WRITE_AHEAD_FRAMES = 8192;
constexpr int CHUNK_FRAMES = 1024;
constexpr int MIXER_PAUSE_MICROSECONDS = 23'000;
} // namespace

CoreSound_DSound::HardwareStream::HardwareStream(DSoundDevice& device) : buffer(device, WRITE_AHEAD_FRAMES) {}

CoreSound_DSound::CoreSound_DSound()
{
    for (int i = 0; i < NUM_STREAMS; ++i)
        stream_pool.push_back(std::make_unique<HardwareStream>(m_Device));
    LOG->Trace("Got %i hardware buffers", NUM_STREAMS);
    // Started last, because a pass walks stream_pool, which must not grow meanwhile.
    m_MixerThread.Start("Mixer thread", ThreadRole::SOUND_MIXER, MIXER_PAUSE_MICROSECONDS, [this] { MixerPass(); });
}

// At a higher rate than the card's limit, the write-ahead would not last from one pass to the next.
int CoreSound_DSound::GetSampleRate(int iRate) const
{
    return iRate <= SoundVoice::MAX_SAMPLE_RATE ? iRate : MIX_SAMPLE_RATE;
}

// Null finds an idle stream.
CoreSound_DSound::HardwareStream* CoreSound_DSound::FindStream(const CoreSoundBase* snd) const
{
    const auto it = std::ranges::find_if(stream_pool, [snd](const auto& pStream) { return pStream->pSound == snd; });
    return it == stream_pool.end() ? nullptr : it->get();
}

void CoreSound_DSound::StartMixing(CoreSoundBase* snd)
{
    HardwareStream* pStream = FindStream(nullptr);
    if (!pStream)
        return;

    const CoreMutexLock lock(m_Mutex);
    pStream->state = STREAM_CLAIMED;
    pStream->pSound = snd;
    pStream->startTime = snd->GetStartTime();
    pStream->buffer.SetSampleRate(snd->GetSampleRate());
    // Filled before Play, so that the buffer has data from its first frame. The rate is set before
    // that, as the start time is turned into frames at the sound's rate.
    GetData(*pStream);
    pStream->buffer.Play();
    // A sound short enough to end in the first fill is already STREAM_DRAINING. Setting it to
    // playing regardless would ask it for data again after its end.
    if (pStream->state == STREAM_CLAIMED)
        pStream->state = STREAM_PLAYING;
}

void CoreSound_DSound::StopMixing(CoreSoundBase* snd)
{
    ASSERT(snd != NULL);
    if (HardwareStream* pStream = FindStream(snd))
        Release(*pStream);
    else
        LOG->Trace("not stopping a sound because it's not playing");
}

void CoreSound_DSound::Release(HardwareStream& stream)
{
    // Waits for a mixer pass under way, which may be reading from the sound. Afterwards the stream
    // is idle and no pass looks at it.
    const CoreMutexLock lock(m_Mutex);
    stream.state = STREAM_IDLE;
    stream.pSound = nullptr;
    stream.buffer.Stop();
}

int64_t CoreSound_DSound::GetPosition(const CoreSoundBase* snd) const
{
    const HardwareStream* pStream = FindStream(snd);
    if (!pStream)
        CoreException::Throw("GetPosition: Sound %s is not being played", snd->GetLoadedFilePath().c_str());
    return pStream->buffer.GetPosition();
}

// The buffer is stopped only here, since that sets its clock back and the sound still has to read where it ended.
void CoreSound_DSound::Update(float)
{
    for (const auto& pStream : stream_pool)
    {
        if (pStream->state != STREAM_DONE)
            continue;
        pStream->pSound.load()->SoundIsFinishedPlaying();
        Release(*pStream);
    }
}

void CoreSound_DSound::MixerPass()
{
    const CoreMutexLock lock(m_Mutex);
    for (const auto& pStream : stream_pool)
    {
        if (pStream->state == STREAM_PLAYING || pStream->state == STREAM_DRAINING)
            GetData(*pStream);
        // The flush frame counts on this stream's own clock, so it compares directly with the
        // position. Update does the rest, outside this lock.
        if (pStream->state == STREAM_DRAINING && pStream->buffer.GetPosition() >= pStream->iFlushFrame)
            pStream->state = STREAM_DONE;
    }
}

// From now until the next frame to be written is heard.
int64_t CoreSound_DSound::CountFramesUntilHeard(const HardwareStream& stream)
{
    // The buffer is not running yet during the first fill, so its position says nothing about the
    // delay. The card's latency in seconds, times the sound's rate, stands in for it.
    if (stream.state == STREAM_CLAIMED)
        return static_cast<int64_t>(m_Device.GetCard().GetLatency() * stream.pSound.load()->GetSampleRate());
    return stream.buffer.GetFramesWritten() - stream.buffer.GetPosition();
}

void CoreSound_DSound::GetData(HardwareStream& stream)
{
    const std::span<int16_t> samples = stream.buffer.get_output_buf(CHUNK_FRAMES);
    if (samples.empty())
        return;
    // Clears the whole piece first: the lead-in, whatever the sound leaves unfilled, and
    // everything written while draining stay silent.
    std::ranges::fill(samples, 0);

    if (stream.state != STREAM_DRAINING)
    {
        CoreSoundBase& sound = *stream.pSound;
        stream.buffer.SetVolume(sound.GetVolume());

        const int iFrames = samples.size() / SOUND_CHANNELS;
        int iSilence = 0;
        if (!stream.startTime.IsZero())
            iSilence =
                CountLeadingSilence(stream.startTime, sound.GetSampleRate(), CountFramesUntilHeard(stream), iFrames);
        // If silence takes up the whole piece, the start lies further on and the time is kept for
        // the next call. The rest is then empty, and since no size is less than 0, the check below
        // does not mistake this for the end of the sound.
        if (iSilence < iFrames)
            stream.startTime.SetZero();

        const std::span<int16_t> rest = samples.subspan(iSilence * SOUND_CHANNELS);
        const int64_t iFirstFrame = stream.buffer.GetFramesWritten() + iSilence;
        const size_t iBytes = sound.FillPCM(reinterpret_cast<char*>(rest.data()), rest.size_bytes(), iFirstFrame);
        // A short fill means the data have ended. If the sound's part of the piece begins at frame
        // 10000 and it delivers 500 frames, the stream drains until frame 10500 is reached.
        if (iBytes < rest.size_bytes())
        {
            stream.iFlushFrame = iFirstFrame + iBytes / BYTES_PER_FRAME;
            stream.state = STREAM_DRAINING;
        }
    }
    stream.buffer.release_output_buf(samples);
}
