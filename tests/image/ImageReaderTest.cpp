/*
 * Decodes pictures made by ImageMagick and compares them with what ImageMagick itself reads from
 * the same file, then feeds the loaders damaged, refused and truncated files, and finally checks
 * the writers and the raw dump. The fixture gives each test a fresh GameRoot, in which Convert
 * creates files and Load writes bytes and decodes them. Load leaves its reason in m_sError, which
 * the refusal tests read straight afterwards. Formats that decode share two parameterized tests,
 * driven by the table of images.
 */
#include "display/CoreTextureManager.h"
#include "file/CoreFile.h"
#include "image/CoreSurfaceUtils.h"
#include "image/CoreSurface_Load.h"
#include "support/GameRoot.h"
#include "support/HasOnce.h"
#include "support/TestDisplay.h"

#include <random>

using namespace CoreSurfaceUtils;
using namespace std::string_literals;
using testing::HasSubstr;

namespace
{
// Odd widths need row padding; a height of 16 ends the first pass of an interlaced GIF exactly.
const std::string PICTURE = "-seed 7 -size 37x16 plasma:fractal ";
// Clears alpha in a 9 by 5 block from column 3, row 2, leaving the rest opaque; this is on-off
// transparency, which a GIF can hold.
const std::string HOLE = "-alpha set -region 9x5+3+2 -channel A -evaluate set 0 +channel +region ";
// Alpha rises from 0 in the first column towards opaque in the last, so the picture needs graded
// alpha.
const std::string FADE = "-alpha set -channel A -fx i/w +channel ";

struct ImageCase
{
    const char* szFile;
    // The file's name is appended directly, so the text must end in a space or in a format prefix
    // such as BMP3:.
    std::string sArguments; // ImageMagick's, up to the file's name
    // The depth of the loaded surface, not of the file: one- and four-bit BMPs widen to 8, and a
    // PNG24 becomes 32.
    int iBitsPerPixel;
    // Zero demands exact pixels; only the 48-bit PNG, which is reduced to bytes, and the lossy
    // JPEGs allow a difference.
    int iTolerance = 0;
};

// Besides the plain formats there are cases for bit packing, interlacing and transparent keys. The
// noise of full-table.gif hardly repeats, so its LZW codes run up to the format's limit of 4096.
const ImageCase IMAGES[] = {
    {"1.bmp", PICTURE + "-monochrome -compress none BMP3:", 8},
    {"4.bmp", PICTURE + "-colors 16 -compress none BMP3:", 8},
    {"8.bmp", PICTURE + "-colors 200 -compress none BMP3:", 8},
    {"24.bmp", PICTURE + "-depth 8 -compress none BMP3:", 24},
    {"core.bmp", PICTURE + "-colors 16 -compress none BMP2:", 8},
    {"plain.gif", PICTURE, 8},
    {"transparent.gif", PICTURE + HOLE, 8},
    {"interlaced.gif", PICTURE + "-interlace GIF ", 8},
    {"low.gif", "-seed 7 -size 9x3 plasma: -interlace GIF ", 8},
    {"full-table.gif", "-seed 7 -size 150x100 xc: +noise Random ", 8},
    {"gray.png", PICTURE + "-colorspace Gray -depth 8 ", 8},
    {"gray2.png", PICTURE + "-colorspace Gray -depth 2 -define png:color-type=0 -define png:bit-depth=2 ", 8},
    {"gray-key.png", "-size 8x4 gradient: -depth 2 -transparent white -define png:color-type=0 ", 8},
    {"gray-alpha.png", PICTURE + "-colorspace Gray " + FADE + "-depth 8 ", 32},
    {"paletted.png", PICTURE + HOLE + "PNG8:", 8},
    {"rgb.png", PICTURE + "PNG24:", 32},
    {"rgb-key.png", PICTURE + "-fill red -draw 'rectangle 2,2 6,6' -transparent red PNG24:", 32},
    {"rgba.png", PICTURE + FADE + "PNG32:", 32},
    {"deep.png", PICTURE + "PNG48:", 32, 1},
    {"interlaced.png", PICTURE + "-interlace PNG PNG24:", 32},
    {"color.jpg", PICTURE, 24, 2},
    {"gray.jpg", PICTURE + "-colorspace Gray ", 8, 2},
};

// GoogleTest finds this by argument type and names a failing case by its file instead of dumping
// the struct's bytes.
void PrintTo(const ImageCase& image, std::ostream* pStream)
{
    *pStream << image.szFile;
}

class ImageFileTest : public testing::Test
{
protected:
    // A failed command is recorded with its output but does not stop the test; what could be read
    // is still returned.
    std::string Convert(const std::string& sArguments, const std::string& sFile)
    {
        const ToolResult result = m_Root.Run("convert " + sArguments + sFile);
        EXPECT_EQ(result.iStatus, 0) << result.sOutput;
        return m_Root.ReadFile(sFile);
    }

