/*
 * Loads and starts music on a thread of its own and drives the song position from what is heard.
 * The main thread writes requests into three queues, which the music thread polls. The two share
 * the current music and a copy of the song position, both under m_Mutex, and slow work such as
 * loading and deleting a sound is done outside that lock. A new timing is first set aside, and
 * DriveSongPosition adopts it when the sound reports an exact position.
 */
#include "screen/MusicPlayer.h"

#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PathUtil.h"
#include "core/PrefsManager.h"
#include "file/CoreFileManager.h"
#include "rules/GameState.h"
#include "song/QNLoader.h"
#include "sound/CoreSound.h"
#include "sound/CoreSoundManager.h"

#include <cmath>
#include <utility>

namespace
{
constexpr size_t QUEUE_LENGTH = 16;
// A request can wait these ten milliseconds before its loading even begins.
constexpr unsigned POLL_MICROSECONDS = 10000;
constexpr float DEFAULT_BPM = 120;
// What it may take to get a loaded sound going, beyond the driver's latency.
constexpr float START_MARGIN_SECONDS = 0.04f;
constexpr float LONGEST_WAIT_SECONDS = 2;
constexpr float SKIP_SECONDS = 0.003f;

// The beat arithmetic below needs a result from 0 up to 1 for negative input too: -0.25 has to
// give 0.75.
float Fraction(float fBeat)
{
    return PositiveFmod(fBeat, 1);
}

TimingData MakeDefaultTiming()
{
    TimingData timing;
    timing.AddBPMSegment({0, DEFAULT_BPM});
    return timing;
}

// For music whose tempo is unknown.
TimingData MakeTimingFromBeat(float fSongBeat)
{
    TimingData timing = MakeDefaultTiming();
    // Only the part of a beat is carried over. Song beat 10.5 leaves half a beat, which is 0.25
    // seconds at 120 beats a minute.
    timing.m_fBeat0OffsetInSeconds = timing.GetElapsedTimeFromBeat(Fraction(fSongBeat));
    return timing;
}

// A timing in the request wins, then the named file, then the one beside the music, so "a.mp3"
// looks for "a.qn". A file that is absent or fails to load gives no timing.
std::optional<TimingData> FindTiming(const MusicRequest& request)
{
    if (request.m_Timing)
        return request.m_Timing;

    const CStdStr sPath =
        request.m_sTimingFile.empty() ? ReplaceExtension(request.m_sFile, "qn") : request.m_sTimingFile;
    if (!IsRegularFile(sPath))
        return std::nullopt;
    LOG->Trace("Found '%s'", sPath.c_str());
    TimingData timing;
    // Without a tempo segment no beat can be worked out, so such a timing counts as none.
    if (!QNLoader::LoadTimingFromFile(sPath, timing) || timing.m_BPMSegments.empty())
        return std::nullopt;
    return timing;
}

void Discard(std::unique_ptr<CoreSound> pSound)
{
    if (pSound)
        SOUNDMAN->DeleteSound(std::move(pSound));
}
} // namespace

void MusicRequest::ExtendLoopToWholeBeats()
{
    if (!m_bAlignBeat || !m_Timing || !m_bForceLoop || m_fLengthSeconds == CoreSoundParams::TO_THE_END)
        return;

    const float fStartBeat = m_Timing->GetBeatFromElapsedTime(m_fStartSecond);
    const float fEndBeat = m_Timing->GetBeatFromElapsedTime(m_fStartSecond + m_fLengthSeconds);
    // With a start on beat 4 and an end on beat 7.5, this is Fraction(0 - 0.5) = 0.5, so the loop
    // ends on beat 8. At 120 beats a minute its length grows from 1.75 to 2 seconds.
    const float fExtraBeats = Fraction(Fraction(fStartBeat) - Fraction(fEndBeat));
    const float fLength = m_Timing->GetElapsedTimeFromBeat(fEndBeat + fExtraBeats) - m_fStartSecond;
    // Needs the old length, so it comes before the assignment below. In that example a fade of 0.5
    // becomes 0.75 and still starts 1.25 seconds in.
    m_fFadeSeconds += fLength - m_fLengthSeconds;
    m_fLengthSeconds = fLength;
}

float FindSecondInStep(const TimingData& current, float fNow, float fNewBeat)
{
    const float fBeat = current.GetBeatFromElapsedTime(fNow);
    // From beat 10.75, music that starts on a whole beat waits for Fraction(-10.75) = 0.25 of a
    // beat, until beat 11.
    const float fTargetBeat = fBeat + Fraction(fNewBeat - fBeat);
    // At 20 beats a minute a beat lasts three seconds, so the upper limit can win, and the music
    // then starts out of step.
    return std::clamp(current.GetElapsedTimeFromBeat(fTargetBeat), fNow, fNow + LONGEST_WAIT_SECONDS);
}

