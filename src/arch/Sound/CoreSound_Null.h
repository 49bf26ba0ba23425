#pragma once

#include "arch/Sound/CoreSound_Generic_Software.h"

// Plays to no device. Its clock is the wall clock, which sounds follow however late Update comes.
class CoreSound_Null final : public CoreSound_Generic_Software
{
public:
    CoreSound_Null();

    void StartMixing(CoreSoundBase* snd) override;
    int64_t GetPosition(const CoreSoundBase* snd) const override;
    void Update(float fDeltaTime) override;

private:
    void MixAhead();

    int64_t m_iFramesMixed;
};
