#pragma once

#include "arch/MovieTexture/MovieTexture.h"
#include "core/CoreThreads.h"

#include <atomic>
#include <functional>

class MovieDecoder;
struct CoreSurface;

// Plays a movie by a clock of its own, decoding one picture ahead: on a thread, or in Update if "ThreadedMovieDecode"
// is off. The first picture is on the texture, and the movie is playing, when the constructor returns.
class MovieTexture_FFMpeg : public MovieTexture
{
public:
    // Throws CoreException if the file has no picture to show.
    explicit MovieTexture_FFMpeg(const CoreTextureID& ID);
    ~MovieTexture_FFMpeg() override;

    void Update(float fDeltaTime) override;
    void Reload() override { CreateTexture(); }

    void Play() override;
    void Pause() override;
    // Only 0 is supported.
    void SetPosition(float fSeconds) override;
    void SetPlaybackRate(float fRate) override;
    bool IsPlaying() const override { return m_State == DECODER_PLAYING; }
    void SetLooping(bool bLoop) override { m_bLoop = bLoop; }

private:
    enum DecoderState
    {
        DECODER_QUIT,
        DECODER_PAUSED,
        DECODER_PLAYING
    };

    // The decoding side takes a picture as far as FRAME_READY, and the main thread back to FRAME_EMPTY.
    enum FrameState
    {
        FRAME_EMPTY,
        FRAME_DECODED, // waits for its time
        FRAME_READY    // in the surface; waits to be uploaded
    };

    void OpenCodec();
    void DecodeFirstFrame();
    void CreateFrameSurface();
    void CreateTexture();
    void UpdateFrame();

    void StartThread();
    void StopThread();
    void DecoderThread();

    // The movie clock counts what has passed on m_Clock at the rate, and in the state, in force meanwhile. So a
    // control reads it before it changes them, however late the decoding side looks at the clock.
    void ChangeClock(const std::function<void()>& Change);
    void UpdateTimer(); // with m_ClockMutex held

    // The decoding side.
    bool Advance();
    bool DecodeFrame();
    enum RewindCause
    {
        AT_THE_END,
        ASKED
    };
    void Rewind(RewindCause cause);
    float CheckFrameTime();
    void ConvertFrame();
    void RequireFrameState(FrameState state) const;

    std::unique_ptr<MovieDecoder> m_pDecoder;
    const Clock m_Clock = GetClock();
    CoreMutex m_ClockMutex{"MovieClock"}; // guards the three that follow
    uint64_t m_iClockRead = 0;            // microseconds
    float m_fClock = 0;                   // seconds of the movie
    float m_fRewindFrom = 0;              // the movie clock when a rewind was asked for
    bool m_bFrameSkipMode = false;
    bool m_bDroppedLast = false; // the picture before was skipped; the decoding side's own

    std::atomic<DecoderState> m_State = DECODER_QUIT;
    std::atomic<FrameState> m_FrameState = FRAME_EMPTY;
    std::atomic<float> m_fRate = 1;
    std::atomic<bool> m_bLoop = true;
    std::atomic<bool> m_bWantRewind = false;

    // The size of the texture. The mutex lets a lost texture be made again from it at any moment.
    std::unique_ptr<CoreSurface> m_pSurface;
    CoreMutex m_SurfaceMutex{"MovieSurface"};
    PixelFormat m_TextureFormat = NUM_PIX_FORMATS;

    const bool m_bThreaded;
    CoreSemaphore m_BufferFinished{"BufferFinished"};
    CoreThread m_DecoderThread;
};