    // Clears the last error first, so text found in m_sError afterwards belongs to this file.
    std::unique_ptr<CoreSurface> Load(const std::string& sFile, const std::string& sBytes)
    {
        m_Root.WriteFile(sFile, sBytes);
        m_sError.clear();
        return CoreSurface_Load::LoadFile(sFile, m_sError);
    }

    // The largest difference in any channel from what ImageMagick reads. Invisible pixels may have any colour.
    int GetDifferenceFromFile(const CoreSurface& surface, const std::string& sFile)
    {
        const std::string sPixels = Convert(sFile + " -depth 8 RGBA:", "expected.raw");
        // A picture of another size gives INT_MAX, which exceeds any tolerance. The check also
        // keeps the loop below within the expected bytes.
        if (sPixels.size() != surface.w * surface.h * sizeof(CoreSurfaceColor))
            return INT_MAX;

        int iLargest = 0;
        // The raw output is four bytes per pixel in the order red, green, blue, alpha, which
        // CoreSurfaceColor must match.
        const auto* pExpected = reinterpret_cast<const CoreSurfaceColor*>(sPixels.data());
        for (int y = 0; y < surface.h; ++y)
            for (int x = 0; x < surface.w; ++x, ++pExpected)
                for (int c = pExpected->a == 0 ? CHANNEL_A : CHANNEL_R; c < NUM_COLOR_CHANNELS; ++c)
                    iLargest = std::max(iLargest, std::abs(GetRGBAVAt(surface, x, y)[c] - (*pExpected)[c]));
        return iLargest;
    }

    GameRoot m_Root;
    CStdStr m_sError;
};

class ImageFormatTest : public ImageFileTest, public testing::WithParamInterface<ImageCase>
{
};

// Overwrites as many bytes as the patch has, so the length and later offsets stay the same. A
// patch with zero bytes needs the s suffix: a plain "\0" would convert to an empty string and
// change nothing.
std::string Patched(std::string sBytes, size_t iOffset, const std::string& sPatch)
{
    return sBytes.replace(iOffset, sPatch.size(), sPatch);
}
} // namespace

INSTANTIATE_TEST_SUITE_P(MadeByImageMagick, ImageFormatTest, testing::ValuesIn(IMAGES));

TEST_P(ImageFormatTest, DecodesToTheSamePixels)
{
    const ImageCase& image = GetParam();
    const auto pSurface = Load(image.szFile, Convert(image.sArguments, image.szFile));
    ASSERT_TRUE(pSurface) << m_sError;
    EXPECT_EQ(pSurface->fmt.BitsPerPixel, image.iBitsPerPixel);
    EXPECT_LE(GetDifferenceFromFile(*pSurface, image.szFile), image.iTolerance);

    // With the last argument true only the size is compared, as the pixels need not have been
    // decoded.
    const auto pHeader = CoreSurface_Load::LoadFile(image.szFile, m_sError, true);
    ASSERT_TRUE(pHeader);
    EXPECT_EQ(std::pair(pHeader->w, pHeader->h), std::pair(pSurface->w, pSurface->h));
}

TEST_P(ImageFormatTest, DamageGivesAnErrorOrAPicture)
{
    const std::string sWhole = Convert(GetParam().sArguments, GetParam().szFile);
    // A fixed seed makes the same damage on each run, so a failure can be repeated.
    std::mt19937 random(1);
    for (size_t i = 0; i < 60; ++i)
    {
        // The headers get half of the damage.
        std::string sFlipped = sWhole;
        // Flips one bit of one byte. Odd rounds choose among the first 48 bytes, even rounds in
        // the whole file.
        sFlipped[random() % std::min<size_t>(sWhole.size(), i % 2 ? 48 : SIZE_MAX)] ^= 1 << random() % 8;
        // The first 30 rounds also cut the file to 0 to 29 bytes, starting with an empty one;
        // later rounds cut at a random length. Either a surface or an error text will do, but
        // failing without a reason will not.
        for (const std::string& sBytes : {sFlipped, sWhole.substr(0, i < 30 ? i : random() % sWhole.size())})
            EXPECT_TRUE(Load(GetParam().szFile, sBytes) || !m_sError.empty());
    }
}

