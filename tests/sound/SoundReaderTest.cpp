/*
 * Generates sound files, mostly with ffmpeg, opens them through OpenFile, and compares what the
 * readers give with ffmpeg's own decoding, with an earlier straight read, or with samples the test
 * made itself. The parameterised tests run once for each row of a table of encodings, and their
 * SetUp writes the file that the body opens; the other tests build their own. Samples stay
 * interleaved throughout, so an index is a frame number times the channel count. The encoding
 * tests need ffmpeg on the shell's path.
 */
#include "SoundFixture.h"
#include "core/RandomGenerator.h"
#include "sound/CoreSoundReader_FileReader.h"
#include "sound/CoreSoundReader_Preload.h"
#include "sound/CoreSoundReader_Resample.h"

#include <cstring>

using testing::HasSubstr;

namespace
{
// Stops at the first result of zero or less, so an error ends the read just as the end of the
// sound does. Blocks are read whole, so the reader may end up to a block beyond iMaxSamples: a
// limit of 700 takes two full blocks, 1000 samples, and the last 300 are dropped.
Samples Read(CoreSoundReader& reader, size_t iMaxSamples = 10'000'000)
{
    Samples samples;
    int16_t block[500];
    for (int iBytes;
         samples.size() < iMaxSamples && (iBytes = reader.Read(reinterpret_cast<char*>(block), sizeof(block))) > 0;)
        samples.insert(samples.end(), block, block + iBytes / 2);
    // The minimum keeps resize from padding a short read with zeros, which would pass for silence
    // that the reader gave.
    samples.resize(std::min(samples.size(), iMaxSamples));
    return samples;
}

// Compares only the length that both have, and gives 0 when either is empty, so callers check the
// sizes separately.
int GetLargestDifference(std::span<const int16_t> a, std::span<const int16_t> b)
{
    int iLargest = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        iLargest = std::max(iLargest, std::abs(a[i] - b[i]));
    return iLargest;
}

class SoundReader : public testing::Test
{
protected:
    // Noise in bursts over a different tone in each channel, so that a variable rate does vary.
    void Encode(const std::string& sOptions, const std::string& sPath, int iSeconds = 4)
    {
        // The noise is on during every other third of a second. The backslash keeps ffmpeg from
        // ending the filter at the comma, and the single quotes keep the shell away from the
        // parentheses and the bar.
        const ToolResult result =
            root.Run("ffmpeg -v error -y -f lavfi -i 'aevalsrc=0.3*sin(2000*t)+0.2*random(0)*mod(floor(t*3)\\,2)|"
                     "0.3*sin(3100*t*t):d=" +
                     std::to_string(iSeconds) + "' " + sOptions + " " + sPath);
        // A failure here returns from Encode alone. Called from SetUp it also keeps the test body
        // from running; a test that calls Encode itself goes on.
        ASSERT_EQ(result.iStatus, 0) << result.sOutput;
    }

    // Untrimmed, as our reader is.
    Samples DecodeWithFfmpeg(const std::string& sPath, int iChannels)
    {
        // skip_manual makes ffmpeg keep the encoder's delay and padding, without which the two
        // decodings would differ in length. The output is 16-bit samples with no header, so its
        // size halved is the sample count.
        root.Run(std::string("ffmpeg -y ") + (sPath.ends_with("mp3") ? "-flags2 skip_manual" : "") + " -i " + sPath +
                 " -f s16le raw");
        const std::string sRaw = root.ReadFile("raw");
        Samples samples(sRaw.size() / 2);
        std::memcpy(samples.data(), sRaw.data(), sRaw.size());
        if (iChannels == 1)
            return samples;
        // Here iChannels is the number of copies of each sample: with 2, {10, 20} becomes {10, 10,
        // 20, 20}.
        Samples doubled;
        for (const int16_t iSample : samples)
            doubled.insert(doubled.end(), iChannels, iSample);
        return doubled;
    }

    std::unique_ptr<CoreSoundReader> Open(const std::string& sPath)
    {
        return CoreSoundReader_FileReader::OpenFile(sPath, sError);
    }

    // Takes out as many bytes as it puts in, so everything behind the patch keeps its offset.
    void Patch(const std::string& sPath, size_t iOffset, const std::string& sBytes)
    {
        root.WriteFile(sPath, root.ReadFile(sPath).replace(iOffset, sBytes.size(), sBytes));
    }

