/*
 * Decodes a movie picture by picture and uploads each one when the movie clock reaches its
 * timestamp. Advance moves a picture along: DecodeFrame makes it FRAME_DECODED, CheckFrameTime
 * decides whether it waits, is skipped or is shown, and ConvertFrame writes it to the surface as
 * FRAME_READY. UpdateFrame then uploads it and sets FRAME_EMPTY, which lets the next one be
 * decoded. With a thread, m_BufferFinished holds the decoding side back until that upload is done.
 * Play, Pause, SetPlaybackRate and SetPosition go through ChangeClock, under the mutex that guards
 * the movie clock.
 */
#include "arch/MovieTexture/MovieTexture_FFMpeg.h"

#include "arch/Host/MovieDecoder.h"
#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/CoreTimer.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "display/CoreTextureManager.h"
#include "image/CoreSurface.h"

namespace
{
// Short, so that a pause or a new rate takes effect quickly.
constexpr unsigned IDLE_MICROSECONDS = 10'000;
// A picture due within this time is shown at once.
constexpr float DUE_SECONDS = 0.00001f;
// Real seconds, not movie seconds: at rate 2 the movie has to be a whole second behind its clock.
constexpr float FRAME_SKIP_LAG_SECONDS = 0.5f;
// Can't be mistaken for a wait, because CheckFrameTime otherwise returns 0 or a positive number.
constexpr float SKIP_FRAME = -1;
constexpr float MICROSECONDS_PER_SECOND = 1e6f;

struct OutputFormat
{
    PixelFormatDesc layout;
    bool bHighColor;
};

constexpr OutputFormat AVPixelFormats[] = {
    {LAYOUT_BGRA, true},
    {LAYOUT_RGB, true},
    {LAYOUT_BGR, true},
    {LAYOUT_A1R5G5B5, false},
};

// The first row that the renderer takes as it is, preferably of the wanted depth; else the first of that depth.
const OutputFormat& FindCompatibleAVFormat(bool bWantHighColor)
{
    // The first pass tries the rows of the wanted depth, the second the others.
    for (const bool bHighColor : {bWantHighColor, !bWantHighColor})
        for (const OutputFormat& format : AVPixelFormats)
            if (format.bHighColor == bHighColor && DISPLAY->FindPixelFormat(format.layout, true) != NUM_PIX_FORMATS)
                return format;
    return *std::ranges::find(AVPixelFormats, bWantHighColor, &OutputFormat::bHighColor);
}
} // namespace

MovieTexture_FFMpeg::MovieTexture_FFMpeg(const CoreTextureID& ID)
    : MovieTexture(ID), m_bThreaded(PREFSMAN->m_bThreadedMovieDecode)
{
    LOG->Trace("MovieTexture_FFMpeg::MovieTexture_FFMpeg(%s)", ID.filename.c_str());
    OpenCodec();
    LOG->Trace("Bitrate: %i", m_pDecoder->GetBitRate());
    LOG->Trace("Codec pixel format: %s", m_pDecoder->GetPixelFormatName().c_str());

    // Each step needs the one before: the surface takes its size from SetPictureSize, ConvertFrame
    // requires FRAME_DECODED, and UpdateFrame requires FRAME_READY. The thread starts last, so
    // until then the decoder and the surface are used from here alone.
    DecodeFirstFrame();
    SetPictureSize(m_pDecoder->GetWidth(), m_pDecoder->GetHeight());
    LOG->Trace("Resolution: %ix%i (%ix%i, %ix%i)", m_iSourceWidth, m_iSourceHeight, m_iImageWidth, m_iImageHeight,
               m_iTextureWidth, m_iTextureHeight);
    CreateFrameSurface();
    ConvertFrame();
    UpdateFrame();
    StartThread();
}

MovieTexture_FFMpeg::~MovieTexture_FFMpeg()
{
    // The thread uses the members, so it has to end before they are destroyed.
    StopThread();
}

