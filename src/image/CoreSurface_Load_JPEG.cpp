/*
 * Decodes a JPEG file through libjpeg into a gray palettized or an RGB surface. The library pulls
 * its input through callbacks that read the file in chunks, and reports trouble through callbacks
 * that store the message and, for errors, jump back into the reader. How the first chunk begins
 * decides whether a failure means another format or a broken file. Data that ends early can still
 * give a picture, which is then marked as cut short.
 */
#include "image/ImageFile.h"

#include "core/StringUtil.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include <jerror.h>

using namespace CoreSurfaceUtils;

namespace
{
constexpr JOCTET START_OF_IMAGE = 0xD8;

// libjpeg leaves by longjmp on an error, so everything with a destructor is a member: the frames that it jumps over
// hold none.
class JpegReader
{
public:
    explicit JpegReader(CoreFile& file) : m_File(file)
    {
        // jpeg_create_decompress clears the structure but keeps client_data and err, so both can
        // be set here and even an error during creation finds this object. The src pointer is
        // cleared, so ReadHeader sets it afterwards.
        m_Info.client_data = this;
        m_Info.err = jpeg_std_error(&m_ErrorManager);
        m_ErrorManager.output_message = KeepMessage;
        m_ErrorManager.error_exit = ExitWithError;

        m_Source.init_source = m_Source.term_source = [](j_decompress_ptr) {};
        m_Source.fill_input_buffer = FillBuffer;
        m_Source.skip_input_data = SkipData;
        m_Source.resync_to_restart = jpeg_resync_to_restart;
    }

    ~JpegReader() { jpeg_destroy_decompress(&m_Info); }

    // Null on failure.
    std::unique_ptr<CoreSurface> Read()
    {
        // An error inside libjpeg comes back to this setjmp with a nonzero value. A half-filled
        // m_pSurface then stays in the reader and is freed with it.
        if (setjmp(m_JumpTarget) != 0 || !ReadHeader())
            return nullptr;
        ReadRows();
        return std::move(m_pSurface);
    }

    const CStdStr& GetError() const { return m_sError; }
    // Whether the file turned out to be a JPEG file, so that a failure is this reader's to explain.
    bool IsJpeg() const { return m_bIsJpeg; }
    // Whether the data ran out before the picture's end, so that the rest of it was made up.
    bool IsCutShort() const { return m_bCutShort; }

private:
    bool ReadHeader()
    {
        jpeg_create_decompress(&m_Info);
        m_Info.src = &m_Source;
        jpeg_read_header(&m_Info, TRUE);

        const J_COLOR_SPACE space = m_Info.jpeg_color_space;
        if (space == JCS_CMYK || space == JCS_YCCK)
        {
            m_sError = FormatString("Color format \"%s\" not supported", space == JCS_CMYK ? "CMYK" : "YCCK");
            return false;
        }
        // Belongs between reading the header, which picks a default, and starting to decompress,
        // which acts on the choice. GetLayout depends on it too.
        m_Info.out_color_space = space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;

        if (!IsValidSurfaceSize(m_Info.image_width, m_Info.image_height, GetLayout().bpp))
        {
            m_sError = DescribeInvalidSize(m_Info.image_width, m_Info.image_height);
            return false;
        }
        return true;
    }

    PixelFormatDesc GetLayout() const
    {
        return m_Info.out_color_space == JCS_GRAYSCALE ? LAYOUT_PALETTIZED : LAYOUT_RGB;
    }

    void ReadRows()
    {
        // This call computes output_width and output_height, so the surface can't be created
        // earlier.
        jpeg_start_decompress(&m_Info);
        m_pSurface = CreateSurface(m_Info.output_width, m_Info.output_height, GetLayout());
        if (m_pSurface->fmt.IsPalettized())
            *m_pSurface->fmt.palette = CoreSurfacePalette::GrayRamp();

        // libjpeg advances output_scanline itself. FillBuffer never returns FALSE, so reading
        // doesn't pause for lack of input.
        while (m_Info.output_scanline < m_Info.output_height)
        {
            JSAMPROW pRow = m_pSurface->GetRow(m_Info.output_scanline);
            jpeg_read_scanlines(&m_Info, &pRow, 1);
        }
        jpeg_finish_decompress(&m_Info);
    }