    GameRoot root;
    CStdStr sError;
};

struct Encoding
{
    const char* szName;
    const char* szPath;
    const char* szOptions;
    // The largest difference allowed in one sample. The value 1, which the two Ogg rows use, also
    // loosens the check of the length to 2048 samples.
    int iTolerance;
    // 2 where a mono file is expected to come out as two equal channels.
    int iCopiesOfEachSample = 1;
    // Samples at the start of our output that ffmpeg's decoding lacks. One MP3 frame holds 1152
    // per channel, so 2304 in stereo.
    int iInfoFrameSamples = 0;
};

// ffmpeg writes a header frame into an MP3 unless -write_xing 0 forbids it. The constant rate row
// expects that frame to be played as sound, the variable rate rows expect it to be left out.
const Encoding ENCODINGS[] = {
    {"Wav16", "a.wav", "", 0},
    {"Wav8Mono", "a.wav", "-ac 1 -c:a pcm_u8 -ar 22050", 0, 2},
    {"Adpcm", "a.wav", "-c:a adpcm_ms", 0},
    {"AdpcmMono", "a.wav", "-ac 1 -c:a adpcm_ms", 0, 2},
    {"Ogg", "a.ogg", "-c:a libvorbis", 1},
    {"OggMono", "a.ogg", "-ac 1 -c:a libvorbis", 1},
    {"Mp3Bare", "a.mp3", "-b:a 128k -write_xing 0", 2},
    {"Mp3WithInfoFrame", "a.mp3", "-b:a 128k", 2, 1, 2 * 1152},
    {"Mp3Variable", "a.mp3", "-q:a 4", 2},
    {"Mp3MonoLowRate", "a.mp3", "-ac 1 -ar 22050 -b:a 32k -write_xing 0", 2, 2},
    {"Mp3LargeTag", "a.mp3", "-q:a 4 -metadata_header_padding 200000 -write_id3v1 1 -metadata title=x", 2},
};

class EncodedFile : public SoundReader, public testing::WithParamInterface<Encoding>
{
    void SetUp() override { Encode(GetParam().szOptions, GetParam().szPath); }
};
// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(, EncodedFile, testing::ValuesIn(ENCODINGS),
                         [](const auto& info) { return info.param.szName; });

TEST_P(EncodedFile, DecodesAsFfmpegDoesAndSeeksToTheSameSamples)
{
    const Encoding& encoding = GetParam();
    const auto pReader = Open(encoding.szPath);
    ASSERT_TRUE(pReader) << sError;
    const int iRate = pReader->GetSampleRate();
    const int iChannels = pReader->GetNumChannels();
    const int iLength = pReader->GetLength();

    // The reference for every seek below. It also leaves pReader at its end, so its first seek has
    // to go backwards.
    const Samples straight = Read(*pReader);
    const Samples expected = DecodeWithFfmpeg(encoding.szPath, encoding.iCopiesOfEachSample);
    // Fatal because subspan below needs at least iInfoFrameSamples samples. A shorter read wraps
    // round to a huge unsigned number and stops here.
    ASSERT_NEAR(straight.size() - encoding.iInfoFrameSamples, expected.size(), encoding.iTolerance == 1 ? 2048 : 0);
    EXPECT_LE(GetLargestDifference(std::span(straight).subspan(encoding.iInfoFrameSamples), expected),
              encoding.iTolerance);
    // Samples over channels over rate are seconds: 352800 / 2 / 44100 is 4, or 4000 ms.
    EXPECT_NEAR(iLength, 1000.0 * straight.size() / iChannels / iRate, 15);

    // The copy has never been past its first frame; the reader itself has been everywhere.
    const auto pCopy = pReader->Copy();
    for (CoreSoundReader* pSeeker : {pCopy.get(), pReader.get()})
    {
        // The order mixes long jumps both ways, the very start and a short step ahead from 1000 to
        // 1020.
        for (const int iMilliseconds : {3500, 20, 2340, 0, 1000, 1020})
        {
            ASSERT_EQ(pSeeker->SetPosition_Accurate(iMilliseconds), iMilliseconds);
            // Multiplying by the channels last keeps the index on a whole frame: 20 ms at 44100 Hz
            // is frame 882, so sample 1764 in stereo.
            const auto first = straight.begin() + int64_t{iMilliseconds} * iRate / 1000 * iChannels;
            EXPECT_TRUE(Read(*pSeeker, 6000) == Samples(first, first + 6000)) << iMilliseconds;
        }
    }

    // A fast seek may land beside its target, so only the length of what remains is checked, to
    // within 150 ms.
    EXPECT_GT(pReader->SetPosition_Fast(2000), 0);
    EXPECT_NEAR(1000.0 * Read(*pReader).size() / iChannels / iRate, iLength - 2000, 150);
    // Beyond the end both kinds of seek give 0, and the reader then has nothing more to read.
    EXPECT_EQ(pReader->SetPosition_Fast(9000), 0);
    EXPECT_EQ(pReader->SetPosition_Accurate(9000), 0);
    EXPECT_THAT(Read(*pReader), testing::IsEmpty());
    EXPECT_EQ(root.GetWarnings(), "");
}