TEST_F(ImageFileTest, FileWithTheWrongExtensionLoadsWithAWarning)
{
    // The bytes are a PNG stored under a JPEG name, so loading them means going by content.
    EXPECT_TRUE(Load("a.jpg", Convert(PICTURE, "a.png")));
    EXPECT_THAT(m_Root.GetWarnings(), HasSubstr("File \"a.jpg\" is really png"));
}

TEST_F(ImageFileTest, RefusedFilesSayWhy)
{
    // An uncompressed BMP has its width at byte 18, height at 22 and compression at 30, all
    // little-endian. TrueColor avoids a palette, so the bytes from 54, right after the headers,
    // are read as the red mask once the compression is 3.
    const std::string sBmp = Convert("-size 4x4 xc:red -type TrueColor BMP3:", "a.bmp");
    // The 13 bytes of a GIF's signature and screen description, 4 by 4 and without a colour table.
    // An image block must follow, and sGifImage is its ten-byte start, with the height at offset
    // 7.
    const std::string sGifStart = "GIF89a\4\0\4\0\0\0\0"s;
    const std::string sGifImage = ",\0\0\0\0\4\0\4\0\0"s;
    // Sizes are patched in low byte first: 0, 0, 0x10, 1 is 0x01100000, or 17825792, and FC FF FF
    // FF is -4, the sign of a top-down BMP. The mask FF 03 has ten bits, too wide for a byte
    // channel. The GIF comment block announces 0x20 = 32 bytes, but only five follow.
    const std::pair<std::string, const char*> cases[] = {
        {"just some text", "Unknown file format"},
        {Patched(sBmp, 30, "\1"), "unsupported compression 1"},
        {Patched(sBmp, 18, "\0"s), "invalid image size 0x4"},
        {Patched(sBmp, 18, "\xFF\xFF\xFF\x7F"), "invalid image size 2147483647x4"},
        {Patched(sBmp, 18, "\0\0\x10\x01"s), "invalid image size 17825792x4"},
        {Patched(sBmp, 22, "\xFC\xFF\xFF\xFF"), "top-down"},
        {Patched(Patched(sBmp, 30, "\3"), 54, "\xFF\x03\0\0"s), "bit fields wider"},
        {sBmp.substr(0, sBmp.size() - 1), "unexpected end of file"},
        {sGifStart + ";", "only 0 image found in file"},
        {sGifStart + "!\xFE\x20short", "EOF / read error on image data"},
        {sGifStart + sGifImage + "\x0C", "invalid LZW code size 12"},
        {sGifStart + Patched(sGifImage, 7, "\0"s) + "\2", "invalid image size 4x0"},
    };
    for (const auto& [sBytes, szError] : cases)
    {
        EXPECT_FALSE(Load("bad.dat", sBytes)) << szError;
        EXPECT_THAT(m_sError, HasSubstr(szError));
    }

    EXPECT_FALSE(CoreSurface_Load::LoadFile("missing.png", m_sError));
    EXPECT_EQ(m_sError, "No such file or directory");
}

TEST_F(ImageFileTest, AFileOfAKnownFormatThatItsReaderRefusesSaysWhy)
{
    // As some picture editors save them: ImageMagick stores CMYK as YCCK, and without the Adobe transform as CMYK.
    const std::string sYcck = Convert("-size 8x8 xc:red -colorspace CMYK ", "ycck.jpg");
    // The Adobe segment comes right after the two-byte start marker, which puts its transform byte
    // at 0x11.
    const std::string sCmyk = Patched(sYcck, 0x11, "\0"s);
    const std::string sPng = Convert("-size 4x4 xc:red PNG24:", "a.png");
    // Turning the Adobe marker into a frame header makes the letters "Adobe" its precision, height
    // and width, and the zero after them its number of components, hence an empty image. Zeroing
    // the PNG's width leaves the old checksum in place, so the checksum is what fails.
    const std::pair<std::string, const char*> cases[] = {
        {sYcck, "Color format \"YCCK\" not supported"},
        {sCmyk, "Color format \"CMYK\" not supported"},
        {Patched(sYcck, 2, "\xFF\xC0"), "Empty JPEG image (DNL not supported)"},
        {Patched(sPng, 16, "\0\0\0\0"s), "IHDR: CRC error"},
    };
    for (const auto& [sBytes, szError] : cases)
    {
        // Whatever the name says.
        for (const char* szName : {"bad.jpg", "bad.png", "bad.dat"})
        {
            EXPECT_FALSE(Load(szName, sBytes)) << szError;
            EXPECT_EQ(m_sError, szError) << szName;
        }
    }

    // Where a picture shows, the warning names the file and the reason.
    m_Root.WriteFile("cmyk.jpg", sCmyk);
    const TestDisplay display;
    // The texture itself is of no interest and is released at once; loading it is what logs the
    // warning.
    TEXTUREMAN->UnloadTexture(TEXTUREMAN->LoadTexture(CoreTextureID("cmyk.jpg")));
    EXPECT_THAT(m_Root.GetWarnings(), HasSubstr("cmyk.jpg: Color format \"CMYK\" not supported"));
}

