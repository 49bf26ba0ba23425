#pragma once

#include "arch/Host/SoundCard.h"
#include "arch/Host/SoundVoice.h"
#include "arch/Sound/CoreSound_Generic_Software.h"

// "WaveOut": the software mixer, playing through a queue of blocks. It is the slowest driver to respond and the last
// to run dry.
class CoreSound_WaveOut final : public CoreSound_Generic_Software
{
public:
    CoreSound_WaveOut();

    int64_t GetPosition(const CoreSoundBase*) const override { return m_Queue.GetFramesHeard(); }
    float GetPlayLatency() const override;

private:
    void RefillPlayedBlocks();

    std::unique_ptr<SoundCard> m_pCard;
    SoundVoice m_Queue;
    SoundThread m_MixerThread;
};