TEST_P(EncodedFile, DamageGivesAnErrorOrSomeSound)
{
    const std::string sWhole = root.ReadFile(GetParam().szPath);
    // The fixed seed gives the same damage on each run, so a failure can be repeated.
    RandomGenerator random(7);
    int iPlayed = 0;
    for (int iCase = 0; iCase < 30; ++iCase)
    {
        // Every third case keeps only a short piece from the start; the added 1 leaves at least
        // one byte to damage. The others lose a little from the end.
        std::string sDamaged =
            sWhole.substr(0, iCase % 3 == 0 ? random.NextInt(300) + 1 : sWhole.size() - random.NextInt(5000));
        // Cases 1, 4, 7 and so on take their damage within the first 100 bytes, where the headers
        // are; the rest take it anywhere.
        const int iReach = iCase % 3 == 1 ? 100 : sDamaged.size();
        for (int i = 0; i < 3; ++i)
            sDamaged[random.NextInt(iReach)] = random.NextInt(256);
        root.WriteFile(GetParam().szPath, sDamaged);

        const auto pReader = Open(GetParam().szPath);
        if (!pReader)
        {
            EXPECT_NE(sError, "");
            continue;
        }
        // No result is checked here, since damage leaves no right answer; the calls only have to
        // return.
        pReader->GetLength();
        pReader->SetPosition_Fast(1500);
        Read(*pReader, 4000);
        pReader->SetPosition_Accurate(700);
        iPlayed += !Read(*pReader).empty();
    }
    // Without this, a reader that refused every file would pass.
    EXPECT_GT(iPlayed, 0);
}

TEST_F(SoundReader, FindsTheRealFormatOrSaysWhyThereIsNone)
{
    Encode("-f ogg", "vorbis.WAV", 1);
    EXPECT_TRUE(Open("vorbis.WAV"));
    EXPECT_THAT(root.GetWarnings(), HasSubstr("File \"vorbis.WAV\" is really ogg"));
    // The .wav name makes ffmpeg put the MP3 data inside a WAV container.
    Encode("-c:a libmp3lame", "wrapped.wav", 1);
    EXPECT_TRUE(Open("wrapped.wav"));

    Encode("-c:a adpcm_ima_wav", "ima.wav", 1);
    Encode("-ac 6", "surround.ogg", 1);
    root.WriteFile("no rate.wav", MakeWav({1, 2}, 2, 0));
    root.WriteFile("no data.wav", MakeWav({}).substr(0, 38));
    root.WriteFile("text.mp3", std::string(60000, 'x'));
    // The first entry spells out std::pair so that the list has an element type; bare braces alone
    // give none.
    for (const auto& [szPath, szError] : {std::pair{"ima.wav", "IMA ADPCM not supported"},
                                          {"surround.ogg", "Unsupported channel count 6"},
                                          {"no rate.wav", "Unsupported sample rate 0"},
                                          {"no data.wav", "No data chunk."},
                                          {"text.mp3", "Unknown file format"}})
    {
        EXPECT_FALSE(Open(szPath));
        EXPECT_EQ(sError, szError);
    }
    // The caller gets the general error, while the reason that the MP3 reader gave goes to the
    // log.
    EXPECT_THAT(root.GetLog(), HasSubstr("Format mp3 failed: Can't find data (not an MP3 stream?)"));
}

TEST_F(SoundReader, Mp3WhoseXingFrameCountsNoFramesStillPlaysAndSeeks)
{
    Encode("-q:a 4", "a.mp3");
    const Samples whole = Read(*Open("a.mp3"));
    // Behind the four letters come four bytes of flags and then the frame count, hence the 8.
    Patch("a.mp3", root.ReadFile("a.mp3").find("Xing") + 8, std::string(4, '\0'));

    const auto pReader = Open("a.mp3");
    EXPECT_TRUE(Read(*pReader) == whole);
    EXPECT_NEAR(pReader->GetLength(), 4000, 100);
    EXPECT_EQ(pReader->SetPosition_Fast(1000), 1000);
    // One second of stereo at 44100 Hz is 88200 samples.
    EXPECT_TRUE(Read(*pReader) == Samples(whole.begin() + 2 * 44100, whole.end()));
}

