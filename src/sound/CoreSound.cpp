/*
 * Loads, plays and locates a sound. Load builds a chain of readers, FillPCM hands decoded samples
 * to the driver, and GetPositionSeconds turns the driver's clock back into a place in the sound.
 * Play and Stop work on copies through SOUNDMAN, while StartPlaying and StopPlaying act on the
 * object itself. FillPCM commits the source position of each piece it delivers, and
 * AddPositionRecord fills the map that position queries search. Where locks nest, SOUNDMAN's
 * m_DeletionMutex comes first, then m_Mutex, m_DecodeMutex and m_SettingsMutex.
 */
#include "sound/CoreSound.h"

#include "arch/PlatformHooks.h"
#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/PathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "sound/CoreSoundManager.h"
#include "sound/CoreSoundReader_FileReader.h"
#include "sound/CoreSoundReader_Preload.h"
#include "sound/CoreSoundReader_Resample.h"
#include "sound/CoreSoundReader_Silent.h"
#include "sound/OnceASecond.h"
#include "sound/SoundEffects.h"
#include "sound/SoundFormat.h"

#include <algorithm>
#include <cmath>

namespace
{
// Decoding goes in small blocks, so that a driver's pull is short.
constexpr int BLOCK_FRAMES = 256;
constexpr int BLOCK_SAMPLES = BLOCK_FRAMES * SOUND_CHANNELS;
// Sizes the input array on the stack in FillBuf, which asserts that no speed change asks for more.
constexpr int MAX_SPEED_UP = 10;

// Times come from song files and may be anything; this leaves room to play on from the result.
int ToFrames(double fFrames)
{
    constexpr double LIMIT = INT32_MAX / 2;
    // NaN needs its own test, since clamp would pass it through and converting it to int is
    // undefined.
    return std::isnan(fFrames) ? 0 : static_cast<int>(std::clamp(fFrames, -LIMIT, LIMIT));
}

std::unique_ptr<CoreSoundReader> OpenOrSilence(const CStdStr& sPath)
{
    CStdStr sError;
    if (auto pReader = CoreSoundReader_FileReader::OpenFile(sPath, sError))
        return pReader;
    LOG->Warn("CoreSound::Load: error opening sound \"%s\": %s", sPath.c_str(), sError.c_str());
    // Silence stands in for a file that won't open, so Load still leaves a reader behind and the
    // assertions on Sample hold.
    return std::make_unique<CoreSoundReader_Silent>();
}

std::unique_ptr<CoreSoundReader> Resample(std::unique_ptr<CoreSoundReader> pSource, int iRate)
{
    if (pSource->GetSampleRate() == iRate)
        return pSource;
    auto pResampler = CoreSoundReader_Resample::Create(PREFSMAN->m_iSoundResampleQuality);
    pResampler->Open(std::move(pSource));
    pResampler->SetSampleRate(iRate);
    return pResampler;
}

std::unique_ptr<CoreSoundReader> PreloadIfShort(std::unique_ptr<CoreSoundReader> pSource)
{
    auto pPreload = std::make_unique<CoreSoundReader_Preload>();
    if (pPreload->Open(pSource))
        return pPreload;
    // The failed attempt may have read part of the source, which is still ours, so it goes back to
    // the start.
    pSource->SetPosition_Fast(0);
    return pSource;
}
} // namespace

CoreSound::CoreSound() : m_DataBuffer(BLOCK_SAMPLES)
{
    ASSERT(SOUNDMAN);
    m_iSoundID = SOUNDMAN->GetUniqueID();
    SOUNDMAN->AddToRegistry(this);
}

// Runs the default constructor first, so the copy has its own ID and its own place in the
// registry.
CoreSound::CoreSound(const CoreSound& from) : CoreSound()
{
    CopyFrom(from);
}

CoreSound& CoreSound::operator=(const CoreSound& from)
{
    if (this != &from)
    {
        // Unload would discard the reader about to be copied if both were the same object, hence
        // the test above.
        Unload();
        CopyFrom(from);
    }
    return *this;
}

CoreSound::~CoreSound()
{
    // A manager that has gone has stopped every sound.
    if (!SOUNDMAN)
        return;

    // Only an original takes its copies down with it; a copy that dies leaves the others playing.
    if (original == this)
        SOUNDMAN->StopPlayingAllCopiesOfSound(*this);
    Unload();
    SOUNDMAN->RemoveFromRegistry(this);
}

