#pragma once

#include "arch/Host/SoundCard.h"
#include "arch/Host/SoundVoice.h"

// The card of the two DirectSound drivers. Throws CoreException when there is none, or only an emulated one.
class DSoundDevice
{
public:
    DSoundDevice();

    SoundCard& GetCard() { return *m_pCard; }
    bool IsEmulated() const { return m_pCard->GetOutput().IsEmulated(); }

private:
    std::unique_ptr<SoundCard> m_pCard;
};

// A looping stereo buffer that is fed in pieces just ahead of the play cursor. It writes further ahead for good if
// the card needs that, and for a while after an underrun. One thread at a time feeds it; any may ask its position.
class DSoundStreamBuffer
{
public:
    // It starts at 44100 Hz and full volume.
    DSoundStreamBuffer(DSoundDevice& device, int iWriteAheadFrames);

    void SetSampleRate(int iRate) { m_Voice.SetSampleRate(iRate); }
    // Each halving is 10 dB, as the ear hears it.
    void SetVolume(float fVolume);

    void Play() { m_Voice.Play(); }
    // Empties the buffer and sets its clock back to 0.
    void Stop();

    // All the room up to the write-ahead, or nothing if that is less than a chunk. Fill it and release it before
    // asking again; its first frame is GetFramesWritten.
    std::span<int16_t> get_output_buf(int iChunkFrames);
    void release_output_buf(std::span<const int16_t> samples);
    int64_t GetFramesWritten() const { return m_iFramesWritten; }

    // The frame being heard, which never goes back.
    int64_t GetPosition() const { return m_Voice.GetFramesHeard(); }

private:
    void GiveBackExtraWriteahead(int iFramesPlayed);
    void CheckWriteahead(const SoundVoice::Cursors& cursors);
    void CheckUnderrun(const SoundVoice::Cursors& cursors, int iFramesFilled);

    const int m_iBufferFrames;
    SoundVoice m_Voice;
    std::vector<int16_t> m_Staging;
    int m_iWriteAhead; // frames, with the extra
    int m_iExtraWriteAhead = 0;
    int64_t m_iLastPlayCursor = 0;
    int64_t m_iFramesWritten = 0;
    bool buffer_locked = false;
};
