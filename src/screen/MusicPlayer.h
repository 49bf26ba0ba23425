#pragma once

#include "core/CoreThreads.h"
#include "core/CoreTimer.h"
#include "core/RandomGenerator.h"
#include "notes/TimingData.h"
#include "sound/CircularBuffer.h"

#include <atomic>
#include <memory>
#include <optional>

class CoreSound;

struct MusicRequest
{
    CStdStr m_sFile;       // empty stops the music
    CStdStr m_sTimingFile; // read when there is no timing; empty for the one beside the music
    std::optional<TimingData> m_Timing;
    bool m_bForceLoop = false;
    float m_fStartSecond = 0;
    float m_fLengthSeconds = -1;
    float m_fFadeSeconds = 0;
    bool m_bAlignBeat = true;

    // Lengthens a looped section so that it ends as far into a beat as it starts. The fade starts where it did.
    void ExtendLoopToWholeBeats();
};

// The second, by the timing now in effect, at which music that starts at fNewBeat is in step with it.
// It is fNow at the earliest and two seconds later at the latest.
float FindSecondInStep(const TimingData& current, float fNow, float fNewBeat);

// The "MusicThread" behind GameSoundManager, and the music that it has started. The public functions are for the
// main thread, which never waits for a file to load; the thread never touches the game state.
class MusicPlayer
{
public:
    MusicPlayer();
    ~MusicPlayer();

    void QueueMusic(const MusicRequest& request);
    void QueueSound(const CStdStr& sPath);
    void QueueSoundFromDir(const CStdStr& sDir);
    CStdStr GetMusicPath() const;

    // Sets the game state's song position from the music, or lets it run on while there is none.
    void DriveSongPosition(float fDeltaTime, float fCompensation);
    // Copies the game state's song position, for the thread to start music by.
    void RememberSongPosition(bool bSongTimer);

private:
    struct MusicPlaying
    {
        std::unique_ptr<CoreSound> m_Music; // null in silence
        bool m_bHasTiming = false;
        TimingData m_Timing;
        std::optional<TimingData> m_NewTiming; // takes over once the sound is really heard
    };
    struct SongPosition
    {
        bool bSongTimer = false;
        float fSeconds = 0;
        float fBeat = 0;
        CoreTimer time;
    };

    void RunThread();
    void ServeQueues();
    void PlayRandomFile(CStdStr sDir);
    void StartMusic(MusicRequest request);
    void StopMusic();
    bool IsPlaying(const CStdStr& sFile) const;
    CoreTimer ChooseStartTime(const MusicRequest& request) const;
    void CheckForSkip(float fSeconds, const CoreTimer& time);

    CircularBuffer<CStdStr> m_SoundQueue;
    CircularBuffer<CStdStr> m_DirQueue;
    CircularBuffer<MusicRequest> m_MusicQueue;

    // Guards the two below.
    mutable CoreMutex m_Mutex{"GameSoundManager"};
    MusicPlaying m_Playing;
    SongPosition m_Position;

    CStdStr m_sLastCheckedFile; // the main thread's
    RandomGenerator m_Random;   // the music thread's
    std::atomic<bool> m_bShutdown = false;
    CoreThread m_Thread;
};
