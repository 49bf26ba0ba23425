#include "arch/Host/AlsaOutput.h"

#include "arch/Host/ThreadPriority.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/CoreTimer.h"
#include "core/StringUtil.h"

#include <algorithm>
#include <alsa/asoundlib.h>

namespace
{
constexpr int BUFFER_MICROSECONDS = 30'000;
constexpr int SERVER_BUFFER_MICROSECONDS = 60'000;
constexpr int PERIOD_FRAMES = 256;
constexpr int WAIT_MILLISECONDS = 100;

constexpr int SILENT_PAUSE_MICROSECONDS = 5'000;
constexpr int SILENT_BUFFER_FRAMES = 1024;
constexpr int REOPEN_MICROSECONDS = 1'000'000;

// A sound server's plugin hands each period to a thread of its own, which sends it to the server, whose threads pass
// it on to the sink: each a thread that another one wakes. With every core busy, a woken thread can wait several
// milliseconds for its core even in real time, so the periods need a longer buffer to get through all of them.
int ChooseBufferMicroseconds(snd_pcm_t* pPcm)
{
    return snd_pcm_type(pPcm) == SND_PCM_TYPE_IOPLUG ? SERVER_BUFFER_MICROSECONDS : BUFFER_MICROSECONDS;
}

// ALSA prints a page about every device that is missing; the reason goes to the log instead.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
} // namespace

void AlsaOutput::ClosePcm::operator()(snd_pcm_t* pPcm) const
{
    snd_pcm_close(pPcm);
}

AlsaOutput::AlsaOutput(const CStdStr& sDevice, Renderer render)
    : m_sDevice(sDevice.empty() ? CStdStr("default") : sDevice), m_Render(std::move(render)),
      m_Period(PERIOD_FRAMES * CHANNELS)
{
    snd_lib_error_set_handler(IgnoreAlsaMessage);
    if (const int iError = Open())
        CoreException::ThrowSilently("%s: %s", m_sDevice.c_str(), snd_strerror(iError));
    m_bEmulated = snd_pcm_type(m_pPcm.get()) == SND_PCM_TYPE_NULL;

    m_Thread.SetName("Sound device thread");
    m_Thread.Create([this] { Run(); });
}

AlsaOutput::~AlsaOutput()
{
    m_bShutdown = true;
    m_Thread.Wait();
}

int64_t AlsaOutput::GetFramesHeard() const
{
    return m_Clock.GetFramesHeard(GetMicrosecondsSinceStart());
}