void CoreSound::CopyFrom(const CoreSound& from)
{
    std::unique_ptr<CoreSoundReader> pReader;
    int iDecodeFrame = 0;
    {
        // Held only while the reader is copied. This sound's own locks are taken later, so two
        // sounds that copy each other cannot wait for one another.
        const std::lock_guard lock(from.m_DecodeMutex);
        if (from.Sample)
            pReader = from.Sample->Copy();
        iDecodeFrame = from.m_iDecodeFrame;
    }

    // A copy of a copy refers to the first sound, not to the one in between.
    original = from.original.load();
    SetParams(from.GetParams());
    SetReader(std::move(pReader), from.GetLoadedFilePath());
    // This and the decode frame are set after SetReader, which resets both to 0.
    m_iStoppedFrame = from.m_iStoppedFrame.load();

    const std::lock_guard lock(m_DecodeMutex);
    m_iDecodeFrame = iDecodeFrame;
    // The source may have decoded ahead: with 256 frames read and 100 played, its reader stands at
    // 256 but m_iDecodeFrame is 100. The buffered rest is not copied, so the next Seek must move
    // the reader even when the frame looks right.
    m_bNeedsSeek = true;
}

void CoreSound::SetReader(std::unique_ptr<CoreSoundReader> pReader, const CStdStr& sPath)
{
    const CoreMutexLock positionLock(m_Mutex);
    // The path changes under both locks, so holding either one is enough to read it:
    // GetLoadedFilePath has the settings lock, the decoding methods the other.
    const std::scoped_lock lock(m_DecodeMutex, m_SettingsMutex);
    if (pReader)
        m_iSampleRate = pReader->GetSampleRate();
    Sample = std::move(pReader);
    m_sFilePath = sPath;
    m_DataBuffer.Clear();
    m_iStoppedFrame = m_iDecodeFrame = 0;
    m_bNeedsSeek = false;
}

bool CoreSound::Load(const CStdStr& sPath, int iPrecache)
{
    LOG->Trace("CoreSound::LoadSound( '%s' )", sPath.c_str());
    // A copy that already has a file may not be loaded with another.
    ASSERT(original == this || m_sFilePath == "");
    Unload();

    std::unique_ptr<CoreSoundReader> pReader = OpenOrSilence(sPath);
    const int iDriverRate = SOUNDMAN->GetDriverSampleRate(pReader->GetSampleRate());
    // Resampling comes before preloading, so that preloaded data is already at the driver's rate.
    pReader = Resample(std::move(pReader), iDriverRate);
    if (iPrecache == PRECACHE_YES)
        pReader = PreloadIfShort(std::move(pReader));

    SetReader(std::move(pReader), sPath);
    m_Mutex.SetName(FormatString("CoreSound (%s)", GetPathBaseName(sPath).c_str()));
    return true;
}

void CoreSound::Unload()
{
    // Playback must end before the reader is destroyed, because the driver pulls from it.
    StopPlaying();
    SetReader(nullptr, "");
}

bool CoreSound::IsLoaded() const
{
    const std::lock_guard lock(m_DecodeMutex);
    return Sample != nullptr;
}

void CoreSound::SetParams(const CoreSoundParams& params)
{
    const std::lock_guard lock(m_SettingsMutex);
    m_Params = params;
}

CoreSoundParams CoreSound::GetParams() const
{
    const std::lock_guard lock(m_SettingsMutex);
    return m_Params;
}

CStdStr CoreSound::GetLoadedFilePath() const
{
    const std::lock_guard lock(m_SettingsMutex);
    return m_sFilePath;
}

float CoreSound::GetVolume() const
{
    if (SOUNDMAN->IsMuted())
        return 0;
    const float fVolume = GetParams().m_fVolume;
    // A sound at MIX_VOLUME keeps the volume noted by StartPlaying, even if the mix volume changes
    // while it plays.
    return fVolume == CoreSoundParams::MIX_VOLUME ? m_fMixVolumeAtStart.load() : fVolume;
}

