#pragma once

#include <cstdint>

// What passes from sounds to drivers: interleaved stereo, signed 16-bit. A frame is a left and a right sample.
constexpr int SOUND_CHANNELS = 2;
constexpr int BYTES_PER_SAMPLE = sizeof(int16_t);
constexpr int BYTES_PER_FRAME = SOUND_CHANNELS * BYTES_PER_SAMPLE;

// The rate of the software mixers and of the device.
constexpr int MIX_SAMPLE_RATE = 44100;

// Turns the mono samples at the start of the buffer into as many stereo frames.
inline void WidenMonoToStereo(int16_t* pSamples, int iFrames)
{
    for (int i = iFrames - 1; i >= 0; --i)
        pSamples[2 * i] = pSamples[2 * i + 1] = pSamples[i];
}
