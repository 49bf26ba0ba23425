// The reported position against the time at which clicks are heard, for each device driver, on an idle machine and
// with every core kept busy by other programs; and the readers' decoding time beside the bare libraries'. The
// argument is the number of seconds to play on each driver, each way.

#include "BusyMachine.h"
#include "core/CoreTimer.h"
#include "sound/CoreSound.h"
#include "sound/CoreSoundManager.h"
#include "sound/CoreSoundReader_FileReader.h"
#include "support/GameRoot.h"
#include "support/TestSoundCard.h"
#include "support/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mad.h>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace
{
constexpr int RATE = 44100;
constexpr int16_t CLICK = 20000;
// Under the clicks, so that a gap in the sound shows as silence.
constexpr int16_t HUM = 1000;
constexpr int FRAME_MICROSECONDS = 4000;

struct Reading
{
    double fTime;
    double fPosition;
};

double Quantile(std::span<const double> values, double fShare)
{
    std::vector<double> sorted(values.begin(), values.end());
    std::ranges::sort(sorted);
    return sorted[static_cast<size_t>(fShare * (sorted.size() - 1))];
}

// A click in the middle of every second.
std::string MakeClicks(int iSeconds)
{
    std::vector<int16_t> samples(iSeconds * RATE, HUM);
    for (size_t i = RATE / 2; i < samples.size(); i += RATE)
        samples[i] = CLICK;
    return MakeWav(samples, 1);
}

std::vector<Reading> PlayAndWatch(const char* szDriver)
{
    CoreSoundManager manager;
    SOUNDMAN = &manager;
    manager.Init(szDriver);

    CoreSound sound;
    sound.Load("clicks.wav");
    sound.Play();

    std::vector<Reading> readings;
    for (; sound.IsPlaying(); SleepMicroseconds(FRAME_MICROSECONDS), manager.Update(0))
    {
        CoreTimer when;
        const float fPosition = sound.GetPositionSeconds(nullptr, &when);
        readings.push_back({when.Minus(CoreZeroTimer), fPosition});
    }
    return readings;
}

// The sink hands a packet to its monitor as it plays it. Most packets arrive within a tenth of a millisecond of that;
// some come late, when the recorder was kept waiting, and some early, when the sink rendered ahead. So the median of
// the packets' origins dates the recording. The sink's clock runs at its own rate against ours, so the origins slope,
// and the median is taken along that slope, over the two seconds of packets after a click. Only later packets are
// looked at: where the recorder lost data, the origins of the packets before are too early for those after.
struct Origin
{
    double fArrival;
    double fOrigin; // when the recording's first frame was played, by this packet
};

// The slope of the origins: Theil and Sen's median of the slopes between the median origins of each second.
double FindSinkDrift(const std::vector<Origin>& origins)
{
    constexpr double MIN_SPAN_SECONDS = 2;

    std::vector<Origin> medians;
    for (size_t i = 0, j = 0; i < origins.size(); i = j)
    {
        std::vector<double> ofSecond;
        for (j = i;
             j < origins.size() && static_cast<int>(origins[j].fArrival) == static_cast<int>(origins[i].fArrival); ++j)
            ofSecond.push_back(origins[j].fOrigin);
        medians.push_back({origins[(i + j) / 2].fArrival, Quantile(ofSecond, 0.5)});
    }

    std::vector<double> slopes;
    for (size_t i = 0; i < medians.size(); ++i)
    {
        for (size_t j = i + 1; j < medians.size(); ++j)
        {
            const double fSpan = medians[j].fArrival - medians[i].fArrival;
            if (fSpan >= MIN_SPAN_SECONDS)
                slopes.push_back((medians[j].fOrigin - medians[i].fOrigin) / fSpan);
        }
    }
    return slopes.empty() ? 0 : Quantile(slopes, 0.5);
}

std::vector<double> FindClickTimes(const std::vector<TestSoundCard::Packet>& packets)
{
    constexpr double NEARBY_SECONDS = 2;

    std::vector<Origin> origins;
    std::vector<std::pair<size_t, double>> clicks;
    int64_t iFrame = 0;
    for (const TestSoundCard::Packet& packet : packets)
    {
        const double fArrival = packet.iTime / 1e6;
        origins.push_back({fArrival, fArrival - static_cast<double>(iFrame) / RATE});
        for (const int16_t iSample : packet.samples)
        {
            if (iSample > CLICK / 2)
                clicks.emplace_back(origins.size() - 1, static_cast<double>(iFrame) / RATE);
            ++iFrame;
        }
    }

    const double fDrift = FindSinkDrift(origins);
    std::vector<double> times;
    for (const auto& [iPacket, fSeconds] : clicks)
    {
        const double fArrival = origins[iPacket].fArrival;
        std::vector<double> nearby;
        for (size_t i = iPacket; i < origins.size() && origins[i].fArrival <= fArrival + NEARBY_SECONDS; ++i)
            nearby.push_back(origins[i].fOrigin - fDrift * (origins[i].fArrival - fArrival));
        times.push_back(Quantile(nearby, 0.5) + fSeconds);
    }
    return times;
}

// The breaks in what was heard, from the sound's first frame to its last.
struct Gaps
{
    int iCount = 0;
    int iFrames = 0;
};

Gaps FindGaps(const std::vector<TestSoundCard::Packet>& packets)
{
    std::vector<int16_t> heard;
    for (const TestSoundCard::Packet& packet : packets)
        heard.insert(heard.end(), packet.samples.begin(), packet.samples.end());
    const auto isSilent = [](int16_t iSample) { return std::abs(iSample) < HUM / 2; };
    const auto first = std::ranges::find_if_not(heard, isSilent);
    const auto last = std::find_if_not(heard.rbegin(), heard.rend(), isSilent).base();

    Gaps gaps;
    for (auto it = first; it < last; ++it)
    {
        if (!isSilent(*it))
            continue;
        gaps.iCount += it == first || !isSilent(it[-1]);
        ++gaps.iFrames;
    }
    return gaps;
}

// What the system granted the threads that play, as the log says.
void PrintPriorities(const GameRoot& root)
{
    std::printf("The threads that play got:\n");
    std::istringstream log(root.GetLog());
    std::set<std::string> printed;
    for (std::string sLine; std::getline(log, sLine);)
    {
        sLine = sLine.substr(sLine.find(' ') + 1);
        for (const char* szGot : {": real-time scheduling", ": niceness", ": the normal priority"})
        {
            if (sLine.find(szGot) != std::string::npos && printed.insert(sLine).second)
                std::printf("    %s\n", sLine.c_str());
        }
    }
}

int CountLoggedUnderruns(const GameRoot& root, size_t iLogStart)
{
    int iUnderruns = 0;
    const std::string sLog = root.GetLog();
    for (size_t i = iLogStart; (i = sLog.find("underrun", i)) != std::string::npos; ++i)
        ++iUnderruns;
    return iUnderruns;
}

void MeasurePosition(const GameRoot& root, const char* szDriver, bool bBusy)
{
    const size_t iLogStart = root.GetLog().size();
    TestSoundCard card(root);
    std::vector<Reading> readings;
    {
        const std::optional<BusyMachine> busy = bBusy ? std::make_optional<BusyMachine>() : std::nullopt;
        readings = PlayAndWatch(szDriver);
    }
    SOUNDMAN = nullptr;
    const std::vector<TestSoundCard::Packet> packets = card.Unplug();
    const std::vector<double> clickTimes = FindClickTimes(packets);
    const Gaps gaps = FindGaps(packets);

    // Each reading near a click, against the position that the click proves. The game opens its stream long before
    // a song starts, when the server's estimate of the delay has settled.
    constexpr double SETTLING_SECONDS = 16;
    std::vector<double> errors;
    std::vector<double> settledErrors;
    for (const double fHeard : clickTimes)
    {
        for (const Reading& reading : readings)
        {
            if (std::abs(reading.fTime - fHeard) >= 0.25)
                continue;
            errors.push_back(1000 * std::remainder(reading.fPosition - 0.5 - (reading.fTime - fHeard), 1));
            if (fHeard >= readings.front().fTime + SETTLING_SECONDS)
                settledErrors.push_back(errors.back());
        }
    }
    const char* szWhen = bBusy ? "under load: " : "";
    if (errors.empty())
        return void(std::printf("%s%-15s nothing was heard\n", szWhen, szDriver));

    const double fMedian = Quantile(errors, 0.5);
    const auto CountClose = [&](const std::vector<double>& among)
    {
        const auto iClose =
            std::ranges::count_if(among, [&](double fError) { return std::abs(fError - fMedian) <= 1; });
        return 100.0 * iClose / std::max<size_t>(among.size(), 1);
    };
    const size_t iQuarter = errors.size() / 4;
    const double fDrift =
        Quantile(std::span(errors).last(iQuarter), 0.5) - Quantile(std::span(errors).first(iQuarter), 0.5);

    std::printf("%s%-15s %+5.1f ms from the clicks, %5.1f %% of readings within 1 ms of that (%5.1f %% after the "
                "first %.0f s), drift %+.2f ms, %i underruns (%i frames of silence heard; %i logged)\n",
                szWhen, szDriver, fMedian, CountClose(errors), CountClose(settledErrors), SETTLING_SECONDS, fDrift,
                gaps.iCount, gaps.iFrames, CountLoggedUnderruns(root, iLogStart));
    std::fflush(stdout);
}

void DecodeWithReader(const char* szPath)
{
    CStdStr sError;
    const std::unique_ptr<CoreSoundReader> pReader = CoreSoundReader_FileReader::OpenFile(szPath, sError);
    alignas(int16_t) char buffer[1024];
    while (pReader->Read(buffer, sizeof(buffer)) > 0)
        continue;
}

void DecodeWithVorbisfile(const char* szPath)
{
    OggVorbis_File stream;
    ov_fopen(szPath, &stream);
    char buffer[4096];
    for (int iLink = 0; ov_read(&stream, buffer, sizeof(buffer), 0, 2, 1, &iLink) > 0;)
        continue;
    ov_clear(&stream);
}

void DecodeWithMad(const std::string& sData)
{
    mad_stream stream;
    mad_frame frame;
    mad_synth synth;
    mad_stream_init(&stream);
    mad_frame_init(&frame);
    mad_synth_init(&synth);
    mad_stream_buffer(&stream, reinterpret_cast<const unsigned char*>(sData.data()), sData.size());
    while (mad_frame_decode(&frame, &stream) == 0 || MAD_RECOVERABLE(stream.error))
        mad_synth_frame(&synth, &frame);
    mad_frame_finish(&frame);
    mad_stream_finish(&stream);
}

float TimeBestOfFive(const std::function<void()>& work)
{
    float fBest = INFINITY;
    for (int i = 0; i < 5; ++i)
    {
        const CoreTimer start;
        work();
        fBest = std::min(fBest, start.SecondsSince());
    }
    return fBest;
}

void CompareDecoding(const GameRoot& root, const char* szPath, const std::function<void()>& bareLibrary)
{
    root.Run(std::string("ffmpeg -f lavfi -i anoisesrc=d=120:c=pink:r=44100 -ac 2 -b:a 160k ") + szPath);
    const float fOurs = TimeBestOfFive([&] { DecodeWithReader(szPath); });
    const float fBare = TimeBestOfFive(bareLibrary);
    std::printf("%-15s %5.0f ms for two minutes   (bare library: %.0f ms; %.2f times)\n", szPath, fOurs * 1000,
                fBare * 1000, fOurs / fBare);
}
} // namespace

int main(int argc, char** argv)
{
    const GameRoot root;
    root.WriteFile("clicks.wav", MakeClicks(argc > 1 ? std::atoi(argv[1]) : 60));
    for (const bool bBusy : {false, true})
    {
        if (bBusy)
            std::printf("With %u busy loops at the normal priority:\n", BusyMachine::CountUsableCores());
        for (const char* szDriver : {"DirectSound", "DirectSound-sw", "WaveOut"})
            MeasurePosition(root, szDriver, bBusy);
    }
    PrintPriorities(root);

    CompareDecoding(root, "noise.ogg", [] { DecodeWithVorbisfile("noise.ogg"); });
    CompareDecoding(root, "noise.mp3", [&] { DecodeWithMad(root.ReadFile("noise.mp3")); });
}