// As a download or a copy that stopped: the picture keeps its size, and shows what there is of it.
TEST_F(ImageFileTest, AFileThatEndsEarlyShowsItsStartWithOneWarning)
{
    const std::string sPicture = "-seed 7 -size 160x96 plasma:fractal ";
    const std::string sJpeg = Convert(sPicture, "whole.jpg");
    const std::string sGif = Convert(sPicture, "whole.gif");
    const auto pWholeJpeg = Load("whole.jpg", sJpeg);
    const auto pWholeGif = Load("whole.gif", sGif);
    ASSERT_TRUE(pWholeJpeg && pWholeGif);
    // Comes before the truncated loads, as those log the very words that whole files must not
    // cause.
    EXPECT_THAT(m_Root.GetWarnings(), testing::Not(HasSubstr("ends early")));

    // The marker takes two bytes and the header of a three-component scan twelve, hence 14.
    const size_t iJpegData = sJpeg.find("\xFF\xDA") + 14; // where the scan's header ends
    const std::pair<std::string, std::string> cases[] = {
        {"half.jpg", sJpeg.substr(0, sJpeg.size() / 2)},
        {"header.jpg", sJpeg.substr(0, iJpegData)},
        {"half.gif", sGif.substr(0, sGif.size() / 2)},
    };
    for (const auto& [sFile, sBytes] : cases)
    {
        // The second load must succeed like the first but not repeat the warning, which is counted
        // after both.
        for (int i = 0; i < 2; ++i)
        {
            const auto pSurface = Load(sFile, sBytes);
            ASSERT_TRUE(pSurface) << sFile << ": " << m_sError;
            EXPECT_EQ(std::pair(pSurface->w, pSurface->h), std::pair(160, 96)) << sFile;
            // The first row, at least, is all there.
            const CoreSurface& whole = sFile.ends_with(".gif") ? *pWholeGif : *pWholeJpeg;
            // header.jpg has no scan data at all, so only its size can be compared.
            for (int x = 0; x < whole.w && sFile != "header.jpg"; ++x)
            {
                EXPECT_EQ(GetRGBAVAt(*pSurface, x, 0), GetRGBAVAt(whole, x, 0)) << sFile << " " << x;
            }
        }
        const std::string sWarning = "The picture \"" + sFile + "\" ends early; only the part before its end is shown.";
        const std::string sWarnings = m_Root.GetWarnings();
        EXPECT_THAT(sWarnings, HasOnce(sWarning)) << sFile;
    }

    // Cut before the picture begins, there is nothing to show.
    EXPECT_FALSE(Load("start.jpg", sJpeg.substr(0, 100)));
    EXPECT_THAT(m_sError, HasSubstr("the file ends early"));
}

TEST_F(ImageFileTest, GifCodeBeyondTheTableEndsThePicture)
{
    // Three-bit codes: clear, 1, then 7 while the next free code is 6, then 1.
    const auto pSurface = Load("a.gif", "GIF89a\3\0\1\0\0\0\0,\0\0\0\0\3\0\1\0\0\2\2\xCC\x03\0;"s);
    ASSERT_TRUE(pSurface) << m_sError;
    EXPECT_THAT(std::vector(pSurface->pixels, pSurface->pixels + 3), testing::ElementsAre(1, 0, 0));
}