TEST_F(SoundReader, OggKeepsItsTimeOverAHoleAndReportsAChangeOfChannels)
{
    // The duration is in microseconds. Pages of a tenth of a second keep the hole small.
    Encode("-page_duration 100000", "a.ogg");
    const std::string sStereo = root.ReadFile("a.ogg");
    const Samples whole = Read(*Open("a.ogg"));
    Patch("a.ogg", sStereo.size() / 2, "damage");
    const Samples holed = Read(*Open("a.ogg"));
    ASSERT_EQ(holed.size(), whole.size());
    EXPECT_GT(GetLargestDifference(holed, whole), 0);
    // The last half second must match exactly, which it would not if the sound after the hole had
    // moved.
    EXPECT_EQ(GetLargestDifference(std::span(holed).last(44100), std::span(whole).last(44100)), 0);

    Encode("-ac 1", "mono.ogg", 1);
    // Ogg files joined end to end form one valid chained stream.
    root.WriteFile("chain.ogg", sStereo + root.ReadFile("mono.ogg"));
    const auto pReader = Open("chain.ogg");
    // The second stream is met only by reading up to it, so the error is there only after this.
    Read(*pReader);
    EXPECT_EQ(pReader->GetError(), "File \"chain.ogg\" changes channel count from 2 to 1; not supported");
}

TEST_F(SoundReader, PreloadsUpToItsLimitAndCopiesMoveApart)
{
    Samples samples = MakeTone(440, 4);
    // Two samples, one stereo frame, over the limit; the second file fits it exactly.
    samples.resize(CoreSoundReader_Preload::MAX_BYTES / 2 + 2);
    root.WriteFile("long.wav", MakeWav(samples));
    samples.resize(CoreSoundReader_Preload::MAX_BYTES / 2);
    root.WriteFile("fits.wav", MakeWav(samples));

    CoreSoundReader_Preload preload;
    auto pSource = Open("long.wav");
    EXPECT_FALSE(preload.Open(pSource));
    // A refused source stays with the caller, who can still play it directly.
    EXPECT_TRUE(pSource);
    pSource = Open("fits.wav");
    ASSERT_TRUE(preload.Open(pSource));

    preload.SetPosition_Accurate(1000);
    // The copy starts at the original's position, one second in, and must stay there when the
    // original moves past the end.
    const auto pCopy = preload.Copy();
    EXPECT_EQ(preload.SetPosition_Accurate(5000), 0);
    EXPECT_THAT(Read(preload), testing::IsEmpty());
    EXPECT_TRUE(Read(*pCopy) == Samples(samples.begin() + 2 * 44100, samples.end()));
}

TEST_F(SoundReader, EveryResamplerKeepsTheToneAndItsWholeLength)
{
    constexpr int UNKNOWN_QUALITY = 7;
    const Samples expected = MakeTone(200, 0.5);
    for (const int iRate : {8000, 22050, 48000, 500000})
    {
        root.WriteFile("a.wav", MakeWav(MakeTone(200, 0.5, iRate), 1, iRate));
        // Create has to give a working resampler even for a number it does not know.
        for (const int iQuality : {0, 1, 2, UNKNOWN_QUALITY})
        {
            SCOPED_TRACE(testing::Message() << iRate << " Hz at quality " << iQuality);
            const auto pResampler = CoreSoundReader_Resample::Create(iQuality);
            pResampler->Open(Open("a.wav"));
            pResampler->SetSampleRate(44100);
            // Moves the resampler on before it goes back to 0, so that anything left over from the
            // first read would spoil the comparison.
            Read(*pResampler, 1000);
            pResampler->SetPosition_Fast(0);

            const Samples stereo = Read(*pResampler);
            Samples left;
            // The source is mono and the output stereo, so every second sample is enough.
            for (size_t i = 0; i < stereo.size(); i += 2)
                left.push_back(stereo[i]);
            ASSERT_NEAR(left.size(), expected.size(), 100);

            // Linear interpolation lags by one input sample.
            EXPECT_LT(GetLargestDifference(left, expected), iQuality == 0 ? 1400 : 400);
            // The resampler is at its end by now, yet its copy is expected to play from the start,
            // unlike a preload's copy.
            EXPECT_TRUE(Read(*pResampler->Copy()) == stereo);
        }
    }
}
} // namespace
