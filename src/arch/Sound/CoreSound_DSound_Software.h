/*
 * Joins the base class's mixing to a single buffer, whose play position serves as the clock for
 * every sound.
 */
#pragma once

#include "arch/Sound/CoreSound_Generic_Software.h"
#include "arch/Sound/DSoundHelpers.h"

// "DirectSound-sw": the software mixer, playing through one looping buffer.
class CoreSound_DSound_Software final : public CoreSound_Generic_Software
{
public:
    CoreSound_DSound_Software();

    int64_t GetPosition(const CoreSoundBase*) const override { return m_Buffer.GetPosition(); }
    float GetPlayLatency() const override { return static_cast<float>(m_iWriteAhead) / MIX_SAMPLE_RATE; }

private:
    void FillBuffer();

    // Initialised in this order: the chunk and the buffer take their sizes from the write-ahead,
    // and the buffer needs the device.
    const int m_iWriteAhead;
    const int m_iChunkFrames;
    DSoundDevice m_Device;
    DSoundStreamBuffer m_Buffer;
    SoundThread m_MixerThread;
};
