#pragma once

#include "core/CoreThreads.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class MovieDecoder;
struct CoreSurface;

// A movie file connected through its decoder to a renderer, to which a streaming thread hands each picture when it is
// due. The controls never wait for that thread, except for Stop. Results are 0 or a negated errno.
class MovieGraph
{
public:
    class Renderer
    {
    public:
        virtual ~Renderer() = default;
        virtual CStdStr GetName() const = 0;
        // Told once, while connecting.
        virtual void SetVideoSize(int iWidth, int iHeight) = 0;
        // On the streaming thread. The picture has 24 bits, bottom row first, and is good until this returns.
        virtual void RenderSample(const CoreSurface& sample) = 0;
    };

    struct Codec
    {
        uint32_t iFourCC;
        bool bCanDecode;
        CStdStr sName;
        CStdStr sDescription;
    };

    // The video codecs that an AVI file can name.
    static std::vector<Codec> GetCodecs();

    // The movie keeps time by the clock, in microseconds that never run backwards.
    explicit MovieGraph(std::function<uint64_t()> clock);
    ~MovieGraph();

    int AddSource(const CStdStr& sPath);
    // Fails unless a picture can be decoded. Pictures with a side above the limit are scaled down to it.
    int Connect(Renderer& renderer, int iMaxSide);
    // From the source to the renderer.
    std::vector<CStdStr> GetFilterNames() const { return m_asFilterNames; }

    // For a connected graph. The first picture is delivered even while paused, at the start and after a rewind. Each
    // takes effect by the clock at the call, however late the streaming thread comes round to it.
    void Run() { SetState(RUNNING); }
    void Pause() { SetState(PAUSED); }
    void Stop();
    void Rewind();
    // Fails unless the rate is above 0.
    int SetRate(float fRate);
    // Delivers the latest picture again.
    void Repaint();

    // True, once, after the last picture has had its time.
    bool TakeCompleteEvent();

private:
    enum State
    {
        STOPPED,
        PAUSED,
        RUNNING
    };
    using Lock = std::unique_lock<std::mutex>;

    void SetState(State state);
    void UpdatePosition();

    // The streaming thread.
    void Stream();
    void Restart(Lock& lock);
    void PresentWhenDue(Lock& lock);
    void Present(); // the decoder's current picture
    void DecodeNextPicture();

    const std::function<uint64_t()> m_Clock;
    CStdStr m_sPath;
    std::vector<CStdStr> m_asFilterNames;
    Renderer* m_pRenderer = nullptr;
    CoreThread m_Thread;

    // The streaming thread's own, once it runs.
    std::unique_ptr<MovieDecoder> m_pDecoder;
    std::unique_ptr<CoreSurface> m_pSample;
    bool m_bHasPicture = false;
    float m_fDueTime = 0; // of that picture, or else of the end
    bool m_bAtStart = true;
    bool m_bAtEnd = false;
    bool m_bDroppedLast = false;

    std::mutex m_Mutex; // guards all that follows
    std::condition_variable m_Changed;
    State m_State = STOPPED;
    float m_fRate = 1;
    double m_fPosition = 0;    // seconds of the movie, as of the clock reading
    uint64_t m_iClockRead = 0; // microseconds
    bool m_bRewind = false;
    bool m_bRepaint = false;
    bool m_bComplete = false;
};
