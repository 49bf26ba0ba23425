#pragma once

#include "core/Rect.h"
#include "display/CoreTextureID.h"

#include <vector>

// An image that lives in the renderer, shared and freed by TEXTUREMAN. It has three sizes: the source is what the game
// lays out, the texture is what the renderer holds (powers of two), and the image is the top left part of the texture
// that the picture fills. A word such as "4x2" in the file name divides the picture into animation frames.
class CoreTexture
{
public:
    explicit CoreTexture(const CoreTextureID& ID) : m_ID(ID) {}
    virtual ~CoreTexture() = default;
    CoreTexture(const CoreTexture&) = delete;
    CoreTexture& operator=(const CoreTexture&) = delete;

    virtual void Update(float /*fDeltaTime*/) {}
    virtual void Reload() {}
    // Forgets the handle without deleting it: the renderer has lost its context.
    virtual void Invalidate() {}
    virtual unsigned GetTexHandle() const = 0;

    // These mean something to movies only.
    virtual void Play() {}
    virtual void Pause() {}
    virtual void SetPosition(float /*fSeconds*/) {}
    virtual void SetPlaybackRate(float /*fRate*/) {}
    virtual bool IsAMovie() const { return false; }
    virtual bool IsPlaying() const { return false; }
    // A blank in place of a picture that could not be read.
    bool IsStandIn() const { return m_bStandIn; }

    const CoreTextureID& GetID() const { return m_ID; }

    int GetSourceWidth() const { return m_iSourceWidth; }
    int GetSourceHeight() const { return m_iSourceHeight; }
    int GetTextureWidth() const { return m_iTextureWidth; }
    int GetTextureHeight() const { return m_iTextureHeight; }
    int GetImageWidth() const { return m_iImageWidth; }
    int GetImageHeight() const { return m_iImageHeight; }

    int GetFramesWide() const { return m_iFramesWide; }
    int GetFramesHigh() const { return m_iFramesHigh; }
    int GetNumFrames() const { return m_iFramesWide * m_iFramesHigh; }
    int GetSourceFrameWidth() const { return m_iSourceWidth / m_iFramesWide; }
    int GetSourceFrameHeight() const { return m_iSourceHeight / m_iFramesHigh; }
    // Frames count row by row, from 0 to GetNumFrames() - 1.
    const RectF* GetTextureCoordRect(int iFrame) const;

    // The grid that the path names, or 1 x 1. Both counts are at least 1.
    static void GetFrameDimensionsFromFileName(const CStdStr& sPath, int* piFramesWide, int* piFramesHigh);

    // Kept by the texture manager.
    int m_iRefCount = 1;
    bool m_bWasUsed = false;

protected:
    // Call it once the image and texture sizes are set.
    virtual void CreateFrameRects();

    CoreTextureID m_ID;
    int m_iSourceWidth = 0, m_iSourceHeight = 0;
    int m_iTextureWidth = 0, m_iTextureHeight = 0;
    int m_iImageWidth = 0, m_iImageHeight = 0;
    int m_iFramesWide = 0, m_iFramesHigh = 0;
    bool m_bStandIn = false;
    std::vector<RectF> m_TextureCoordRects;

private:
    friend class CoreTextureManager; // lowers the policy
};
