#pragma once

#include "display/CoreDisplay.h"
#include "display/CoreTexture.h"

#include <cstdint>
#include <functional>
#include <memory>

// A texture that shows the current picture of a movie. Each driver plays in its own way.
class MovieTexture : public CoreTexture
{
public:
    using CoreTexture::CoreTexture;
    ~MovieTexture() override;

    unsigned GetTexHandle() const override { return m_uTexHandle; }
    void Invalidate() override { m_uTexHandle = 0; }
    // After Invalidate, makes the renderer's texture again.
    void Reload() override = 0;
    void Play() override = 0;
    void Pause() override = 0;
    void SetPosition(float fSeconds) override = 0;
    void SetPlaybackRate(float fRate) override = 0;
    bool IsPlaying() const override = 0;
    bool IsAMovie() const override { return true; }
    virtual void SetLooping(bool /*bLoop*/) {}

    // Microseconds that never run backwards.
    using Clock = std::function<uint64_t()>;
    // Movies keep time by the monotonic clock. A clock handed in here decides instead how far each movie made after
    // it has played, so that a test can step it; an empty one gives the monotonic clock back. Main thread only.
    static void SetClock(Clock clock);

protected:
    // The clock that a movie made now plays by.
    static const Clock& GetClock();

    // The side of the transparent picture that stands in for a movie which can't be played.
    static constexpr int BLANK_SIDE = 64;

    // The longest side that the image may have. Larger pictures are scaled down to it.
    int GetMaxImageSide() const;
    // Sets the three sizes and the frame rectangles.
    void SetPictureSize(int iWidth, int iHeight);
    // The renderer's best format for "MovieColorDepth".
    static PixelFormat ChooseOpaqueFormat();
    // These make the texture, all zero, unless there is one.
    void CreateEmptyTexture(PixelFormat pixfmt);
    void CreateTransparentTexture();

    unsigned m_uTexHandle = 0;
};

// Opens the movie with the first of the "MovieDrivers" that can play it; throws CoreException if none can.
std::unique_ptr<MovieTexture> MakeMovieTexture(const CoreTextureID& ID);

// The four-character codes by which a movie's header names its codec. False, with both empty, if it can't be read.
bool GetMovieCodec(const CStdStr& sPath, CStdStr& sHandler, CStdStr& sType);
