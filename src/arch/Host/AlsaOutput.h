#pragma once

#include "arch/Host/OutputClock.h"
#include "core/CoreThreads.h"

#include <span>
#include <vector>

struct _snd_pcm;

// One ALSA playback stream, 16-bit stereo, fed by its own thread through a short buffer.
//
// After an underrun it carries on where it left off. While the device is gone, as when a headset is unplugged,
// the stream runs on in silence by the wall clock and keeps trying to get it back, so that the game never hangs.
class AlsaOutput
{
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int CHANNELS = 2;

    // Fills a buffer with the stream's next frames.
    using Renderer = std::function<void(std::span<int16_t> samples)>;

    // An empty name is the default device. Throws CoreException with ALSA's reason.
    AlsaOutput(const CStdStr& sDevice, Renderer render);
    ~AlsaOutput();

    // How much of what was rendered has left the speakers.
    int64_t GetFramesHeard() const;

    const CStdStr& GetName() const { return m_sDevice; }

    // ALSA's own null device, which has no clock and no speakers.
    bool IsEmulated() const { return m_bEmulated; }

private:
    struct ClosePcm
    {
        void operator()(_snd_pcm* pPcm) const;
    };

    // These return ALSA's error code, or 0.
    int Open();
    int FeedDevice();
    int WritePeriod();
    int ReadClock();

    void RaiseLibraryThreads(const std::vector<pid_t>& viThreadsBefore);
    void Run();
    void Recover(int iError);
    void PlaySilentlyForAWhile();
    void RenderPeriod();

    const CStdStr m_sDevice;
    const Renderer m_Render;
    bool m_bEmulated = false;
    OutputClock m_Clock{SAMPLE_RATE};

    // The thread's own.
    std::unique_ptr<_snd_pcm, ClosePcm> m_pPcm;
    std::vector<int16_t> m_Period;
    int64_t m_iFramesRendered = 0;

    std::atomic<bool> m_bShutdown = false;
    CoreThread m_Thread;
};