TEST_F(ImageFileTest, XpmText)
{
    // The header gives width 2, height 1, three colours and two characters per pixel, so the row
    // "bbaa" is pixel bb, then aa. The null ends the list.
    const char* lines[] = {"2 1 3 2", "aa c #FF8000", "nn c None", "bb c #000010", "bbaa", nullptr};
    const auto pSurface = CoreSurface_Load_XPM(lines, m_sError);
    ASSERT_TRUE(pSurface) << m_sError;
    EXPECT_EQ(GetRGBAVAt(*pSurface, 0, 0), (CoreSurfaceColor{0, 0, 0x10, 0xFF}));
    EXPECT_EQ(GetRGBAVAt(*pSurface, 1, 0), (CoreSurfaceColor{0xFF, 0x80, 0, 0xFF}));

    // A colour defined as None is not among the known ones, so a row using "nn" is refused. A null
    // in place of the row ends the list too soon.
    const std::pair<const char*, const char*> badRows[] = {
        {"bbnn", "1x0 is unknown color \"nn\""},
        {"bba", "row 0 is not expected length (3 != 4)"},
        {nullptr, "short file"},
    };
    for (const auto& [szRow, szError] : badRows)
    {
        // Index 4 is the picture's only row, after the header and three colours.
        lines[4] = szRow;
        EXPECT_FALSE(CoreSurface_Load_XPM(lines, m_sError));
        EXPECT_EQ(m_sError, szError);
    }
}

TEST_F(ImageFileTest, WrittenFilesAreReadByImageMagick)
{
    // The odd width needs padding in a BMP: 301 * 3 = 903 bytes are not a multiple of four.
    const auto pSurface = Load("in.png", Convert(PICTURE + "-resize 301x200! PNG24:", "in.png"));
    {
        // The block closes the files, so that what was written is complete before ImageMagick
        // reads it.
        CoreFile bmp("out.bmp", CoreFile::WRITE), high("high.jpg", CoreFile::WRITE), low("low.jpg", CoreFile::WRITE);
        EXPECT_TRUE(SaveBMP(*pSurface, bmp));
        EXPECT_TRUE(SaveJPEG(*pSurface, high, true));
        EXPECT_TRUE(SaveJPEG(*pSurface, low, false));
    }
    EXPECT_EQ(GetDifferenceFromFile(*pSurface, "out.bmp"), 0);
    EXPECT_LE(GetDifferenceFromFile(*pSurface, "high.jpg"), 12);
    EXPECT_EQ(m_Root.Run("identify -format '%Q ' high.jpg low.jpg").sOutput, "100 70 ");
}

TEST_F(ImageFileTest, WritersReportAFullDisk)
{
    // The picture is made before the disk fills up, so only the writers meet the limit. Noise
    // hardly compresses, which keeps the JPEG large too.
    const auto pSurface = Load("in.png", Convert("-size 200x200 xc: +noise Random PNG24:", "in.png"));
    const FullDisk disk(10000);
    CoreFile bmp("out.bmp", CoreFile::WRITE), jpeg("out.jpg", CoreFile::WRITE);
    EXPECT_FALSE(SaveBMP(*pSurface, bmp));
    EXPECT_FALSE(SaveJPEG(*pSurface, jpeg, true));
    EXPECT_FALSE(SaveSurface(*pSurface, "out.dump"));
}

TEST_F(ImageFileTest, RawDumpComesBackOrIsRefused)
{
    for (const char* szFormat : {"PNG32:", "PNG8:"})
    {
        ASSERT_TRUE(SaveSurface(*Load("in.png", Convert(PICTURE + HOLE + szFormat, "in.png")), "dump"));
        const auto pSurface = LoadSurface("dump");
        ASSERT_TRUE(pSurface);
        EXPECT_EQ(GetDifferenceFromFile(*pSurface, "in.png"), 0);
    }

    // The last round left the palettized dump, with 37 pixels of one byte to a row. Setting byte 8
    // to 0x26 claims a pitch of 38, which the log must report.
    const std::string sDump = m_Root.ReadFile("dump");
    for (const std::string& sDamaged :
         {sDump.substr(0, sDump.size() - 1), Patched(sDump, 4, "\0"s), Patched(sDump, 7, "\x80"),
          Patched(sDump, 8, "\x26"), Patched(sDump, 28, "\0"s), Patched(sDump, 28, "\x0C"), Patched(sDump, 32, "\1\1")})
    {
        m_Root.WriteFile("dump", sDamaged);
        EXPECT_FALSE(LoadSurface("dump"));
    }
    EXPECT_THAT(m_Root.GetLog(), HasSubstr("expected pitch 38, got 37 (8bpp, 37 width)"));
}
