#pragma once

#include "arch/MovieTexture/MovieTexture.h"

// The driver of last resort: it opens nothing and shows a transparent picture.
class MovieTexture_Null : public MovieTexture
{
public:
    explicit MovieTexture_Null(const CoreTextureID& ID);

    void Reload() override { CreateTransparentTexture(); }

    void Play() override { m_bPlaying = true; }
    void Pause() override { m_bPlaying = false; }
    void SetPosition(float) override {}
    void SetPlaybackRate(float) override {}
    bool IsPlaying() const override { return m_bPlaying; }

private:
    bool m_bPlaying = false;
};