bool CoreSound::IsStreamingFromDisk() const
{
    const std::lock_guard lock(m_DecodeMutex);
    ASSERT(Sample);
    return Sample->IsStreamingFromDisk();
}

CStdStr CoreSound::GetError() const
{
    const std::lock_guard lock(m_DecodeMutex);
    return m_sErrorText;
}

float CoreSound::GetLengthSeconds()
{
    const std::lock_guard lock(m_DecodeMutex);
    ASSERT(Sample);
    const int iLength = Sample->GetLength();
    if (iLength >= 0)
        return iLength / 1000.0f;
    LOG->Warn("GetLengthSeconds failed on %s: %s", m_sFilePath.c_str(), Sample->GetError().c_str());
    return -1;
}

void CoreSound::Play(const CoreSoundParams* pParams)
{
    ASSERT(Sample);
    SOUNDMAN->PlayCopyOfSound(*this, pParams);
}

void CoreSound::Stop()
{
    SOUNDMAN->StopPlayingAllCopiesOfSound(*this);
}

void CoreSound::StartPlaying()
{
    const CoreMutexLock transitionLock(SOUNDMAN->m_DeletionMutex);
    ASSERT_M(!m_bPlaying, "Assertion '!playing' failed");

    if (const CoreTimer start = GetStartTime(); !start.IsZero() && start.SecondsSince() > 0)
        LOG->Trace("Sound \"%s\" has a start time %f seconds in the past", GetLoadedFilePath().c_str(),
                   start.SecondsSince());

    m_fMixVolumeAtStart = SOUNDMAN->GetMixVolume();
    m_iStartThreadID = CoreThread::GetCurrentThreadID();
    // Set before StartMixing, since the driver may ask for data at once and FillPCM asserts this
    // flag.
    m_bPlaying = true;
    SOUNDMAN->StartMixing(this);
    SOUNDMAN->AddPlayingSound(this);
}

void CoreSound::StopPlaying()
{
    const CoreMutexLock transitionLock(SOUNDMAN->m_DeletionMutex);
    if (!m_bPlaying)
        return;
    SOUNDMAN->RemovePlayingSound(this);

    // Held throughout, so that nobody asks the driver about a sound that it has let go of.
    const CoreMutexLock lock(m_Mutex);
    // Read while the driver still mixes the sound; after StopMixing it could no longer be asked.
    const int64_t iFrame = GetPositionSecondsInternal(nullptr);
    SOUNDMAN->StopMixing(this);
    m_iStoppedFrame = iFrame;
    MarkStopped();
    // Positions are committed under this ID, so a new one keeps those of the finished playing
    // apart from the next.
    m_iSoundID = SOUNDMAN->GetUniqueID();
}

void CoreSound::SoundIsFinishedPlaying()
{
    if (!m_bPlaying)
        return;
    SOUNDMAN->RemovePlayingSound(this);

    const CoreMutexLock lock(m_Mutex);
    // Must precede MarkStopped, which clears the map that this lookup needs.
    m_iStoppedFrame = GetPositionSecondsInternal(nullptr);
    MarkStopped();
}

// The next playing may be on a driver clock that starts again from 0.
void CoreSound::MarkStopped()
{
    m_bPlaying = false;
    m_iStartThreadID = INVALID_THREAD_ID;
    m_iLatestDriverFrame = 0;
    m_PositionMap.Clear();
}

void CoreSound::AddPositionRecord(int64_t iDriverFrame, int iSourceFrame, int iFrames)
{
    const CoreMutexLock lock(m_Mutex);
    // A record that arrives after the stop would otherwise end up in the map of the next playing.
    if (m_bPlaying)
        m_PositionMap.Insert(iDriverFrame, iSourceFrame, iFrames);
}