    template <class Info>
    static JpegReader& Self(Info* pInfo)
    {
        return *static_cast<JpegReader*>(pInfo->client_data);
    }

    static void KeepMessage(j_common_ptr pInfo)
    {
        char szMessage[JMSG_LENGTH_MAX];
        pInfo->err->format_message(pInfo, szMessage);
        // The latest message wins, so an error replaces a warning that came before it.
        Self(pInfo).m_sError = szMessage;
    }

    [[noreturn]] static void ExitWithError(j_common_ptr pInfo)
    {
        KeepMessage(pInfo);
        std::longjmp(Self(pInfo).m_JumpTarget, 1);
    }

    static boolean FillBuffer(j_decompress_ptr pInfo)
    {
        JpegReader& self = Self(pInfo);
        int iGot = self.m_File.Read(self.m_Buffer, sizeof(self.m_Buffer));
        if (iGot <= 0)
        {
            // An empty file has nothing to show. The jump leaves m_bIsJpeg false, so the result is
            // an unknown format.
            if (self.m_bStartOfFile)
                ERREXIT(pInfo, JERR_INPUT_EMPTY);

            // Show as much as there is of a file that was cut short.
            WARNMS(pInfo, JWRN_JPEG_EOF);
            self.m_bCutShort = true;
            // A made-up end-of-image marker lets libjpeg finish the picture instead of waiting for
            // more data.
            self.m_Buffer[0] = 0xFF;
            self.m_Buffer[1] = JPEG_EOI;
            iGot = 2;
        }

        // A JPEG file starts with its start-of-image marker.
        if (self.m_bStartOfFile)
            self.m_bIsJpeg = iGot >= 2 && self.m_Buffer[0] == 0xFF && self.m_Buffer[1] == START_OF_IMAGE;

        self.m_Source.next_input_byte = self.m_Buffer;
        self.m_Source.bytes_in_buffer = iGot;
        self.m_bStartOfFile = false;
        return TRUE;
    }

    static void SkipData(j_decompress_ptr pInfo, long iBytes)
    {
        if (iBytes <= 0)
            return;

        JpegReader& self = Self(pInfo);
        // What is buffered is dropped from the buffer and the rest is skipped in the file. With
        // 100 bytes buffered, skipping 300 empties the buffer and seeks 200 ahead, and the next
        // read refills it.
        const long iBuffered = std::min<long>(iBytes, self.m_Source.bytes_in_buffer);
        self.m_Source.next_input_byte += iBuffered;
        self.m_Source.bytes_in_buffer -= iBuffered;
        self.m_File.SeekFromCurrent(iBytes - iBuffered);
    }

    CoreFile& m_File;
    JOCTET m_Buffer[4096];
    bool m_bStartOfFile = true;
    bool m_bIsJpeg = false;
    bool m_bCutShort = false;

    jpeg_decompress_struct m_Info{};
    jpeg_error_mgr m_ErrorManager{};
    // Starts with no bytes buffered, so libjpeg's first read calls FillBuffer.
    jpeg_source_mgr m_Source{};
    std::jmp_buf m_JumpTarget;

    std::unique_ptr<CoreSurface> m_pSurface;
    CStdStr m_sError;
};
} // namespace

OpenResult CoreSurface_Load_JPEG(CoreFile& file, std::unique_ptr<CoreSurface>& pSurface, bool, CStdStr& sError)
{
    JpegReader reader(file);
    pSurface = reader.Read();
    if (pSurface)
        return reader.IsCutShort() ? OPEN_CUT_SHORT : OPEN_OK;

    sError = reader.IsCutShort() ? "the file ends early: " + reader.GetError() : reader.GetError();
    return reader.IsJpeg() ? OPEN_FAILED : OPEN_UNKNOWN_FORMAT;
}
