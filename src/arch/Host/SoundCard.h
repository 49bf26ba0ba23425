#pragma once

#include "arch/Host/AlsaOutput.h"
#include "arch/Threads/PriorityMutex.h"

class SoundVoice;

// Mixes any number of voices into the one ALSA stream. It must outlive them. The stream's thread runs in real time
// where the system allows that; what it does for a period takes no memory and waits for no one but the voices' short
// calls.
class SoundCard
{
public:
    // An empty name is the default device. Throws CoreException with the reason.
    explicit SoundCard(const CStdStr& sDevice);

    const AlsaOutput& GetOutput() const { return m_Output; }

    // Seconds from a voice's Play until it is heard.
    float GetLatency() const;

private:
    friend class SoundVoice;

    void Render(std::span<int16_t> samples);

    // Guards the voices' states too.
    mutable PriorityMutex m_Mutex;
    std::vector<SoundVoice*> m_PlayingVoices;
    int64_t m_iFramesRendered = 0;
    std::vector<float> m_Sums;

    // Last, because its thread uses the rest.
    AlsaOutput m_Output;
};
