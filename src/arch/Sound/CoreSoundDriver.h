#pragma once

#include "core/CStdStr.h"
#include "core/CoreTimer.h"
#include "sound/SoundFormat.h"

#include <memory>

class CoreSoundBase;

// Gets playing sounds to the speakers, and tells SOUNDMAN at which frame of its clock each piece will be heard.
// Calls of StartMixing, StopMixing and Update come from several threads but never overlap; the rest may come at any
// time. A driver that cannot start throws CoreException from its constructor.
class CoreSoundDriver
{
public:
    virtual ~CoreSoundDriver() = default;

    // When every voice is busy the sound is not heard, and never finishes by itself.
    virtual void StartMixing(CoreSoundBase* snd) = 0;

    // Once this returns, the driver no longer touches the sound.
    virtual void StopMixing(CoreSoundBase* snd) = 0;

    // The frame of the driver's clock that is being heard now.
    virtual int64_t GetPosition(const CoreSoundBase* snd) const = 0;

    // Once a frame; tells sounds that they have finished.
    virtual void Update(float /*fDeltaTime*/) {}

    // Mixes what is due by now, for a driver that has no thread to do it. Called under the sound manager's deletion
    // lock, like Update, from any thread that asks for a position.
    virtual void CatchUp() {}

    // Seconds between mixing and hearing.
    virtual float GetPlayLatency() const { return 0; }

    // The rate at which a sound of the given rate must be delivered.
    virtual int GetSampleRate(int /*iRate*/) const { return MIX_SAMPLE_RATE; }

protected:
    // How many frames of a buffer stay silent before a sound that is due at tmStart, when the buffer's first frame
    // will be heard in iFramesAhead frames.
    static int CountLeadingSilence(const CoreTimer& tmStart, int iRate, int64_t iFramesAhead, int iBufferFrames);
};

// The first driver of a comma-separated list that starts, or null.
std::unique_ptr<CoreSoundDriver> MakeCoreSoundDriver(const CStdStr& sDrivers);