MusicPlayer::MusicPlayer() : m_SoundQueue(QUEUE_LENGTH), m_DirQueue(QUEUE_LENGTH), m_MusicQueue(QUEUE_LENGTH)
{
    // Gives DriveSongPosition a tempo to count by before any music has played.
    m_Playing.m_Timing = MakeDefaultTiming();
    m_Thread.SetName("MusicThread");
    // Comes last, because the thread uses the other members as soon as it runs.
    m_Thread.Create([this] { RunThread(); });
}

MusicPlayer::~MusicPlayer()
{
    // The order matters: once the thread has ended, nothing can start music after the final
    // StopMusic. The wait includes a load that is under way.
    m_bShutdown = true;
    LOG->Trace("Shutting down music start thread ...");
    m_Thread.Wait();
    LOG->Trace("Music start thread shut down.");
    StopMusic();
}

void MusicPlayer::QueueMusic(const MusicRequest& request)
{
    m_MusicQueue.write(&request, 1);
}

void MusicPlayer::QueueSound(const CStdStr& sPath)
{
    if (!sPath.empty())
        m_SoundQueue.write(&sPath, 1);
}

void MusicPlayer::QueueSoundFromDir(const CStdStr& sDir)
{
    if (!sDir.empty())
        m_DirQueue.write(&sDir, 1);
}

CStdStr MusicPlayer::GetMusicPath() const
{
    // The path is fetched before the lock goes, so the sound can't be deleted meanwhile.
    const CoreMutexLock lock(m_Mutex);
    return m_Playing.m_Music ? m_Playing.m_Music->GetLoadedFilePath() : "";
}

void MusicPlayer::RunThread()
{
    while (!m_bShutdown)
    {
        SleepMicroseconds(POLL_MICROSECONDS);
        ServeQueues();
    }
    SOUNDMAN->StopSoundsStartedByThisThread();
}

void MusicPlayer::ServeQueues()
{
    // Sounds and folders are emptied before music, so one-off sounds already waiting aren't held
    // up by a music file's loading.
    for (CStdStr sPath; m_SoundQueue.read(&sPath, 1);)
        SOUNDMAN->PlayOneShot(sPath);
    for (CStdStr sDir; m_DirQueue.read(&sDir, 1);)
        PlayRandomFile(sDir);

    for (MusicRequest request; m_MusicQueue.read(&request, 1);)
    {
        // With A, B and C waiting, A and B only stop what is playing, and C alone is loaded.
        const bool bSuperseded = m_MusicQueue.GetReadable() > 0;
        if (bSuperseded || request.m_sFile.empty())
            StopMusic();
        else if (!IsPlaying(request.m_sFile))
            StartMusic(request);
    }
}

void MusicPlayer::PlayRandomFile(CStdStr sDir)
{
    if (!sDir.ends_with('/'))
        sDir += '/';
    std::vector<CStdStr> asPaths;
    for (const char* szPattern : {"*.mp3", "*.wav", "*.ogg"})
        ListDirectory(sDir + szPattern, asPaths, false, true);
    if (!asPaths.empty())
        SOUNDMAN->PlayOneShot(asPaths[m_Random.NextInt(static_cast<int>(asPaths.size()))]);
}

bool MusicPlayer::IsPlaying(const CStdStr& sFile) const
{
    const CoreMutexLock lock(m_Mutex);
    // Music that has ended doesn't count, so the same file can be started again. GetMusicPath
    // takes m_Mutex a second time here and relies on it admitting its owner.
    return m_Playing.m_Music && m_Playing.m_Music->IsPlaying() && sFile.EqualsNoCase(GetMusicPath());
}

void MusicPlayer::StopMusic()
{
    CoreMutexLock lock(m_Mutex);
    // Taken out under the lock but deleted after it, so the main thread needn't wait for the
    // deletion.
    std::unique_ptr<CoreSound> pOld = std::move(m_Playing.m_Music);
    lock.Unlock();
    Discard(std::move(pOld));
}

void MusicPlayer::StartMusic(MusicRequest request)
{
    auto pMusic = std::make_unique<CoreSound>();
    pMusic->Load(request.m_sFile, CoreSound::PRECACHE_NO);
    // ExtendLoopToWholeBeats and ChooseStartTime both read this timing, so it is found first.
    request.m_Timing = FindTiming(request);
    request.ExtendLoopToWholeBeats();

    CoreSoundParams params;
    params.m_fStartSecond = request.m_fStartSecond;
    params.m_fLengthSeconds = request.m_fLengthSeconds;
    params.m_fFadeSeconds = request.m_fFadeSeconds;
    // Chosen after the loading, so that the time which that took can't make the start late.
    params.m_StartTime = ChooseStartTime(request);
    if (request.m_bForceLoop)
        params.m_StopMode = STOPMODE_LOOP;
    pMusic->SetParams(params);
    pMusic->SetPositionSeconds(request.m_fStartSecond);
    pMusic->StartPlaying();

    CoreMutexLock lock(m_Mutex, "StartMusic", __LINE__);
    // Leaves the old sound in pMusic, to be discarded once the lock is released.
    std::swap(m_Playing.m_Music, pMusic);
    m_Playing.m_bHasTiming = request.m_Timing.has_value();
    // The old m_Timing stays in force for now. Music without a timing counts at the default tempo
    // from the beat's present fraction.
    m_Playing.m_NewTiming = request.m_Timing.value_or(MakeTimingFromBeat(m_Position.fBeat));
    lock.UnlockAndReport();
    Discard(std::move(pMusic));
}

