/*
 * Feeds a movie from the virtual file system to FFmpeg and turns it into timed pictures that can
 * be copied to a surface. The constructor opens the file, and OpenCodec has to follow once before
 * GetFrame. GetFrame asks the codec for a picture and, while the codec wants more input, sends it
 * packets that ReadFile and SeekFile fetch from m_File. A finished picture is swapped into
 * m_pPicture and stamped with its time, and ConvertPicture then scales it into a surface. FFmpeg
 * reports failures as negative codes, which become exceptions while opening and results while
 * decoding.
 */
#include "arch/Host/MovieDecoder.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "image/CoreSurface.h"

#include <climits>
#include <span>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace
{
constexpr int IO_BUFFER_SIZE = 32 * 1024;
// Rows are widened to a multiple of this, so a width of 100 gets room for 128.
constexpr int PIXELS_PER_GROUP = 32;
// Stands in when FFmpeg can't guess a rate, which gives each picture 0.04 seconds.
constexpr AVRational DEFAULT_FRAME_RATE{25, 1};

constexpr std::pair<PixelFormatDesc, AVPixelFormat> OUTPUT_FORMATS[] = {
    {LAYOUT_BGRA, AV_PIX_FMT_BGRA},
    {LAYOUT_RGB, AV_PIX_FMT_RGB24},
    {LAYOUT_BGR, AV_PIX_FMT_BGR24},
    {LAYOUT_A1R5G5B5, AV_PIX_FMT_RGB555},
};

AVPixelFormat GetOutputFormat(const PixelFormatDesc& layout)
{
    for (const auto& [candidate, format] : OUTPUT_FORMATS)
        if (candidate == layout)
            return format;
    FAIL_M("Movies can't be converted to this layout");
}

CStdStr AVErrorString(int err)
{
    ASSERT(err < 0);
    switch (err)
    {
    case AVERROR_UNKNOWN: return "unknown error";
    case AVERROR(EIO): return "I/O error";
    case AVERROR_INVALIDDATA: return "invalid data found";
    case AVERROR(ENOMEM): return "not enough memory";
    case AVERROR_DEMUXER_NOT_FOUND: return "unknown format";
    default: return FormatString("unknown error %i", err);
    }
}

int ReadFile(void* pFile, uint8_t* pBuffer, int iBytes)
{
    // FFmpeg wants the end of the file as AVERROR_EOF, not as a count of 0.
    const int iRead = static_cast<CoreFile*>(pFile)->Read(pBuffer, iBytes);
    return iRead > 0 ? iRead : iRead == 0 ? AVERROR_EOF : AVERROR(EIO);
}

int64_t SeekFile(void* pFile, int64_t iOffset, int iWhence)
{
    CoreFile& file = *static_cast<CoreFile*>(pFile);
    // AVSEEK_SIZE is a question about the file's size and must not move the read position.
    if (iWhence & AVSEEK_SIZE)
        return file.GetFileSize();
    // The file seeks by int, so an offset of 3,000,000,000 is refused here; the cast below would
    // turn it into another position.
    if (iOffset < INT_MIN || iOffset > INT_MAX)
        return AVERROR(EINVAL);
    // AVSEEK_FORCE is only a hint mixed into the origin, and without it a plain SEEK_SET, SEEK_CUR
    // or SEEK_END is left.
    return file.SeekWhence(static_cast<int>(iOffset), iWhence & ~AVSEEK_FORCE);
}

// A playlist that is named like a movie must reach no other file or address.
void RefuseNestedOpens(AVFormatContext& input)
{
    // The movie itself doesn't come through here, since OpenInput hands over its reader
    // ready-made.
    input.io_open = [](AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); };
    // Some formats open an input of their own, which inherits only this.
    av_opt_set(&input, "protocol_whitelist", "none", 0);
}

// FFmpeg leaves the spare bit at 0, and renderers take it for alpha.
void SetAlphaBits(CoreSurface& surface, int iWidth, int iHeight)
{
    for (int y = 0; y < iHeight; ++y)
        for (uint16_t& iPixel : std::span(reinterpret_cast<uint16_t*>(surface.GetRow(y)), iWidth))
            iPixel |= LAYOUT_A1R5G5B5.masks[CHANNEL_A];
}
} // namespace

void MovieDecoder::Free::operator()(AVCodecContext* p) const
{
    avcodec_free_context(&p);
}

void MovieDecoder::Free::operator()(AVFormatContext* p) const
{
    // Leaves the reader alone, because it was supplied from outside. m_pIO frees it, and must
    // outlive this context; the order of the members sees to that.
    avformat_close_input(&p);
}

void MovieDecoder::Free::operator()(AVFrame* p) const
{
    av_frame_free(&p);
}

void MovieDecoder::Free::operator()(AVIOContext* p) const
{
    // FFmpeg may have replaced the buffer that OpenInput allocated, so the one to free is the one
    // the context holds now. Freeing the context doesn't free it.
    av_freep(&p->buffer);
    avio_context_free(&p);
}