float CoreSound::GetPositionSeconds(bool* pbApproximate, CoreTimer* pTimestamp) const
{
    // The main thread may have stalled since the frame's Update, and the driver has mixed on meanwhile.
    if (m_bPlaying)
        SOUNDMAN->CatchUp();
    const CoreMutexLock lock(m_Mutex);
    const bool bBoost = pTimestamp && HOOKS;
    if (bBoost)
        HOOKS->BoostPriority();
    // Gives the caller a time even when no driver reading follows, as with a stopped sound;
    // ReadDriverFrame replaces it with a closer one.
    if (pTimestamp)
        pTimestamp->SetNow();
    const int64_t iFrames = GetPositionSecondsInternal(pbApproximate, pTimestamp);
    if (bBoost)
        HOOKS->UnBoostPriority();

    const int iRate = m_iSampleRate;
    // Frames count output after the speed change, so the playback rate leads back to the sound's
    // own time: 88200 frames at 44100 Hz and rate 1.5 are 3 seconds.
    return iRate > 0 ? static_cast<float>(static_cast<double>(iFrames) / iRate * GetPlaybackRate()) : 0;
}

// A boost needs rights that most users lack, so a reading that was interrupted is taken again.
int64_t CoreSound::ReadDriverFrame(CoreTimer* pTimestamp) const
{
    constexpr int MAX_READINGS = 3;
    constexpr float MAX_SECONDS_PER_READING = 0.0002f;

    for (int iReading = 1;; ++iReading)
    {
        const CoreTimer before;
        const int64_t iFrame = SOUNDMAN->GetPosition(this);
        if (!pTimestamp)
            return iFrame;
        *pTimestamp = before;
        // The time is taken just before the reading, so a slow call would make the pair disagree.
        // Anything over 0.2 ms is tried again, and the third reading is accepted as it is.
        if (iReading == MAX_READINGS || before.SecondsSince() <= MAX_SECONDS_PER_READING)
            return iFrame;
    }
}

// In frames, counted after the speed change.
int64_t CoreSound::GetPositionSecondsInternal(bool* pbApproximate, CoreTimer* pTimestamp) const
{
    if (pbApproximate)
        *pbApproximate = m_bPlaying && m_PositionMap.IsEmpty();
    if (!m_bPlaying)
        return m_iStoppedFrame;
    // Until the first record arrives, the answer is the frame that the last Seek or stop left,
    // marked as approximate.
    if (m_PositionMap.IsEmpty())
    {
        LOG->Trace("no data yet; %i", m_iStoppedFrame.load());
        return m_iStoppedFrame;
    }

    static OnceASecond s_Report;
    const int64_t iDriverFrame = ReadDriverFrame(pTimestamp);
    if (iDriverFrame < m_iLatestDriverFrame && s_Report.IsDue())
        LOG->Trace("Sound %s: driver returned a lesser position (%i < %i)", GetLoadedFilePath().c_str(),
                   static_cast<int>(iDriverFrame), static_cast<int>(m_iLatestDriverFrame));

    // Keeps the position from running backwards within one playing: after 5000, a reading of 4990
    // still counts as 5000.
    m_iLatestDriverFrame = std::max(iDriverFrame, m_iLatestDriverFrame);
    return m_PositionMap.Search(m_iLatestDriverFrame, pbApproximate);
}

bool CoreSound::SetPositionSeconds(float fSeconds)
{
    return SetPositionFrames(ToFrames(m_iSampleRate * fSeconds));
}

bool CoreSound::SetPositionFrames(int iFrames)
{
    const std::lock_guard lock(m_DecodeMutex);
    return Seek(iFrames, GetParams());
}

// Takes frames of the sound before the speed change and keeps m_iDecodeFrame in frames after it.
// With 3 input samples for 2 output samples, frame 44100 becomes 29400. The caller must hold
// m_DecodeMutex.
bool CoreSound::Seek(int iFrames, const CoreSoundParams& params)
{
    ASSERT(Sample);
    const int iDecodeFrame =
        ToFrames(static_cast<double>(iFrames) * params.m_iSpeedOutputSamples / params.m_iSpeedInputSamples);
    m_iStoppedFrame = iDecodeFrame;
    // Already there, so the decoded data in the buffer stays usable.
    if (iDecodeFrame == m_iDecodeFrame && !m_bNeedsSeek)
        return true;

    m_iDecodeFrame = iDecodeFrame;
    m_bNeedsSeek = false;
    m_DataBuffer.Clear();

    // A negative position puts the reader at 0, and GetData supplies the silence before it. The
    // product needs 64 bits: 3,000,000 frames times 1000 overflows an int.
    const int iMilliseconds = std::clamp<int64_t>(int64_t{iFrames} * 1000 / m_iSampleRate, 0, INT32_MAX);
    const int iResult =
        params.m_bAccurateSync ? Sample->SetPosition_Accurate(iMilliseconds) : Sample->SetPosition_Fast(iMilliseconds);
    if (iResult < 0)
    {
        Fail(Sample->GetError());
        return false;
    }
    // A result of 0 means the end was passed, unless 0 was the place asked for.
    if (iResult == 0 && iMilliseconds != 0)
    {
        LOG->Warn("SetPositionFrames: %i ms is beyond EOF in %s", iMilliseconds, m_sFilePath.c_str());
        return false;
    }
    return true;
}

