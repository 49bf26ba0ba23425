#include "arch/Sound/CoreSound_Null.h"

namespace
{
constexpr int WRITE_AHEAD_FRAMES = 4096;
constexpr int CHUNK_FRAMES = 256;
} // namespace

CoreSound_Null::CoreSound_Null() : m_iFramesMixed(GetPosition(nullptr))
{
    StartDecodeThread();
}

int64_t CoreSound_Null::GetPosition(const CoreSoundBase*) const
{
    return GetMicrosecondsSinceStart() * MIX_SAMPLE_RATE / 1'000'000;
}

// After a long frame the sound would otherwise be mixed into the past, and begin well into its data.
void CoreSound_Null::StartMixing(CoreSoundBase* snd)
{
    MixAhead();
    CoreSound_Generic_Software::StartMixing(snd);
}

void CoreSound_Null::Update(float fDeltaTime)
{
    MixAhead();
    CoreSound_Generic_Software::Update(fDeltaTime);
}

// Catching up takes more at once than the queues hold, and an underrun would set the music back for good.
void CoreSound_Null::MixAhead()
{
    int16_t discarded[CHUNK_FRAMES * SOUND_CHANNELS];
    for (const int64_t iEnd = GetPosition(nullptr) + WRITE_AHEAD_FRAMES; m_iFramesMixed < iEnd;
         m_iFramesMixed += CHUNK_FRAMES)
    {
        DecodeAhead();
        Mix(discarded, CHUNK_FRAMES, m_iFramesMixed, GetPosition(nullptr));
    }
}