CoreTimer MusicPlayer::ChooseStartTime(const MusicRequest& request) const
{
    // The soonest that the sound can be heard: a latency of 0.06 gives 0.1 seconds from the
    // remembered position.
    const float fDelay = SOUNDMAN->GetPlayLatency() + START_MARGIN_SECONDS;

    const CoreMutexLock lock(m_Mutex);
    const bool bHasBeatToFollow = m_Playing.m_bHasTiming || m_Position.bSongTimer;
    // Aligning takes a beat on both sides. Without one the zero timer is returned.
    if (!request.m_Timing || !request.m_bAlignBeat || !bHasBeatToFollow)
        return CoreZeroTimer;

    const float fNewBeat = request.m_Timing->GetBeatFromElapsedTime(request.m_fStartSecond);
    const float fSecond = FindSecondInStep(m_Playing.m_Timing, m_Position.fSeconds + fDelay, fNewBeat);
    // Turns a song second into clock time. If the remembered position is 10 and the second in step
    // is 10.25, the start is 0.25 seconds after m_Position.time.
    return m_Position.time.Plus(fSecond - m_Position.fSeconds);
}

void MusicPlayer::DriveSongPosition(float fDeltaTime, float fCompensation)
{
    const CoreMutexLock lock(m_Mutex, "GameSoundManager::Update", __LINE__);
    const bool bPlaying = m_Playing.m_Music && m_Playing.m_Music->IsPlaying();
    bool bApproximate = false;
    CoreTimer time;
    const float fSeconds = bPlaying ? m_Playing.m_Music->GetPositionSeconds(&bApproximate, &time) : 0;

    // In silence, or while a new sound's position is still approximate, the song runs on by the
    // frame's length in the old timing.
    if (!bPlaying || (m_Playing.m_NewTiming && bApproximate))
        return GAMESTATE->UpdateSongPosition(GAMESTATE->m_fMusicSeconds + fDeltaTime, m_Playing.m_Timing);

    // Emptying m_NewTiming makes this happen once for each start. That frame isn't checked for a
    // skip, since the position may well jump with the change of music.
    if (m_Playing.m_NewTiming)
        m_Playing.m_Timing = *std::exchange(m_Playing.m_NewTiming, std::nullopt);
    else if (PREFSMAN->m_bLogSkips)
        CheckForSkip(fSeconds, time);
    // The compensation goes into both the position and its time, so the two still belong together.
    GAMESTATE->UpdateSongPosition(fSeconds + fCompensation, m_Playing.m_Timing, time.Plus(fCompensation));
}

// Needs m_Mutex held and music present, and must run before UpdateSongPosition overwrites the
// previous values. At rate 1.5, 0.017 seconds should advance the music by 0.0255; an advance of
// 0.030 is off by 0.0045 and is logged.
void MusicPlayer::CheckForSkip(float fSeconds, const CoreTimer& time)
{
    const CStdStr sFile = GetMusicPath();
    const float fExpected = time.Minus(GAMESTATE->m_BeatUpdateTime) * m_Playing.m_Music->GetPlaybackRate();
    const float fGot = fSeconds - GAMESTATE->m_fMusicSeconds;

    // Going back is a loop, not a skip.
    if (sFile == m_sLastCheckedFile && fGot >= 0 && std::abs(fExpected - fGot) > SKIP_SECONDS)
        LOG->Trace("Song position skip in %s: expected %.3f, got %.3f (cur %f, prev %f) (%.3f difference)",
                   GetPathBaseName(sFile).c_str(), fExpected, fGot, fSeconds, GAMESTATE->m_fMusicSeconds,
                   fExpected - fGot);
    // After a change of file the first check only records the name, because the previous position
    // came from other music.
    m_sLastCheckedFile = sFile;
}

void MusicPlayer::RememberSongPosition(bool bSongTimer)
{
    const CoreMutexLock lock(m_Mutex);
    // Written under one lock, so the thread never pairs the seconds of one frame with the time of
    // another.
    m_Position = {bSongTimer, GAMESTATE->m_fMusicSeconds, GAMESTATE->m_fSongBeat, GAMESTATE->m_BeatUpdateTime};
}
