#pragma once

#include "core/CStdStr.h"
#include "core/CoreThreads.h"
#include "sound/CircularBuffer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class CoreSound;
class CoreSoundBase;
class CoreSoundDriver;
struct CoreSoundParams;

// Owns the output driver, knows every sound, and carries playback positions from the mixing thread to the sounds.
// SOUNDMAN must point to it from before Init until its destructor has run.
//
// Locks are taken in this order: "SoundDeletionMutex", "SoundMan", a sound's own.
class CoreSoundManager
{
public:
    CoreSoundManager();
    ~CoreSoundManager();

    // Starts the first driver of a comma-separated list that works, or throws CoreException.
    void Init(const CStdStr& sDrivers);

    // Once a frame, on the main thread.
    void Update(float fDeltaTime);

    // The volume that sounds without one of their own take when they start.
    void SetPrefs(float fMixVolume) { m_fMixVolume = fMixVolume; }
    float GetMixVolume() const { return m_fMixVolume; }

    // Silences every sound, playing or yet to start, whatever its volume.
    void SetMuted(bool bMuted) { m_bMuted = bMuted; }
    bool IsMuted() const { return m_bMuted; }

    // Seconds between starting a sound and hearing it.
    float GetPlayLatency() const;

    // Plays the sound or, if it is playing already, a copy. A copy is deleted by the Update after it ends.
    CoreSound* PlayCopyOfSound(CoreSound& snd, const CoreSoundParams* pParams = nullptr);
    void PlayOneShot(const CStdStr& sPath);

    // Stops the sound and deletes it in the next Update.
    void DeleteSound(std::unique_ptr<CoreSound> pSound);

    void StopPlayingAllCopiesOfSound(CoreSound& snd);
    void StopSoundsStartedByThisThread();

    // The sounds are borrowed: those that the manager owns last until the next Update at least.
    void GetPlayingSounds(std::set<CoreSound*>& out) const;
    std::vector<CoreSound*> GetCopiesOf(const CoreSound& snd) const; // with the sound itself
    CoreSound* GetSoundByID(int iID) const;

    // For drivers: the sound with this ID will be at iSourceFrame when iDriverFrame is heard. Takes no lock, and
    // one thread at a time may call it.
    void CommitPlayingPosition(int iID, int64_t iDriverFrame, int iSourceFrame, int iFrames);

    int GetUniqueID() { return ++m_iLastID; }

private:
    friend class CoreSound;

    struct QueuedPosition
    {
        int iID;
        int iSourceFrame;
        int iFrames;
        int64_t iDriverFrame;
    };

    void AddToRegistry(CoreSound* pSound);
    void RemoveFromRegistry(CoreSound* pSound);
    void AddPlayingSound(CoreSound* pSound);
    void RemovePlayingSound(CoreSound* pSound);

    void StartMixing(CoreSoundBase* pSound);
    void StopMixing(CoreSoundBase* pSound);
    int64_t GetPosition(const CoreSoundBase* pSound) const;
    int GetDriverSampleRate(int iRate) const;

    void Adopt(std::unique_ptr<CoreSound> pSound);
    void DrainPositionQueue();
    // Takes in what has been mixed up to now, so that a position asked for long after Update is still exact.
    void CatchUp();
    void DeleteFinishedSounds();

    // Held while a sound starts, stops, finishes or goes away, so that these never overlap.
    mutable CoreMutex m_DeletionMutex{"SoundDeletionMutex"};

    // Guards the three collections.
    mutable CoreMutex m_Mutex{"SoundMan"};
    std::vector<std::unique_ptr<CoreSound>> m_OwnedSounds;
    std::set<CoreSound*> m_PlayingSounds;
    std::set<CoreSound*> m_Registry;

    std::atomic<float> m_fMixVolume = 1;
    std::atomic<bool> m_bMuted = false;
    std::atomic<int> m_iLastID = 0;
    CircularBuffer<QueuedPosition> m_PositionQueue;
    std::unique_ptr<CoreSoundDriver> m_pDriver;
};

extern CoreSoundManager* SOUNDMAN;
