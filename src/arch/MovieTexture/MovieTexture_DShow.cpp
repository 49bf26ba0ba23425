#include "arch/MovieTexture/MovieTexture_DShow.h"

#include "arch/Host/MovieGraph.h"
#include "arch/MovieTexture/VideoCodecs.h"
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"

// The end of the graph: it passes the pictures on to the texture.
class TextureRendererFilter : public MovieGraph::Renderer
{
public:
    explicit TextureRendererFilter(MovieTexture_DShow& texture) : m_Texture(texture) {}

    CStdStr GetName() const override { return "TEXTURERENDERER"; }
    void SetVideoSize(int iWidth, int iHeight) override { m_Texture.SetPictureSize(iWidth, iHeight); }

    void RenderSample(const CoreSurface& sample) override
    {
        m_Texture.ReceiveFrame(sample, std::exchange(m_bFirstSample, false) ? &m_OneFrameDecoded : nullptr);
    }

    void WaitForFirstFrame() { m_OneFrameDecoded.Wait(); }

private:
    MovieTexture_DShow& m_Texture;
    CoreSemaphore m_OneFrameDecoded{"m_OneFrameDecoded"};
    bool m_bFirstSample = true;
};

namespace
{
// Taking a graph down waits for its thread, and after a hang the log should show how far it got.
void TraceAndFlush(const char* szText)
{
    LOG->Trace("%s", szText);
    LOG->Flush();
}
} // namespace

MovieTexture_DShow::MovieTexture_DShow(const CoreTextureID& ID)
    : MovieTexture(ID), m_pRenderer(std::make_unique<TextureRendererFilter>(*this))
{
    LOG->Trace("MovieTexture_DShow::MovieTexture_DShow()");
    static bool s_bListCodecs = true;
    if (std::exchange(s_bListCodecs, false))
        ListVideoCodecs();

    if (!BuildGraph())
        SetPictureSize(BLANK_SIDE, BLANK_SIDE);
    CreateTexture();
    if (m_pGraph)
        StartGraph();
}

MovieTexture_DShow::~MovieTexture_DShow()
{
    TraceAndFlush("MovieTexture_DShow::~MovieTexture_DShow");
    LockForGraphChange();
    if (m_pGraph)
    {
        TraceAndFlush("MovieTexture_DShow: shutdown");
        m_pGraph->Stop();
    }
    TraceAndFlush("MovieTexture_DShow: shutdown ok");
}

bool MovieTexture_DShow::BuildGraph()
{
    auto pGraph = std::make_unique<MovieGraph>(GetClock());
    if (const int iResult = pGraph->AddSource(m_ID.filename))
    {
        WarnMissingDivX("Could not create source filter to graph!", iResult);
        return false;
    }
    if (const int iResult = pGraph->Connect(*m_pRenderer, GetMaxImageSide()))
    {
        WarnMissingDivX("Could not connect pins!", iResult);
        return false;
    }

    m_pGraph = std::move(pGraph);
    LOG->Trace("Filters: %s", GetFilterList().c_str());
    return true;
}

void MovieTexture_DShow::StartGraph()
{
    // Without the lock, which could make the streaming thread drop the very picture that is waited for.
    m_pGraph->Pause();
    m_pRenderer->WaitForFirstFrame();
    UploadPendingFrame();
    Play();
}

CStdStr MovieTexture_DShow::GetFilterList() const
{
    return JoinStrings(", ", m_pGraph->GetFilterNames());
}

// Pictures arrive bottom row first, and are drawn flipped back.
void MovieTexture_DShow::CreateFrameRects()
{
    MovieTexture::CreateFrameRects();
    for (RectF& rect : m_TextureCoordRects)
        std::swap(rect.top, rect.bottom);
}

void MovieTexture_DShow::CreateTexture()
{
    if (!m_pGraph)
        CreateTransparentTexture();
    else if (m_uTexHandle == 0)
        CreateEmptyTexture(ChooseOpaqueFormat());
}

void MovieTexture_DShow::Reload()
{
    if (m_uTexHandle != 0)
        return;
    CreateTexture();
    if (m_pGraph)
        m_pGraph->Repaint();
}

void MovieTexture_DShow::ReceiveFrame(const CoreSurface& frame, CoreSemaphore* pOffered)
{
    if (!m_BufferLock.TryWait())
    {
        m_bDroppedFrame = true;
        return;
    }

    m_pBuffer = &frame;
    if (pOffered)
        pOffered->Post();
    // Without a time limit: the main thread may be loading for as long as it likes.
    m_BufferFinished.Wait(false);
    ASSERT(m_pBuffer == nullptr);
    m_BufferLock.Post();
}

void MovieTexture_DShow::UploadPendingFrame()
{
    const CoreSurface* pFrame = m_pBuffer;
    if (!pFrame)
        return;

    CreateTexture();
    DISPLAY->UpdateTexture(m_uTexHandle, pFrame, 0, 0, m_iImageWidth, m_iImageHeight);
    m_pBuffer = nullptr;
    m_BufferFinished.Post();
}

void MovieTexture_DShow::LockForGraphChange()
{
    while (!m_BufferLock.TryWait())
    {
        UploadPendingFrame();
        SleepMicroseconds(0);
    }
}

void MovieTexture_DShow::ChangeGraph(const std::function<void()>& Change)
{
    if (!m_pGraph)
        return;
    LockForGraphChange();
    Change();
    m_BufferLock.Post();
}

void MovieTexture_DShow::Update(float)
{
    if (m_bLoop && m_pGraph && m_pGraph->TakeCompleteEvent())
        SetPosition(0);
    // Such as the first picture after a rewind, which may be all that comes while the movie is paused.
    if (m_bDroppedFrame.exchange(false))
        m_pGraph->Repaint();
    UploadPendingFrame();
}

void MovieTexture_DShow::Play()
{
    LOG->Trace("MovieTexture_DShow::Play()");
    ChangeGraph([this] { m_pGraph->Run(); });
    m_bPlaying = true;
}

void MovieTexture_DShow::Pause()
{
    ChangeGraph([this] { m_pGraph->Pause(); });
}

void MovieTexture_DShow::SetPosition(float)
{
    ChangeGraph([this] { m_pGraph->Rewind(); });
}

void MovieTexture_DShow::SetPlaybackRate(float fRate)
{
    ChangeGraph(
        [this, fRate]
        {
            if (m_pGraph->SetRate(fRate) != 0)
                m_pGraph->Pause();
        });
}
