#pragma once

#include "arch/Sound/CoreSoundDriver.h"
#include "arch/Sound/DSoundHelpers.h"
#include "arch/Sound/SoundThread.h"

// "DirectSound": the card mixes. Every sound has a buffer of its own, which runs at the sound's rate and volume
// and whose clock starts at 0 with the sound.
class CoreSound_DSound final : public CoreSoundDriver
{
public:
    CoreSound_DSound();

    void StartMixing(CoreSoundBase* snd) override;
    void StopMixing(CoreSoundBase* snd) override;
    // Throws CoreException for a sound that is not being played.
    int64_t GetPosition(const CoreSoundBase* snd) const override;
    void Update(float fDeltaTime) override;
    int GetSampleRate(int iRate) const override;

private:
    enum State
    {
        STREAM_IDLE,
        STREAM_CLAIMED, // StartMixing is setting it up
        STREAM_PLAYING,
        STREAM_DRAINING, // the data have ended; silence follows until the flush frame is heard
        STREAM_DONE      // Update has yet to tell the sound
    };

    struct HardwareStream
    {
        explicit HardwareStream(DSoundDevice& device);

        DSoundStreamBuffer buffer;
        std::atomic<CoreSoundBase*> pSound = nullptr;
        std::atomic<State> state = STREAM_IDLE;
        int64_t iFlushFrame = 0;
        CoreTimer startTime = CoreZeroTimer; // zero once the sound has begun
    };

    HardwareStream* FindStream(const CoreSoundBase* snd) const;
    void Release(HardwareStream& stream);
    void MixerPass();
    void GetData(HardwareStream& stream);
    int64_t CountFramesUntilHeard(const HardwareStream& stream);

    DSoundDevice m_Device;
    std::vector<std::unique_ptr<HardwareStream>> stream_pool;

    // Held while filling a buffer, which also keeps the manager's position queue to one writer at a time.
    CoreMutex m_Mutex{"DSoundMutex"};
    SoundThread m_MixerThread;
};
