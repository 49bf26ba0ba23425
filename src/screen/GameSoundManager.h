#pragma once

#include "core/CStdStr.h"

#include <memory>

class MusicPlayer;
class TimingData;

// Plays the screens' music and one-off sounds, and turns the music's position into the game's song position.
//
// Loading a file can take long, so the Play functions only queue a request for a thread of its own; when sixteen of
// a kind are waiting, more are dropped. Call everything from the main thread. SOUNDMAN must outlive it.
class GameSoundManager
{
public:
    GameSoundManager();
    ~GameSoundManager();

    // A file that is playing already carries on; of a burst of requests only the last is started. A length of -1
    // plays to the end, and the fade is at the end. Aligned music starts on the beat of the music that it replaces,
    // and an aligned loop grows to whole beats. The timing comes from the ".qn" file beside the music, if there is one.
    void PlayMusic(const CStdStr& sFile, bool bForceLoop = false, float fStartSecond = 0, float fLengthSeconds = -1,
                   float fFadeSeconds = 0, bool bAlignBeat = true);
    // The same with the timing of a chart file, or with a timing that is copied. Either may be left empty.
    void PlayMusic(const CStdStr& sFile, const CStdStr& sTimingFile, bool bForceLoop, float fStartSecond,
                   float fLengthSeconds, float fFadeSeconds, bool bAlignBeat);
    void PlayMusic(const CStdStr& sFile, const TimingData* pTiming, bool bForceLoop, float fStartSecond,
                   float fLengthSeconds, float fFadeSeconds, bool bAlignBeat);
    void StopMusic() { PlayMusic(""); }
    // Empty when there is none. It lags a request by the time that the file takes to load.
    CStdStr GetMusicPath() const;

    // An empty name, or a folder without sounds, plays nothing. From a folder one file is picked at random.
    void PlayOnce(const CStdStr& sPath);
    void PlayOnceFromDir(const CStdStr& sDir);
    void PlayOnceFromAnnouncer(const CStdStr& sFolderName);

    // Whether Update drives the song position. Every new screen turns it on; those that keep time themselves turn
    // it off.
    void HandleSongTimer(bool bOn);
    void Update(float fDeltaTime);

    float GetPlayLatency() const;
    // Seconds to add to the music's position, so that a frame that came late still looks evenly spaced.
    float FrameCompensation(float fDeltaTime);

private:
    std::unique_ptr<MusicPlayer> m_pPlayer;
    bool m_bSongTimer = false;
    int m_iLastFPS = 0;
};

extern GameSoundManager* SOUND;
