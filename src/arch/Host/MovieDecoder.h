#pragma once

#include "core/CStdStr.h"
#include "file/CoreFile.h"

#include <memory>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct AVStream;
struct CoreSurface;
struct PixelFormatDesc;
struct SwsContext;

// The pictures of a movie file, in the order in which they are shown, decoded by FFmpeg. It reads through the virtual
// file system and opens nothing but that one file. To start again, make a new one. One thread at a time.
class MovieDecoder
{
public:
    enum Result
    {
        FAILED = -1, // a damaged packet was dropped; the next call reads on
        END = 0,
        PICTURE = 1
    };

    enum RowOrder
    {
        TOP_DOWN,
        BOTTOM_UP
    };

    // These two throw CoreException: for a file that is no movie, and for one whose video can't be decoded.
    explicit MovieDecoder(const CStdStr& sPath);
    void OpenCodec();

    // The current picture stays until another comes, so the last one is there after END too.
    Result GetFrame();

    // Of the current picture. Times are in seconds, and the first picture is number 0 at time 0.
    int GetFrameNumber() const { return m_iFrameNumber; }
    float GetTimestamp() const;
    float GetFrameDelay() const { return m_fLastFrameDelay; }
    int GetWidth() const;
    int GetHeight() const;

    CStdStr GetCodecName() const;
    int GetBitRate() const;
    CStdStr GetPixelFormatName() const;

    // A surface to convert into: FFmpeg writes whole groups of pixels, so it has room past the end of its rows.
    // The layout is LAYOUT_BGRA, LAYOUT_RGB, LAYOUT_BGR or LAYOUT_A1R5G5B5.
    static std::unique_ptr<CoreSurface> CreatePictureSurface(int iWidth, int iHeight, const PixelFormatDesc& layout);
    // Scales the current picture into the top left of such a surface, opaque.
    void ConvertPicture(CoreSurface& surface, int iWidth, int iHeight, RowOrder order = TOP_DOWN);

private:
    struct Free
    {
        void operator()(AVCodecContext* p) const;
        void operator()(AVFormatContext* p) const;
        void operator()(AVFrame* p) const;
        void operator()(AVIOContext* p) const;
        void operator()(AVPacket* p) const;
        void operator()(SwsContext* p) const;
    };
    template <class T>
    using Owned = std::unique_ptr<T, Free>;

    int OpenInput();
    int SendNextPacket();
    void StampPicture();

    CStdStr m_sPath;
    CoreFile m_File;
    Owned<AVIOContext> m_pIO;
    Owned<AVFormatContext> m_pInput;
    AVStream* m_pStream = nullptr;
    Owned<AVCodecContext> m_pCodec;
    Owned<AVPacket> m_pPacket;
    Owned<AVFrame> m_pPicture;
    Owned<AVFrame> m_pDecoded; // what the codec gives up, before it becomes the current picture
    Owned<SwsContext> m_pScaler;

    bool m_bFlushing = false; // the file has ended, and the codec gives up the pictures it held back
    int m_iFrameNumber = -1;
    double m_fTimestamp = 0;
    double m_fTimestampOffset = 0;
    float m_fLastFrameDelay = 0;
};