void MovieTexture_FFMpeg::OpenCodec()
{
    // The old decoder goes before the new one opens the same file. If opening throws, m_pDecoder
    // stays null, which DecodeFrame checks for.
    m_pDecoder.reset();
    auto pDecoder = std::make_unique<MovieDecoder>(m_ID.filename);
    pDecoder->OpenCodec();
    m_pDecoder = std::move(pDecoder);
}

void MovieTexture_FFMpeg::DecodeFirstFrame()
{
    const MovieDecoder::Result result = m_pDecoder->GetFrame();
    if (result == MovieDecoder::FAILED)
        CoreException::ThrowSilently("%s: error getting first frame", m_ID.filename.c_str());
    if (result == MovieDecoder::END)
        CoreException::ThrowSilently("%s: EOF getting first frame", m_ID.filename.c_str());
    m_FrameState = FRAME_DECODED;
}

// The movie keeps these formats for life, whatever becomes of the preference.
void MovieTexture_FFMpeg::CreateFrameSurface()
{
    const OutputFormat& format = FindCompatibleAVFormat(TEXTUREMAN->m_Prefs.m_iMovieColorDepth == 32);
    m_TextureFormat = DISPLAY->FindPixelFormat(format.layout, true);
    // The renderer has no format of this layout. The surface keeps the layout, and the texture
    // gets a format that the renderer does support or the fallback.
    if (m_TextureFormat == NUM_PIX_FORMATS)
        m_TextureFormat = ChooseOpaqueFormat();

    const auto& [iRed, iGreen, iBlue, iAlpha] = format.layout.masks;
    LOG->Trace("format %i, %08x %08x %08x %08x", format.layout.bpp, iRed, iGreen, iBlue, iAlpha);
    // This is the row in AVPixelFormats, 0 to 3, and not the value of m_TextureFormat.
    LOG->Trace("Texture pixel format: %i", static_cast<int>(&format - AVPixelFormats));
    m_pSurface = MovieDecoder::CreatePictureSurface(m_iTextureWidth, m_iTextureHeight, format.layout);
}

void MovieTexture_FFMpeg::CreateTexture()
{
    if (m_uTexHandle != 0)
        return;
    // The decoder thread may be converting a picture into the surface when Reload calls this.
    const CoreMutexLock lock(m_SurfaceMutex);
    m_uTexHandle = DISPLAY->CreateTexture(m_TextureFormat, m_pSurface.get(), false);
}

void MovieTexture_FFMpeg::UpdateFrame()
{
    RequireFrameState(FRAME_READY);
    CreateTexture();
    // Done without the mutex: while the state is FRAME_READY, the decoding side leaves the surface
    // alone.
    DISPLAY->UpdateTexture(m_uTexHandle, m_pSurface.get(), 0, 0, m_iImageWidth, m_iImageHeight);
    m_FrameState = FRAME_EMPTY;
}

void MovieTexture_FFMpeg::Update(float)
{
    if (!m_bThreaded)
        Advance();
    if (m_FrameState != FRAME_READY)
        return;

    UpdateFrame();
    // Only after UpdateFrame has set FRAME_EMPTY. If the thread woke earlier, DecodeFrame would
    // find FRAME_READY and fail its assertion.
    if (m_bThreaded)
        m_BufferFinished.Post();
}

void MovieTexture_FFMpeg::Play()
{
    ChangeClock([this] { m_State = DECODER_PLAYING; });
}

void MovieTexture_FFMpeg::Pause()
{
    ChangeClock([this] { m_State = DECODER_PAUSED; });
}

void MovieTexture_FFMpeg::SetPlaybackRate(float fRate)
{
    ChangeClock([this, fRate] { m_fRate = fRate; });
}

void MovieTexture_FFMpeg::SetPosition(float fSeconds)
{
    ASSERT(m_State != DECODER_QUIT);
    if (fSeconds != 0)
        return LOG->Warn("MovieTexture_FFMpeg::SetPosition(%f): non-0 seeking unsupported; ignored", fSeconds);

    LOG->Trace("Seek to %f", fSeconds);
    ChangeClock(
        [this]
        {
            m_fRewindFrom = m_fClock;
            // DecodeFrame acts on this at its next call, so a picture already decoded takes its
            // turn first, and a paused movie rewinds only once it plays again.
            m_bWantRewind = true;
        });
}

