#pragma once

#include "arch/MovieTexture/MovieTexture.h"
#include "core/CoreThreads.h"

class MovieGraph;
class TextureRendererFilter;

// Plays a movie through a graph that keeps the time itself. Its streaming thread offers each picture and waits until
// Update has uploaded it. A file that can't be played is warned about and shows a transparent picture.
class MovieTexture_DShow : public MovieTexture
{
public:
    explicit MovieTexture_DShow(const CoreTextureID& ID);
    ~MovieTexture_DShow() override;

    void Update(float fDeltaTime) override;
    void Reload() override;

    void Play() override;
    void Pause() override;
    // Rewinds, whatever the argument.
    void SetPosition(float fSeconds) override;
    // A rate that the graph can't play at, such as 0, pauses until the next Play.
    void SetPlaybackRate(float fRate) override;
    // Whether Play has ever been called.
    bool IsPlaying() const override { return m_bPlaying; }
    void SetLooping(bool bLoop) override { m_bLoop = bLoop; }

protected:
    void CreateFrameRects() override;

private:
    friend class TextureRendererFilter;

    bool BuildGraph();
    void StartGraph();
    CStdStr GetFilterList() const;
    void CreateTexture();

    // The streaming thread holds the lock for one hand-off, and the main thread for one change of the graph.
    void ReceiveFrame(const CoreSurface& frame, CoreSemaphore* pOffered);
    void UploadPendingFrame();
    void LockForGraphChange();
    void ChangeGraph(const std::function<void()>& Change);

    std::atomic<const CoreSurface*> m_pBuffer = nullptr; // the picture on offer
    std::atomic<bool> m_bDroppedFrame = false;           // during a graph change; the next Update asks for it again
    CoreSemaphore m_BufferLock{"buffer_lock", 1};
    CoreSemaphore m_BufferFinished{"buffer_finished"};

    std::unique_ptr<TextureRendererFilter> m_pRenderer;
    std::unique_ptr<MovieGraph> m_pGraph; // null if the file can't be played
    bool m_bLoop = true;
    bool m_bPlaying = false;
};