// A sound that plays on after its end would meet the same failure in every block.
void CoreSound::Fail(const CStdStr& sReason)
{
    if (sReason != m_sErrorText)
        LOG->Warn("Decoding %s failed: %s", m_sFilePath.c_str(), sReason.c_str());
    m_sErrorText = sReason;
}

int CoreSound::FillPCM(char* pBuffer, int iBytes, int64_t iDriverFrame)
{
    ASSERT_M(m_bPlaying, "Assertion 'playing' failed");
    auto* pSamples = reinterpret_cast<int16_t*>(pBuffer);
    const int iFrames = iBytes / BYTES_PER_FRAME;

    int iFilled = 0;
    int iSourceFrame = 0;
    int iGot = 0;
    // One call may return less than asked, as the buffer holds a single block. From an empty
    // buffer at normal speed, 600 frames at driver frame 1000 arrive as 256, 256 and 88, committed
    // at 1000, 1256 and 1512. A short total tells the driver that the sound has ended.
    while (iFilled < iFrames &&
           GetDataToPlay(pSamples + iFilled * SOUND_CHANNELS, iFrames - iFilled, iSourceFrame, iGot))
    {
        SOUNDMAN->CommitPlayingPosition(m_iSoundID, iDriverFrame + iFilled, iSourceFrame, iGot);
        iFilled += iGot;
    }
    return iFilled * BYTES_PER_FRAME;
}

bool CoreSound::GetDataToPlay(int16_t* pBuffer, int iFrames, int& iSourceFrame, int& iFramesGot)
{
    ASSERT_M(m_bPlaying, FormatString("%p", static_cast<void*>(this)));
    const std::lock_guard lock(m_DecodeMutex);
    const CoreSoundParams params = GetParams();

    iFramesGot = Decode(pBuffer, iFrames, params);
    if (iFramesGot == 0)
        iFramesGot = DecodeAfterEnd(pBuffer, iFrames, params);
    // Read after DecodeAfterEnd, because a loop moves the frame back to its start, and before the
    // advance below.
    iSourceFrame = m_iDecodeFrame;
    if (iFramesGot == 0)
        return false;

    const std::span samples(pBuffer, iFramesGot * SOUND_CHANNELS);
    // A fade counts back from the end, so it needs a set length. Starting at second 10 with a
    // length of 20, a piece at second 28 has 2 seconds left.
    if (params.m_fFadeSeconds != 0 && params.m_fLengthSeconds != CoreSoundParams::TO_THE_END)
    {
        const double fRate = m_iSampleRate;
        const double fSecondsLeft = params.m_fStartSecond + params.m_fLengthSeconds - m_iDecodeFrame / fRate;
        ApplyFade(samples, fSecondsLeft, fSecondsLeft - iFramesGot / fRate);
    }
    ApplyBalance(samples, params.m_fBalance);

    // A loop starts again long before this, so only half a day of silence after the end gets here.
    m_iDecodeFrame = std::min<int64_t>(int64_t{m_iDecodeFrame} + iFramesGot, INT32_MAX - BLOCK_FRAMES);
    return true;
}

int CoreSound::Decode(int16_t* pBuffer, int iFrames, const CoreSoundParams& params)
{
    // Refilling only an empty buffer guarantees room for the whole block; a write that did not fit
    // would be refused entirely.
    if (m_DataBuffer.GetReadable() == 0)
        FillBuf(params);
    return GetData(pBuffer, iFrames, params);
}

