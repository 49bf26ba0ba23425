/*
 * Turns the calls of the screens into requests for a MusicPlayer, which does the loading and
 * playing. Each form of PlayMusic ends in one MusicRequest and differs only in where the timing
 * comes from. Update is the per-frame half: it moves the song position while the timer is on, then
 * leaves a copy for the music thread.
 */
#include "screen/GameSoundManager.h"

#include "core/Assert.h"
#include "display/CoreDisplay.h"
#include "screen/MusicPlayer.h"
#include "sound/CoreSoundManager.h"
#include "theme/AnnouncerManager.h"

#include <cmath>
#include <utility>

GameSoundManager* SOUND = nullptr;

GameSoundManager::GameSoundManager()
{
    // The MusicPlayer starts its thread at once, and that thread uses SOUNDMAN.
    ASSERT(SOUNDMAN);
    m_pPlayer = std::make_unique<MusicPlayer>();
}

// Defined here because the unique_ptr needs the complete MusicPlayer to delete it.
GameSoundManager::~GameSoundManager() = default;

void GameSoundManager::PlayMusic(const CStdStr& sFile, bool bForceLoop, float fStartSecond, float fLengthSeconds,
                                 float fFadeSeconds, bool bAlignBeat)
{
    PlayMusic(sFile, CStdStr(), bForceLoop, fStartSecond, fLengthSeconds, fFadeSeconds, bAlignBeat);
}

void GameSoundManager::PlayMusic(const CStdStr& sFile, const CStdStr& sTimingFile, bool bForceLoop, float fStartSecond,
                                 float fLengthSeconds, float fFadeSeconds, bool bAlignBeat)
{
    m_pPlayer->QueueMusic(
        {sFile, sTimingFile, std::nullopt, bForceLoop, fStartSecond, fLengthSeconds, fFadeSeconds, bAlignBeat});
}

void GameSoundManager::PlayMusic(const CStdStr& sFile, const TimingData* pTiming, bool bForceLoop, float fStartSecond,
                                 float fLengthSeconds, float fFadeSeconds, bool bAlignBeat)
{
    // The request carries its own copy, so the caller's timing may go once this returns. Null
    // leaves the timing to be looked up beside the music.
    const std::optional<TimingData> timing = pTiming ? std::optional(*pTiming) : std::nullopt;
    m_pPlayer->QueueMusic({sFile, "", timing, bForceLoop, fStartSecond, fLengthSeconds, fFadeSeconds, bAlignBeat});
}

CStdStr GameSoundManager::GetMusicPath() const
{
    return m_pPlayer->GetMusicPath();
}

void GameSoundManager::PlayOnce(const CStdStr& sPath)
{
    m_pPlayer->QueueSound(sPath);
}

void GameSoundManager::PlayOnceFromDir(const CStdStr& sDir)
{
    m_pPlayer->QueueSoundFromDir(sDir);
}

void GameSoundManager::PlayOnceFromAnnouncer(const CStdStr& sFolderName)
{
    if (!sFolderName.empty())
        PlayOnceFromDir(ANNOUNCER->GetPathTo(sFolderName));
}

void GameSoundManager::HandleSongTimer(bool bOn)
{
    m_bSongTimer = bOn;
}

void GameSoundManager::Update(float fDeltaTime)
{
    if (m_bSongTimer)
        m_pPlayer->DriveSongPosition(fDeltaTime, FrameCompensation(fDeltaTime));
    // Runs with the timer off too, so that the thread learns that it is off. Coming after the
    // drive, it copies this frame's position.
    m_pPlayer->RememberSongPosition(m_bSongTimer);
}

float GameSoundManager::GetPlayLatency() const
{
    return SOUNDMAN->GetPlayLatency();
}

// Lateness can only be told while the frame rate is steady at the refresh rate.
float GameSoundManager::FrameCompensation(float fDeltaTime)
{
    const int iFPS = DISPLAY->GetFPS();
    // Stored before any return, so the next frame compares with this one even when no compensation
    // is given.
    const int iLastFPS = std::exchange(m_iLastFPS, iFPS);
    if (iFPS == 0 || iFPS != iLastFPS || iFPS != DISPLAY->GetVideoModeParams().rate)
        return 0;

    // At 60 frames a second 0.0167 is expected. A frame of 0.020 gives about -0.0033, an early one
    // gives 0, and one of 0.040 is late by more than a whole frame and also gives 0.
    const float fExpected = 1.0f / iFPS;
    const float fLateness = fDeltaTime - fExpected;
    return std::abs(fLateness) < fExpected ? std::min(-fLateness, 0.0f) : 0;
}
