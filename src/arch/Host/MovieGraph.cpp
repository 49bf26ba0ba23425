/*
 * Plays a movie by handing its pictures to a renderer when a supplied clock says they are due.
 * AddSource and then Connect must succeed before the first SetState that isn't STOPPED, which
 * starts the streaming thread. The control methods change flags, state and position under m_Mutex
 * and wake that thread through m_Changed. The thread decodes one picture ahead, and releases the
 * lock while it decodes, converts or renders, so that callers don't wait for that work.
 */
#include "arch/Host/MovieGraph.h"

#include "arch/Host/MovieDecoder.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "image/CoreSurface.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace
{
// A movie that is further behind than this drops every other picture.
constexpr float MAX_LAG_SECONDS = 0.5f;
// Keeps the wait for a picture with an absurd timestamp within the clock's range.
constexpr float LONGEST_WAIT_SECONDS = 60;
constexpr double MICROSECONDS_PER_SECOND = 1e6;
} // namespace

std::vector<MovieGraph::Codec> MovieGraph::GetCodecs()
{
    // The list of tag tables has to end with a null. Codecs without a RIFF tag yield 0 and are
    // left out.
    const AVCodecTag* const tags[] = {avformat_get_riff_video_tags(), nullptr};
    std::vector<Codec> vCodecs;
    for (const AVCodecDescriptor* p = nullptr; (p = avcodec_descriptor_next(p));)
        if (const uint32_t iFourCC = av_codec_get_tag(tags, p->id))
            vCodecs.push_back(
                {iFourCC, avcodec_find_decoder(p->id) != nullptr, p->name, p->long_name ? p->long_name : ""});
    return vCodecs;
}

// The first reading goes through m_Clock, since the parameter has been moved from.
MovieGraph::MovieGraph(std::function<uint64_t()> clock) : m_Clock(std::move(clock)), m_iClockRead(m_Clock()) {}

MovieGraph::~MovieGraph()
{
    Stop();
}

int MovieGraph::AddSource(const CStdStr& sPath)
try
{
    m_pDecoder = std::make_unique<MovieDecoder>(sPath);
    m_sPath = sPath;
    return 0;
}
catch (const CoreException&)
{
    return -EIO;
}

int MovieGraph::Connect(Renderer& renderer, int iMaxSide)
try
{
    m_pDecoder->OpenCodec();
    // The size is taken from a decoded picture. That picture stays current and is the first one
    // the thread presents.
    DecodeNextPicture();
    if (!m_bHasPicture)
        return -ENODATA;

    const int iWidth = m_pDecoder->GetWidth(), iHeight = m_pDecoder->GetHeight();
    // Each side is limited by itself: 4096x1024 with a limit of 2048 becomes 2048x1024. The
    // renderer is told the full size.
    m_pSample = MovieDecoder::CreatePictureSurface(std::min(iWidth, iMaxSide), std::min(iHeight, iMaxSide), LAYOUT_BGR);
    m_asFilterNames = {m_sPath, m_pDecoder->GetCodecName(), renderer.GetName()};
    m_pRenderer = &renderer;
    renderer.SetVideoSize(iWidth, iHeight);
    return 0;
}
catch (const CoreException&)
{
    return -ENOTSUP;
}

void MovieGraph::SetState(State state)
{
    {
        const Lock lock(m_Mutex);
        // Must run before the state changes, so that the time until now is counted under the old
        // state.
        UpdatePosition();
        m_State = state;
        m_Changed.notify_one();
    }

    if (state != STOPPED && !m_Thread.IsCreated())
    {
        m_Thread.SetName("MovieGraph(" + m_sPath + ")");
        // The state is set by now; otherwise the new thread could find STOPPED and end at once.
        m_Thread.Create([this] { Stream(); });
    }
}

void MovieGraph::Stop()
{
    SetState(STOPPED);
    // Waits without the lock, which the thread needs in order to see the new state and leave.
    if (m_Thread.IsCreated())
        m_Thread.Wait();
}

void MovieGraph::Rewind()
{
    const Lock lock(m_Mutex);
    // The movie starts again now, however long the streaming thread takes to open it again.
    m_fPosition = 0;
    // Without a new reading, the time before the rewind would be added to the new position.
    m_iClockRead = m_Clock();
    m_bRewind = true;
    m_bComplete = false;
    m_Changed.notify_one();
}