int CoreSound::DecodeAfterEnd(int16_t* pBuffer, int iFrames, const CoreSoundParams& params)
{
    switch (GetStopMode(params))
    {
    case STOPMODE_LOOP:
    {
        // Decodes just once after the jump, so a start point without data ends the sound instead
        // of looping forever.
        Seek(ToFrames(m_iSampleRate * params.m_fStartSecond), params);
        const int iGot = Decode(pBuffer, iFrames, params);
        if (iGot == 0)
            LOG->Warn("Can't loop data in %s; no data available at start point %f", m_sFilePath.c_str(),
                      params.m_fStartSecond);
        return iGot;
    }
    // This silence has no end of its own; the sound plays on until it is stopped.
    case STOPMODE_CONTINUE: std::fill_n(pBuffer, iFrames * SOUND_CHANNELS, 0); return iFrames;
    default: return 0;
    }
}

StopMode CoreSound::GetStopMode(const CoreSoundParams& params) const
{
    if (params.m_StopMode != STOPMODE_AUTO)
        return params.m_StopMode;
    // The whole path is searched, so a folder name containing "loop" counts too.
    return m_sFilePath.Find("loop") >= 0 ? STOPMODE_LOOP : STOPMODE_STOP;
}

void CoreSound::FillBuf(const CoreSoundParams& params)
{
    ASSERT(Sample);
    const int iInput = params.m_iSpeedInputSamples;
    const int iOutput = params.m_iSpeedOutputSamples;

    // Whole blocks of the speed change, as many as fill the data buffer.
    const int iWanted = BLOCK_FRAMES / iOutput * iInput;
    // At 3 input for 2 output samples this is 256 / 2 * 3 = 384 frames, which shrink to 256. An
    // output step above 256 would give 0, and a speed-up beyond ten times would overrun the input
    // array.
    ASSERT(iWanted > 0 && iWanted <= BLOCK_FRAMES * MAX_SPEED_UP);

    int16_t input[BLOCK_SAMPLES * MAX_SPEED_UP];
    const std::span decoded(input, ReadStereo(input, iWanted) * SOUND_CHANNELS);
    if (iInput == iOutput)
    {
        m_DataBuffer.write(decoded.data(), decoded.size());
        return;
    }

    int16_t output[BLOCK_SAMPLES];
    m_DataBuffer.write(output, ChangeSpeed(decoded, output, iInput, iOutput));
}

// A failure counts as the end of the data; on a driver's thread nobody could catch it.
int CoreSound::ReadStereo(int16_t* pBuffer, int iFrames)
{
    const int iFrameBytes = Sample->GetNumChannels() * BYTES_PER_SAMPLE;
    int iBytes = 0;
    try
    {
        iBytes = Sample->Read(reinterpret_cast<char*>(pBuffer), iFrames * iFrameBytes);
    }
    catch (const CoreException& e)
    {
        Fail(e.what());
    }
    if (iBytes < 0)
    {
        Fail(Sample->GetError());
        return 0;
    }

    // Widening happens in place. The buffer has room because it is sized for stereo: 256 mono
    // frames fill 512 bytes and grow to 1024.
    if (Sample->GetNumChannels() == 1)
        WidenMonoToStereo(pBuffer, iBytes / iFrameBytes);
    return iBytes / iFrameBytes;
}

int CoreSound::GetData(int16_t* pBuffer, int iFrames, const CoreSoundParams& params)
{
    if (params.m_fLengthSeconds != CoreSoundParams::TO_THE_END)
    {
        const int64_t iEnd = ToFrames(m_iSampleRate * (params.m_fStartSecond + params.m_fLengthSeconds));
        // Past the set end this gives 0 frames, which sends GetDataToPlay on to the stop mode.
        iFrames = std::clamp<int64_t>(iEnd - m_iDecodeFrame, 0, iFrames);
    }

    if (m_iDecodeFrame < 0)
    {
        // Stops the silence exactly at frame 0: at -100, a request for 256 frames gets 100 silent
        // ones. Data already in the buffer waits for the next call.
        iFrames = std::min(iFrames, -m_iDecodeFrame);
        std::fill_n(pBuffer, iFrames * SOUND_CHANNELS, 0);
        return iFrames;
    }

    iFrames = std::min<int>(iFrames, m_DataBuffer.GetReadable() / SOUND_CHANNELS);
    m_DataBuffer.read(pBuffer, iFrames * SOUND_CHANNELS);
    return iFrames;
}
