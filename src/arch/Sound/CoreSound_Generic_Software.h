#pragma once

#include "arch/Sound/CoreSoundDriver.h"
#include "arch/Sound/SoundThread.h"
#include "sound/CircularBuffer.h"
#include "sound/OnceASecond.h"
#include "sound/SoundMixAccumulator.h"

#include <array>

// Mixes all playing sounds into one stream. A decode thread, which may wait for the disk, keeps a queue of blocks
// filled for each sound; Mix only adds prepared blocks and takes no lock, so the output can keep a short buffer.
class CoreSound_Generic_Software : public CoreSoundDriver
{
public:
    static constexpr int MAX_SOUNDS = 32;

    ~CoreSound_Generic_Software() override;

    void StartMixing(CoreSoundBase* snd) override;
    void StopMixing(CoreSoundBase* snd) override;
    void Update(float fDeltaTime) override;

protected:
    // The frames to keep decoded for each sound; only before StartDecodeThread.
    void SetDecodeBufferSize(int iFrames);
    void StartDecodeThread();

    // One pass of the decode thread.
    void DecodeAhead();

    // Fills a buffer that will be heard from iFrameNumber on. iCurrentFrame is being heard now, or -1 if that is
    // unknown. One thread at a time may call it.
    void Mix(int16_t* pBuffer, int iFrames, int64_t iFrameNumber, int64_t iCurrentFrame);

private:
    static constexpr int BLOCK_FRAMES = 256;
    static constexpr int PREBUFFER_FRAMES = 4096;

    struct SoundBlock
    {
        std::array<int16_t, BLOCK_FRAMES * SOUND_CHANNELS> samples;
        int iFrames = 0;
        int iFramesMixed = 0;
        int iSourceFrame = 0;
    };

    // Storing the state hands a slot from one thread to the next.
    enum State
    {
        STOPPED,   // free; only StartMixing touches it
        DRAINING,  // the sound has no more data, but blocks are left to mix
        RELEASING, // let go of; Mix may still be reading it, and frees it when it next comes round
        PLAYING
    };

    struct MixingSlot
    {
        std::atomic<State> state = STOPPED;
        CoreSoundBase* pSound = nullptr;
        int iSoundID = 0;
        CoreTimer startTime = CoreZeroTimer; // zero once the sound has begun
        std::atomic<float> fVolume = 0;
        CircularBuffer<SoundBlock> blocks;

        bool IsAudible() const;
    };

    // False when the sound has ended.
    static bool DecodeBlock(MixingSlot& slot);
    static void TopUp(MixingSlot& slot);

    // Returns the frame of the buffer up to which the slot had something to give.
    int MixSlot(MixingSlot& slot, int iFrames, int64_t iFrameNumber, int64_t iCurrentFrame);
    void Release(MixingSlot& slot);
    void ReportUnderruns();

    // Held while decoding, so that a sound is never let go of in the middle of it.
    CoreMutex m_Mutex{"CoreSound_Generic_Software"};
    std::array<MixingSlot, MAX_SOUNDS> m_Slots;
    int m_iFramesToBuffer = PREBUFFER_FRAMES;

    SoundMixAccumulator m_Accumulator;
    int64_t m_iTotalFramesAhead = 0;
    int m_iMixCallsAhead = 0;
    std::atomic<int> m_iNewUnderruns = 0;
    OnceASecond m_UnderrunReport;

    SoundThread m_DecodeThread;
};