int AlsaOutput::Open()
{
    const std::vector<pid_t> viThreadsBefore = ListThreads();
    snd_pcm_t* pPcm = nullptr;
    if (const int iError = snd_pcm_open(&pPcm, m_sDevice.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
        iError < 0)
        return iError;
    m_pPcm.reset(pPcm);
    RaiseLibraryThreads(viThreadsBefore);

    constexpr int ALLOW_RESAMPLING = 1;
    const int iError = snd_pcm_set_params(pPcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, CHANNELS,
                                          SAMPLE_RATE, ALLOW_RESAMPLING, ChooseBufferMicroseconds(pPcm));
    if (iError < 0)
        m_pPcm.reset();
    return std::min(iError, 0);
}

// A sound server's plugin may start a thread of its own that carries our periods to the server. Every period passes
// through it, so it must not wait behind other programs any more than ours.
void AlsaOutput::RaiseLibraryThreads(const std::vector<pid_t>& viThreadsBefore)
{
    for (const pid_t iThread : ListThreads())
    {
        if (std::ranges::find(viThreadsBefore, iThread) == viThreadsBefore.end())
            RaiseThreadPriority(ThreadRole::SOUND_DEVICE, iThread, FormatString("%s's own thread", m_sDevice.c_str()));
    }
}

void AlsaOutput::Run()
{
    RaiseThreadPriority(ThreadRole::SOUND_DEVICE);
    while (!m_bShutdown)
    {
        if (m_pPcm && !m_bEmulated)
        {
            if (const int iError = FeedDevice())
                Recover(iError);
            continue;
        }

        PlaySilentlyForAWhile();
        if (!m_pPcm && Open() == 0)
            LOG->Info("Sound device \"%s\" is back", m_sDevice.c_str());
    }
}

// Fills the device's buffer and waits until there is room again.
int AlsaOutput::FeedDevice()
{
    snd_pcm_t* pPcm = m_pPcm.get();
    snd_pcm_sframes_t iRoom = snd_pcm_avail(pPcm);
    if (iRoom < 0)
        return iRoom;
    for (; iRoom >= PERIOD_FRAMES; iRoom -= PERIOD_FRAMES)
    {
        if (const int iError = WritePeriod())
            return iError;
    }

    // Our periods need not add up to the amount at which the device would start by itself.
    if (snd_pcm_state(pPcm) == SND_PCM_STATE_PREPARED)
    {
        if (const int iError = snd_pcm_start(pPcm); iError < 0)
            return iError;
    }
    if (const int iError = ReadClock())
        return iError;
    const int iReady = snd_pcm_wait(pPcm, WAIT_MILLISECONDS);
    if (iReady < 0)
        return iReady;

    // A device whose own periods are shorter than ours says it is ready before one of ours fits. Waiting for the
    // frames still missing keeps the thread from spinning in real time.
    if (const snd_pcm_sframes_t iNowRoom = snd_pcm_avail(pPcm);
        iReady == 1 && iNowRoom >= 0 && iNowRoom < PERIOD_FRAMES)
        SleepMicroseconds((PERIOD_FRAMES - iNowRoom) * 1'000'000LL / SAMPLE_RATE);
    return 0;
}

void AlsaOutput::RenderPeriod()
{
    m_Render(m_Period);
    m_iFramesRendered += PERIOD_FRAMES;
}

// Frames that the device refuses are skipped, and the clock skips with them.
int AlsaOutput::WritePeriod()
{
    RenderPeriod();
    const snd_pcm_sframes_t iResult = snd_pcm_writei(m_pPcm.get(), m_Period.data(), PERIOD_FRAMES);
    return iResult < 0 && iResult != -EAGAIN ? iResult : 0;
}

int AlsaOutput::ReadClock()
{
    snd_pcm_sframes_t iDelay = 0;
    if (const int iError = snd_pcm_delay(m_pPcm.get(), &iDelay); iError < 0)
        return iError;
    m_Clock.AddReading(GetMicrosecondsSinceStart(), m_iFramesRendered, iDelay);
    return 0;
}

void AlsaOutput::Recover(int iError)
{
    m_Clock.Restart();
    if ((iError == -EPIPE || iError == -ESTRPIPE || iError == -EINTR) && snd_pcm_prepare(m_pPcm.get()) == 0)
        return LOG->Trace("Sound device underrun");

    LOG->Warn("Lost the sound device \"%s\": %s", m_sDevice.c_str(), snd_strerror(iError));
    m_pPcm.reset();
}

void AlsaOutput::PlaySilentlyForAWhile()
{
    const int64_t iStartTime = GetMicrosecondsSinceStart();
    const int64_t iStartFrame = GetFramesHeard();
    for (int64_t iNow = iStartTime; !m_bShutdown && iNow < iStartTime + REOPEN_MICROSECONDS;
         iNow = GetMicrosecondsSinceStart())
    {
        const int64_t iHeard = iStartFrame + (iNow - iStartTime) * SAMPLE_RATE / 1'000'000;
        while (m_iFramesRendered < iHeard + SILENT_BUFFER_FRAMES)
            RenderPeriod();
        m_Clock.AddReading(iNow, m_iFramesRendered, m_iFramesRendered - iHeard);
        SleepMicroseconds(SILENT_PAUSE_MICROSECONDS);
    }
    m_Clock.Restart();
}