void MovieTexture_FFMpeg::ChangeClock(const std::function<void()>& Change)
{
    const CoreMutexLock lock(m_ClockMutex);
    UpdateTimer();
    Change();
}

void MovieTexture_FFMpeg::StartThread()
{
    ASSERT(m_State == DECODER_QUIT);
    // Starts the count here, so that the time spent on opening and decoding isn't added to the
    // movie clock.
    m_iClockRead = m_Clock();
    // Set before the thread exists, because DecoderThread would return at once if it saw
    // DECODER_QUIT.
    m_State = DECODER_PLAYING;
    m_DecoderThread.SetName(FormatString("MovieTexture_FFMpeg(%s)", m_ID.filename.c_str()));
    if (m_bThreaded)
        m_DecoderThread.Create([this] { DecoderThread(); });
}

void MovieTexture_FFMpeg::StopThread()
{
    if (!m_DecoderThread.IsCreated())
        return;

    LOG->Trace("Shutting down decoder thread ...");
    // The state changes before the post: the thread may be waiting for an upload that won't come,
    // and when it wakes it must find DECODER_QUIT rather than go round again.
    m_State = DECODER_QUIT;
    m_BufferFinished.Post();
    m_DecoderThread.Wait();
    LOG->Trace("Decoder thread shut down.");
}

void MovieTexture_FFMpeg::DecoderThread()
{
    while (m_State != DECODER_QUIT)
    {
        // Without a time limit: the main thread may be loading for as long as it likes.
        if (Advance())
            m_BufferFinished.Wait(false);
    }
}

// Takes the next picture one step towards the screen. True if it has become ready for upload.
bool MovieTexture_FFMpeg::Advance()
{
    {
        // Held only for the reading, so that a control on the main thread doesn't wait while a
        // picture is decoded.
        const CoreMutexLock lock(m_ClockMutex);
        UpdateTimer();
    }
    // A picture that is still waiting for its time is not decoded again.
    const bool bHasPicture = m_State == DECODER_PLAYING && (m_FrameState == FRAME_DECODED || DecodeFrame());
    // The length of a positive wait doesn't matter here: the thread sleeps for the fixed idle time
    // and then asks again.
    const float fWait = bHasPicture ? CheckFrameTime() : 1;
    if (fWait == 0)
        ConvertFrame();
    else if (fWait == SKIP_FRAME)
    {
        m_FrameState = FRAME_EMPTY;
        m_bDroppedLast = true;
    }
    else if (m_bThreaded)
        SleepMicroseconds(IDLE_MICROSECONDS);
    return fWait == 0;
}

void MovieTexture_FFMpeg::UpdateTimer()
{
    const uint64_t iNow = m_Clock();
    // The exchange makes each reading the start of the next, so no time is counted twice. The
    // subtraction is unsigned, and a clock that ran backwards would give an enormous step.
    const float fElapsed = static_cast<float>(iNow - std::exchange(m_iClockRead, iNow)) / MICROSECONDS_PER_SECOND;
    // Time spent paused is read but not added, so playing resumes where it stopped. At rate 2,
    // 500000 microseconds add one movie second.
    if (m_State == DECODER_PLAYING)
        m_fClock += fElapsed * m_fRate;
}

bool MovieTexture_FFMpeg::DecodeFrame()
{
    RequireFrameState(FRAME_EMPTY);
    if (!m_pDecoder)
        return false;
    const MovieDecoder::Result result = m_pDecoder->GetFrame();
    if (result == MovieDecoder::FAILED)
        return false;

    // The request is cleared even at timestamp 0, where the movie is at its start already and
    // isn't reopened.
    if (m_bWantRewind.exchange(false) && m_pDecoder->GetTimestamp() != 0)
    {
        Rewind(ASKED);
    }
    else if (result == MovieDecoder::END && m_bLoop)
    {
        LOG->Trace("File \"%s\" looping", m_ID.filename.c_str());
        Rewind(AT_THE_END);
    }
    else if (result == MovieDecoder::PICTURE || (result == MovieDecoder::END && m_bDroppedLast))
    {
        // The decoder still holds the last picture: the movie ends on it, even when it was dropped in its turn.
        m_FrameState = FRAME_DECODED;
    }
    // False after a rewind, since the state is still FRAME_EMPTY; the next call decodes the first
    // picture of the reopened file.
    return m_FrameState == FRAME_DECODED;
}