void MovieDecoder::Free::operator()(AVPacket* p) const
{
    av_packet_free(&p);
}

void MovieDecoder::Free::operator()(SwsContext* p) const
{
    sws_freeContext(p);
}

MovieDecoder::MovieDecoder(const CStdStr& sPath)
    : m_sPath(sPath), m_pPacket(av_packet_alloc()), m_pPicture(av_frame_alloc()), m_pDecoded(av_frame_alloc())
{
    // FFmpeg would write to the terminal. What matters comes back as error codes.
    [[maybe_unused]] static const bool s_bSilenced = (av_log_set_level(AV_LOG_QUIET), true);

    if (const int err = OpenInput(); err < 0)
        CoreException::Throw("AVCodec: Couldn't open \"%s\" (%s)", sPath.c_str(), AVErrorString(err).c_str());
    // Reads ahead, as some formats tell their parameters only in the packets. FFmpeg keeps those
    // packets and av_read_frame still returns them.
    if (const int err = avformat_find_stream_info(m_pInput.get(), nullptr); err < 0)
        CoreException::Throw("AVCodec (%s): Couldn't find codec parameters (%s)", sPath.c_str(),
                             AVErrorString(err).c_str());
}

// Returns a negative FFmpeg code on failure. A file that can't be opened is reported as an I/O
// error, and its own message goes to the log only.
int MovieDecoder::OpenInput()
{
    if (!m_File.Open(m_sPath))
    {
        LOG->Trace("Error opening \"%s\": %s", m_sPath.c_str(), m_File.GetError().c_str());
        return AVERROR(EIO);
    }

    // Has to come from av_malloc, because FFmpeg may free or replace it.
    auto* pBuffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER_SIZE));
    // The reader keeps the address of m_File, so this object must not move while the input is
    // open.
    m_pIO.reset(avio_alloc_context(pBuffer, IO_BUFFER_SIZE, false, &m_File, ReadFile, nullptr, SeekFile));
    AVFormatContext* pInput = avformat_alloc_context();
    pInput->pb = m_pIO.get();
    RefuseNestedOpens(*pInput);

    // The name only hints at the format. A failure frees the context.
    const int err = avformat_open_input(&pInput, ("core://" + m_sPath).c_str(), nullptr, nullptr);
    // After a failure pInput is null, so m_pInput doesn't take hold of the freed context.
    m_pInput.reset(pInput);
    return err;
}