int MovieGraph::SetRate(float fRate)
{
    // Written this way round to refuse NaN too. The rate is a divisor in PresentWhenDue.
    if (!(fRate > 0))
        return -EINVAL;

    const Lock lock(m_Mutex);
    // Counts the time so far at the old rate.
    UpdatePosition();
    m_fRate = fRate;
    m_Changed.notify_one();
    return 0;
}

void MovieGraph::Repaint()
{
    const Lock lock(m_Mutex);
    m_bRepaint = true;
    m_Changed.notify_one();
}

bool MovieGraph::TakeCompleteEvent()
{
    const Lock lock(m_Mutex);
    return std::exchange(m_bComplete, false);
}

// Needs m_Mutex held. The clock reading moves on in every state, so paused time is dropped; while
// running, 2,000,000 microseconds at rate 0.5 add 1 second.
void MovieGraph::UpdatePosition()
{
    const uint64_t iNow = m_Clock();
    const double fElapsed = static_cast<double>(iNow - std::exchange(m_iClockRead, iNow)) / MICROSECONDS_PER_SECOND;
    if (m_State == RUNNING)
        m_fPosition += fElapsed * m_fRate;
}

void MovieGraph::Stream()
{
    Lock lock(m_Mutex);
    while (m_State != STOPPED)
    {
        // The flag is cleared before the work, so a Rewind that arrives during Restart brings
        // another one.
        if (std::exchange(m_bRewind, false))
        {
            Restart(lock);
        }
        else if (std::exchange(m_bRepaint, false))
        {
            lock.unlock();
            m_pRenderer->RenderSample(*m_pSample);
            lock.lock();
        }
        else if (m_bAtEnd || (m_State == PAUSED && !m_bAtStart))
        {
            m_Changed.wait(lock);
        }
        else
        {
            // A paused movie gets here only at its start, to show its first picture.
            PresentWhenDue(lock);
        }
    }
}

void MovieGraph::Restart(Lock& lock)
{
    lock.unlock();
    // Cleared first, so that an exception below leaves the movie without a picture and it ends.
    m_bHasPicture = false;
    try
    {
        m_pDecoder = std::make_unique<MovieDecoder>(m_sPath);
        m_pDecoder->OpenCodec();
        DecodeNextPicture();
    }
    catch (const CoreException& e)
    {
        LOG->Warn("Couldn't rewind \"%s\", so it stops: %s", m_sPath.c_str(), e.what());
    }
    lock.lock();

    // A movie that has lost its pictures ends without the event, which would only bring another rewind.
    m_bAtStart = true;
    m_bAtEnd = !m_bHasPicture;
}

void MovieGraph::PresentWhenDue(Lock& lock)
{
    UpdatePosition();
    // In real seconds: a picture 1 second ahead at rate 2 is 0.5 away.
    const float fWait = (m_fDueTime - m_fPosition) / m_fRate;
    if (fWait > 0)
    {
        // May wake early for any change, so Stream looks at everything afresh.
        m_Changed.wait_for(lock, std::chrono::duration<float>(std::min(fWait, LONGEST_WAIT_SECONDS)));
        return;
    }
    if (!m_bHasPicture)
    {
        // Reached only after the last picture has had its time on screen.
        m_bAtEnd = m_bComplete = true;
        return;
    }

    lock.unlock();
    // At 0.6 seconds behind, one picture is dropped and the next is shown even if it is late too.
    // The first is never dropped.
    m_bDroppedLast = fWait < -MAX_LAG_SECONDS && !m_bDroppedLast && !m_bAtStart;
    if (!m_bDroppedLast)
        Present();
    m_bAtStart = false;
    // Comes after Present because it replaces the current picture. At the end that picture stays,
    // and can still be shown below.
    DecodeNextPicture();
    // The movie ends on its last picture, however late that came.
    if (m_bDroppedLast && !m_bHasPicture)
        Present();
    lock.lock();
}

void MovieGraph::Present()
{
    m_pDecoder->ConvertPicture(*m_pSample, m_pSample->w, m_pSample->h, MovieDecoder::BOTTOM_UP);
    m_pRenderer->RenderSample(*m_pSample);
}

void MovieGraph::DecodeNextPicture()
{
    MovieDecoder::Result result;
    do
        result = m_pDecoder->GetFrame();
    while (result == MovieDecoder::FAILED);

    m_bHasPicture = result == MovieDecoder::PICTURE;
    // After the last picture this is the end of its time: stamped 9.96 with a delay of 0.04, the
    // movie ends at 10.
    m_fDueTime = m_pDecoder->GetTimestamp() + (m_bHasPicture ? 0 : m_pDecoder->GetFrameDelay());
}