void MovieTexture_FFMpeg::Rewind(RewindCause cause)
{
    // The picture on show stays for its own duration, counted from its stamp at the end, or else from when the rewind
    // was asked for, however late this comes round.
    {
        const CoreMutexLock lock(m_ClockMutex);
        const float fFrom = cause == AT_THE_END ? m_pDecoder->GetTimestamp() : m_fRewindFrom;
        // Has to come before OpenCodec, which replaces the decoder being asked. At the end, a last
        // picture stamped 9.9 with a delay of 0.1 and a clock at 10.02 leave 0.02. After a request
        // at 4.0 with a delay of 0.04, a clock at 4.01 becomes -0.03, so a first picture stamped 0
        // waits 0.03 more.
        m_fClock -= fFrom + m_pDecoder->GetFrameDelay();
    }
    m_bDroppedLast = false;
    try
    {
        OpenCodec();
    }
    catch (const CoreException& e)
    {
        // The decoder is null from now on, so DecodeFrame returns false and the last picture stays
        // on the texture.
        LOG->Warn("Couldn't rewind \"%s\", so it stops: %s", m_ID.filename.c_str(), e.what());
    }
}

// The seconds until the decoded picture is due, 0 to show it now, or SKIP_FRAME.
float MovieTexture_FFMpeg::CheckFrameTime()
{
    RequireFrameState(FRAME_DECODED);
    // Read once, because the main thread may set it to 0 between the test and the division.
    const float fRate = m_fRate;
    if (fRate == 0)
        return 1;

    float fClock;
    {
        const CoreMutexLock lock(m_ClockMutex);
        fClock = m_fClock;
    }
    // From movie time to real time: one movie second ahead at rate 2 is a wait of 0.5.
    const float fWait = (m_pDecoder->GetTimestamp() - fClock) / fRate;
    if (fWait > DUE_SECONDS)
    {
        if (std::exchange(m_bFrameSkipMode, false))
            LOG->Trace("stopped skipping frames");
        return fWait;
    }

    // Once on, the mode lasts until a picture comes out ahead of its time, so a lag that shrinks
    // to 0.2 doesn't end it. The exchange logs only the moment of entry.
    if (fWait <= -FRAME_SKIP_LAG_SECONDS && !std::exchange(m_bFrameSkipMode, true))
        LOG->Trace("(%s) Time is %f, and the movie is at %f.  Entering frame skip mode.", m_ID.filename.c_str(), fClock,
                   m_pDecoder->GetTimestamp());

    // Skips every other picture: frame number 4 gives 5, which is odd, so it is dropped, and 5
    // gives 6, which is shown. After a drop the next picture is shown whatever its number, unless
    // a rewind comes between.
    const int iPicturesDecoded = m_pDecoder->GetFrameNumber() + 1;
    return m_bFrameSkipMode && iPicturesDecoded % 2 != 0 && !m_bDroppedLast ? SKIP_FRAME : 0;
}

void MovieTexture_FFMpeg::ConvertFrame()
{
    RequireFrameState(FRAME_DECODED);
    const CoreMutexLock lock(m_SurfaceMutex);
    m_pDecoder->ConvertPicture(*m_pSurface, m_iImageWidth, m_iImageHeight);
    // Set after the conversion, because Update uploads the surface as soon as it sees this state.
    m_FrameState = FRAME_READY;
    m_bDroppedLast = false;
}

void MovieTexture_FFMpeg::RequireFrameState(FrameState state) const
{
    // The message gives the frame state first, then the decoder state.
    ASSERT_M(m_FrameState == state, FormatString("%i, %i", m_FrameState.load(), m_State.load()));
}
