#pragma once

#include "arch/MovieTexture/MovieTexture.h"

// The driver of last resort: it opens nothing and shows a transparent picture.
class MovieTexture_Null : public MovieTexture
{
public:
    explicit MovieTexture_Null(const CoreTextureID& ID);
    ~MovieTexture_Null() override;

    void Reload() override;
    void Invalidate() override { m_uTexHandle = 0; }
    unsigned GetTexHandle() const override { return m_uTexHandle; }

    void Play() override { m_bPlaying = true; }
    void Pause() override { m_bPlaying = false; }
    void SetPosition(float) override {}
    void SetPlaybackRate(float) override {}
    bool IsPlaying() const override { return m_bPlaying; }

private:
    void CreateTexture();

    unsigned m_uTexHandle = 0;
    bool m_bPlaying = false;
};
