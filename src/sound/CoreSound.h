#pragma once

#include "core/CoreThreads.h"
#include "sound/CircularBuffer.h"
#include "sound/CoreSoundBase.h"
#include "sound/CoreSoundParams.h"
#include "sound/CoreSoundPosMap.h"

#include <atomic>
#include <memory>
#include <mutex>

class CoreSoundReader;

// A mutex that the standard library's guards can hold. Its platform mutex lends a real-time waiter's priority to
// the thread that holds it, which std::mutex does not.
class GuardedMutex : public CoreMutex
{
public:
    using CoreMutex::CoreMutex;
    void lock() { Lock(); }
    bool try_lock() { return TryLock(); }
    void unlock() { Unlock(); }
};

// A playable sound: a loaded file, its parameters and the position now being heard. SOUNDMAN must exist.
//
// Any thread may play, stop or query a sound. The position never waits for decoding, and within one playing it
// goes back only where the sound loops or is repositioned.
class CoreSound final : public CoreSoundBase
{
public:
    static constexpr int PRECACHE_NO = 0;
    static constexpr int PRECACHE_YES = 1; // keeps a short sound in memory
    static constexpr int PRECACHE_DEFAULT = 2;

    CoreSound();
    // A copy is not playing, and counts as the same sound for Stop.
    CoreSound(const CoreSound& from);
    CoreSound& operator=(const CoreSound& from);
    ~CoreSound() override;

    // Always succeeds: a file that cannot be opened is logged and gives a silent sound.
    bool Load(const CStdStr& sPath, int iPrecache = PRECACHE_DEFAULT);
    void Unload();
    bool IsLoaded() const;

    // Plays from the start second, with the given parameters or the sound's own. A sound that is already playing
    // is joined by a copy that SOUNDMAN owns.
    void Play(const CoreSoundParams* pParams = nullptr);
    // Stops this sound and all its copies.
    void Stop();

    // This object alone, from its current position. It must not be playing already.
    void StartPlaying();
    void StopPlaying();
    bool IsPlaying() const { return m_bPlaying; }

    // The start second and start time count when playing starts; the rest takes effect while it plays.
    void SetParams(const CoreSoundParams& params);
    CoreSoundParams GetParams() const;
    float GetPlaybackRate() const { return GetParams().GetPlaybackRate(); }

    // False when the position lies past the end or cannot be reached.
    bool SetPositionSeconds(float fSeconds);
    bool SetPositionFrames(int iFrames);

    // -1 on failure.
    float GetLengthSeconds();

    // What is being heard, in seconds of the file. *pTimestamp receives the moment at which that was true.
    float GetPositionSeconds(bool* pbApproximate = nullptr, CoreTimer* pTimestamp = nullptr) const;

    // Holds the position still against SOUNDMAN's updates. Don't start or stop any sound in between.
    void Lock() { m_Mutex.Lock(); }
    void Unlock() { m_Mutex.Unlock(); }

    // The last decoding failure.
    CStdStr GetError() const;

    void SoundIsFinishedPlaying() override;
    bool GetDataToPlay(int16_t* pBuffer, int iFrames, int& iSourceFrame, int& iFramesGot) override;
    int FillPCM(char* pBuffer, int iBytes, int64_t iDriverFrame) override;
    int GetSampleRate() const override { return m_iSampleRate; }
    CoreTimer GetStartTime() const override { return GetParams().m_StartTime; }
    float GetVolume() const override;
    int GetID() const override { return m_iSoundID; }
    CStdStr GetLoadedFilePath() const override;
    bool IsStreamingFromDisk() const override;

private:
    friend class CoreSoundManager;

    void CopyFrom(const CoreSound& from);
    void SetReader(std::unique_ptr<CoreSoundReader> pReader, const CStdStr& sPath);
    void AddPositionRecord(int64_t iDriverFrame, int iSourceFrame, int iFrames);
    int64_t GetPositionSecondsInternal(bool* pbApproximate, CoreTimer* pTimestamp = nullptr) const;
    int64_t ReadDriverFrame(CoreTimer* pTimestamp) const;
    void MarkStopped();

    // These need m_DecodeMutex.
    bool Seek(int iFrames, const CoreSoundParams& params);
    int Decode(int16_t* pBuffer, int iFrames, const CoreSoundParams& params);
    int DecodeAfterEnd(int16_t* pBuffer, int iFrames, const CoreSoundParams& params);
    void FillBuf(const CoreSoundParams& params);
    int ReadStereo(int16_t* pBuffer, int iFrames);
    int GetData(int16_t* pBuffer, int iFrames, const CoreSoundParams& params);
    StopMode GetStopMode(const CoreSoundParams& params) const;
    void Fail(const CStdStr& sReason);

    // The sound that this one was copied from, or itself. Only ever compared.
    std::atomic<const CoreSound*> original = this;
    std::atomic<int> m_iSoundID = 0; // renewed on stopping, so that late position records miss the sound
    std::atomic<bool> m_bPlaying = false;
    std::atomic<uint64_t> m_iStartThreadID = INVALID_THREAD_ID;
    std::atomic<int> m_iSampleRate = 0;
    std::atomic<int> m_iStoppedFrame = 0;
    std::atomic<float> m_fMixVolumeAtStart = 1;

    // Guards the position. Drivers' threads never take it.
    mutable CoreMutex m_Mutex{"CoreSound"};
    CoreSoundPosMap m_PositionMap;
    mutable int64_t m_iLatestDriverFrame = 0;

    // Guards decoding, which may wait for the disk. Taken after m_Mutex and after a driver's mutex. A driver's
    // real-time thread waits on it, so its holder is lent that thread's priority.
    mutable GuardedMutex m_DecodeMutex{"CoreSound decoding"};
    std::unique_ptr<CoreSoundReader> Sample;
    CircularBuffer<int16_t> m_DataBuffer;
    int m_iDecodeFrame = 0;    // counted after the speed change; negative while leading silence is due
    bool m_bNeedsSeek = false; // the reader does not stand at m_iDecodeFrame
    CStdStr m_sErrorText;

    // Held only to copy these two.
    mutable GuardedMutex m_SettingsMutex{"CoreSound settings"};
    CoreSoundParams m_Params;
    CStdStr m_sFilePath;
};
