/*
 * Compresses a surface to JPEG with libjpeg, one row at a time. The pixels are first brought to
 * the RGB layout, then libjpeg fills a small buffer that is written to the file each time it is
 * full and once more at the end. Write errors don't stop the compression; they show in the final
 * result.
 */
#include "image/CoreSurfaceUtils.h"

#include "image/ImageFile.h"

#include <cstdio>

#include <jpeglib.h>

namespace
{
constexpr int LOW_QUALITY = 70;
constexpr int HIGH_QUALITY = 100;

// Hands libjpeg's output to a file. A failed write is remembered, since libjpeg can't be told of it.
class FileDestination : public jpeg_destination_mgr
{
public:
    explicit FileDestination(CoreFile& file) : m_File(file)
    {
        StartOver();
        init_destination = [](j_compress_ptr) {};
        empty_output_buffer = [](j_compress_ptr pInfo) -> boolean
        {
            // libjpeg calls this with the whole buffer used, whatever free_in_buffer says, so the
            // full size is written.
            Self(pInfo).Write(BUFFER_SIZE);
            return TRUE;
        };
        // The last part is rarely full: with 4000 bytes free, 96 are written.
        term_destination = [](j_compress_ptr pInfo) { Self(pInfo).Write(BUFFER_SIZE - pInfo->dest->free_in_buffer); };
    }

    bool Succeeded() const { return m_bSucceeded; }

private:
    static constexpr int BUFFER_SIZE = 4096;

    static FileDestination& Self(j_compress_ptr pInfo) { return *static_cast<FileDestination*>(pInfo->dest); }

    void StartOver()
    {
        next_output_byte = m_Buffer;
        free_in_buffer = BUFFER_SIZE;
    }

    void Write(int iBytes)
    {
        // After one failure nothing more is written, but the buffer is still emptied so that
        // libjpeg can run to its end.
        m_bSucceeded = m_bSucceeded && CoreSurfaceUtils::WriteExactly(m_File, m_Buffer, iBytes);
        StartOver();
    }

    CoreFile& m_File;
    JOCTET m_Buffer[BUFFER_SIZE];
    bool m_bSucceeded = true;
};
} // namespace

bool CoreSurfaceUtils::SaveJPEG(const CoreSurface& surface, CoreFile& file, bool bHighQuality)
{
    // Without a converted copy, the surface itself is used as it is.
    const auto pConverted = ConvertSurface(surface, surface.w, surface.h, LAYOUT_RGB);
    const CoreSurface& image = pConverted ? *pConverted : surface;

    jpeg_error_mgr errorManager;
    jpeg_compress_struct info{};
    info.err = jpeg_std_error(&errorManager);
    jpeg_create_compress(&info);
    info.image_width = image.w;
    info.image_height = image.h;
    info.input_components = image.fmt.BytesPerPixel;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, which must be set before this, and they would
    // overwrite a quality set earlier.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, bHighQuality ? HIGH_QUALITY : LOW_QUALITY, TRUE);

    FileDestination destination(file);
    info.dest = &destination;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // libjpeg only reads the row.
        JSAMPROW pRow = const_cast<JSAMPROW>(image.GetRow(info.next_scanline));
        jpeg_write_scanlines(&info, &pRow, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    // Only meaningful after jpeg_finish_compress, which writes the last part through
    // term_destination.
    return destination.Succeeded() && file.Flush() != -1;
}
