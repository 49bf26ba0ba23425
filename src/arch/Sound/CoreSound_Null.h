#pragma once

#include "arch/Sound/CoreSound_Generic_Software.h"

// Plays to no device. Its clock is the wall clock, which sounds follow however late Update comes, and however long
// after it a position is asked for.
class CoreSound_Null final : public CoreSound_Generic_Software
{
public:
    CoreSound_Null();

    void StartMixing(CoreSoundBase* snd) override;
    int64_t GetPosition(const CoreSoundBase* snd) const override;
    void Update(float fDeltaTime) override;
    void CatchUp() override { MixAhead(); }

private:
    void MixAhead();

    int64_t m_iFramesMixed;
};