void MovieDecoder::OpenCodec()
{
    const char* szPath = m_sPath.c_str();
    // The first video stream wins. m_pStream belongs to m_pInput and is never freed here.
    for (AVStream* pStream : std::span(m_pInput->streams, m_pInput->nb_streams))
        if (!m_pStream && pStream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            m_pStream = pStream;
    if (!m_pStream)
        CoreException::Throw("AVCodec (%s): Couldn't find any video streams", szPath);

    const AVCodecParameters& params = *m_pStream->codecpar;
    if (params.codec_id == AV_CODEC_ID_NONE)
        CoreException::ThrowSilently("AVCodec (%s): Unsupported codec %08x", szPath, params.codec_tag);
    const AVCodec* pDecoder = avcodec_find_decoder(params.codec_id);
    if (!pDecoder)
        CoreException::Throw("AVCodec (%s): Couldn't find decoder %i", szPath, params.codec_id);

    LOG->Trace("Opening codec %s", pDecoder->name);
    m_pCodec.reset(avcodec_alloc_context3(pDecoder));
    // Copies the stream's setup data into the codec, which many decoders need before they are
    // opened.
    int err = avcodec_parameters_to_context(m_pCodec.get(), &params);
    if (err >= 0)
        err = avcodec_open2(m_pCodec.get(), pDecoder, nullptr);
    if (err < 0)
        CoreException::Throw("AVCodec (%s): Couldn't open codec \"%s\" (%s)", szPath, pDecoder->name,
                             AVErrorString(err).c_str());
}

// Loops until there is a picture, an error or the end. A codec that holds pictures back to reorder
// them may take several packets before the first one comes out.
MovieDecoder::Result MovieDecoder::GetFrame()
{
    while (true)
    {
        int err = avcodec_receive_frame(m_pCodec.get(), m_pDecoded.get());
        if (err >= 0)
        {
            // Decoding goes into the spare frame, so the current picture survives a call that
            // brings none. The old one is released when the codec next fills the spare.
            std::swap(m_pPicture, m_pDecoded);
            StampPicture();
            return PICTURE;
        }
        // Once flushing, an error of any kind means the codec has nothing more to give, so a
        // caller that retries after FAILED still reaches END.
        if (m_bFlushing)
            return END;

        if (err == AVERROR(EAGAIN))
            err = SendNextPacket();
        if (err < 0)
        {
            LOG->Warn("avcodec_decode_video: %i", err);
            return FAILED;
        }
    }
}

int MovieDecoder::SendNextPacket()
{
    // A read error ends the movie just as the end of the file does. Packets of other streams are
    // skipped.
    while (av_read_frame(m_pInput.get(), m_pPacket.get()) >= 0)
    {
        // An empty packet only repeats the picture, and the codec would take it for the end.
        const bool bWanted = m_pPacket->stream_index == m_pStream->index && m_pPacket->size > 0;
        const int err = bWanted ? avcodec_send_packet(m_pCodec.get(), m_pPacket.get()) : 0;
        // The codec holds its own reference to the data by now, and the packet is reused for the
        // next read.
        av_packet_unref(m_pPacket.get());
        if (bWanted)
            return err;
    }

    m_bFlushing = true;
    // A null packet tells the codec to give up the pictures it still holds.
    return avcodec_send_packet(m_pCodec.get(), nullptr);
}

void MovieDecoder::StampPicture()
{
    const int64_t iStamp = m_pPicture->best_effort_timestamp;
    // Stamps count units of time_base: 480 at 1/1000 is 0.48 seconds. A picture without one
    // follows its predecessor, so m_fLastFrameDelay must still be the predecessor's here.
    m_fTimestamp = iStamp != AV_NOPTS_VALUE ? iStamp * av_q2d(m_pStream->time_base) : m_fTimestamp + m_fLastFrameDelay;

    const AVRational rate = av_guess_frame_rate(m_pInput.get(), m_pStream, m_pPicture.get());
    // repeat_pict counts extra half pictures: at 25 per second, a value of 1 gives 1.5 / 25 = 0.06
    // seconds.
    m_fLastFrameDelay = (1 + 0.5 * m_pPicture->repeat_pict) / av_q2d(rate.num > 0 ? rate : DEFAULT_FRAME_RATE);

    // Not every movie starts at 0, and the first picture's stamp is the least reliable.
    if (++m_iFrameNumber == 1 && m_fTimestamp > m_fLastFrameDelay)
    {
        // Measured on the second picture, which should come one delay after 0. Stamped 10.04 with
        // a delay of 0.04, it gives an offset of 10, and is reported at 0.04.
        m_fTimestampOffset = m_fTimestamp - m_fLastFrameDelay;
        LOG->Trace("Expect %f, got %f -> %f", m_fLastFrameDelay, m_fTimestamp, m_fTimestampOffset);
    }
}

float MovieDecoder::GetTimestamp() const
{
    // The first picture is at 0 whatever its stamp, as the offset isn't known until the second.
    return m_iFrameNumber > 0 ? m_fTimestamp - m_fTimestampOffset : 0;
}

int MovieDecoder::GetWidth() const
{
    return m_pPicture->width;
}

int MovieDecoder::GetHeight() const
{
    return m_pPicture->height;
}

CStdStr MovieDecoder::GetCodecName() const
{
    return m_pCodec->codec->name;
}

int MovieDecoder::GetBitRate() const
{
    return static_cast<int>(m_pCodec->bit_rate);
}

CStdStr MovieDecoder::GetPixelFormatName() const
{
    const char* szName = av_get_pix_fmt_name(m_pCodec->pix_fmt);
    return szName ? szName : "unknown";
}

std::unique_ptr<CoreSurface> MovieDecoder::CreatePictureSurface(int iWidth, int iHeight, const PixelFormatDesc& layout)
{
    // The extra row gives the last row room to overrun as well. Width and height are then set
    // back, while the rows in memory stay wide.
    auto pSurface = CreateSurface(FFALIGN(iWidth, PIXELS_PER_GROUP), iHeight + 1, layout);
    pSurface->w = iWidth;
    pSurface->h = iHeight;
    return pSurface;
}

void MovieDecoder::ConvertPicture(CoreSurface& surface, int iWidth, int iHeight, RowOrder order)
{
    const AVFrame& picture = *m_pPicture;
    const AVPixelFormat format = GetOutputFormat(surface.fmt.GetLayout());
    // sws_getCachedContext returns the old scaler if it still fits, or else frees it and makes
    // another. It must be released first, or reset would free it a second time.
    m_pScaler.reset(sws_getCachedContext(m_pScaler.release(), picture.width, picture.height,
                                         static_cast<AVPixelFormat>(picture.format), iWidth, iHeight, format,
                                         SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!m_pScaler)
        return;

    // For BOTTOM_UP, writing starts at the last row and the negative stride walks upwards: with 3
    // rows, 2, 1, 0.
    uint8_t* const planes[AV_NUM_DATA_POINTERS] = {surface.GetRow(order == TOP_DOWN ? 0 : iHeight - 1)};
    const int strides[AV_NUM_DATA_POINTERS] = {order == TOP_DOWN ? surface.pitch : -surface.pitch};
    sws_scale(m_pScaler.get(), picture.data, picture.linesize, 0, picture.height, planes, strides);
    if (format == AV_PIX_FMT_RGB555)
        SetAlphaBits(surface, iWidth, iHeight);
}
