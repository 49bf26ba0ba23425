// How long the game takes to start on a large library: the first start, which reads every song folder and writes the
// cache, beside the starts from the cache, and those beside the time that `cat` needs to read the cache. A first start
// on one thread then checks that the songs are read side by side without changing anything: its cache, its list of
// songs and its log must be those of the first start on all cores, byte for byte.
// usage: bench_library [NUMBER_OF_SONGS...]

#include "LargeLibrary.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/SongReader.h"
#include "support/LibraryFixture.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr int RUNS = 3;
constexpr const char* METRICS = "[CatalogXml]\nShowStepsTypeDance-single=1\nShowStepsTypeDance-double=1\n";

double GetPeakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string sWord;
    double fKilobytes = 0;
    while (status >> sWord && sWord != "VmHWM:")
        continue;
    status >> fKilobytes;
    return fKilobytes / 1024;
}

struct Figures
{
    double fLoadSeconds = 0;
    double fTrailSeconds = 0;
    double fMegabytes = 0;
};

// Where a start keeps its list of songs and its log, without the times.
struct Record
{
    const char* szName = nullptr;
    int iThreads = 0; // 0: the preference's default
};

void WriteRecord(const GameRoot& root, const char* szName, std::string_view sLogBefore)
{
    std::string sSongs;
    for (const Song* pSong : SONGMAN->GetAllSongs())
        sSongs += pSong->GetSongDir() + "\n";
    root.WriteFile(std::string(szName) + ".songs", sSongs);

    // From the cache index's start to the end of the songs, but for the threads that read them and the time taken.
    std::string sLog;
    bool bLoading = false;
    for (const CStdStr& sLine : SplitString(root.GetLog().substr(sLogBefore.size()), "\n"))
    {
        const size_t iTimeEnd = sLine.find(": ");
        const CStdStr sText = sLine.substr(iTimeEnd == CStdStr::npos ? 0 : iTimeEnd + 2);
        bLoading |= sText.starts_with("Cache format is out of date");
        if (sText.starts_with("Found "))
            break;
        if (bLoading && !sText.starts_with("Starting thread: Song reader"))
            sLog += sText + "\n";
    }
    root.WriteFile(std::string(szName) + ".log", sLog);
}

Figures StartGame(const GameRoot& root, const Record& record)
{
    SongReader::SetNumThreads(record.iThreads);
    const std::string sLogBefore = root.GetLog();

    Figures figures;
    std::optional<TestGame> game;
    figures.fLoadSeconds = Time([&] { game.emplace(root, METRICS); });
    figures.fMegabytes = GetPeakMegabytes();
    if (record.szName)
        WriteRecord(root, record.szName, sLogBefore);

    std::vector<Course*> vpCourses;
    SONGMAN->GetAllCourses(vpCourses, true);
    figures.fTrailSeconds = Time(
        [&]
        {
            for (const Course* pCourse : vpCourses)
                pCourse->GetTrail(STEPS_TYPE_DANCE_SINGLE);
        });
    return figures;
}

// Each start is a process of its own, so that it inherits neither directory listings nor a peak of memory.
Figures StartInNewProcess(const GameRoot& root, const Record& record = {})
{
    Figures figures;
    int aiPipe[2];
    if (pipe(aiPipe) != 0)
        throw std::runtime_error("Can't make a pipe");
    const pid_t child = fork();
    if (child == 0)
    {
        figures = StartGame(root, record);
        _exit(write(aiPipe[1], &figures, sizeof figures) != sizeof figures);
    }
    close(aiPipe[1]);
    const bool bFinished = read(aiPipe[0], &figures, sizeof figures) == sizeof figures;
    close(aiPipe[0]);
    waitpid(child, nullptr, 0);
    if (!bFinished)
        throw std::runtime_error("The game didn't start");
    return figures;
}

// Empty when the first start on one thread made the same cache, song list and log as the one on all cores.
std::string CompareWithOneThread(const GameRoot& root, double& fSeconds)
{
    root.Run("rm -rf Cache");
    fSeconds = StartInNewProcess(root, {"one-thread", 1}).fLoadSeconds;
    const std::string sDifferences =
        root.Run("diff -r all-cores.cache Cache && cmp all-cores.songs one-thread.songs && "
                 "diff all-cores.log one-thread.log")
            .sOutput;
    const auto countLines = [](const std::string& sText) { return std::ranges::count(sText, '\n'); };
    std::printf("(compared %zd files of the cache, %zd songs and %zd lines of the log)\n",
                countLines(root.Run("find Cache -type f").sOutput), countLines(root.ReadFile("one-thread.songs")),
                countLines(root.ReadFile("one-thread.log")));
    return sDifferences;
}

// Gives the time of a start from the cache.
double Measure(int iNumSongs)
{
    const GameRoot root;
    WriteLibrary(root, iNumSongs);
    const double fFirstSeconds = StartInNewProcess(root, {"all-cores"}).fLoadSeconds;
    root.Run("cp -a Cache all-cores.cache");

    Figures best{.fLoadSeconds = HUGE_VAL};
    double fCatSeconds = HUGE_VAL;
    for (int i = 0; i < RUNS; ++i)
    {
        best = std::ranges::min(best, StartInNewProcess(root), {}, &Figures::fLoadSeconds);
        fCatSeconds = std::min(fCatSeconds, Time([&] { root.Run("find Cache -type f -exec cat {} + >/dev/null"); }));
    }

    std::printf("%5d songs: first start %.2f s, %.1f times the start from the cache (aim: 5); from the cache %.3f s, "
                "%.1f times cat's %.3f s (aim: 10); %.0f MB (aim: 400); every course's trail %.3f s\n",
                iNumSongs, fFirstSeconds, fFirstSeconds / best.fLoadSeconds, best.fLoadSeconds,
                best.fLoadSeconds / fCatSeconds, fCatSeconds, best.fMegabytes, best.fTrailSeconds);
    std::fflush(stdout);

    double fOneThreadSeconds = 0;
    const std::string sDifferences = CompareWithOneThread(root, fOneThreadSeconds);
    std::printf("%5d songs: first start on one thread %.2f s, %.1f times that on all cores; its cache, song list and "
                "log are %s\n",
                iNumSongs, fOneThreadSeconds, fOneThreadSeconds / fFirstSeconds,
                sDifferences.empty() ? "the same" : ("DIFFERENT:\n" + sDifferences.substr(0, 2000)).c_str());
    std::fflush(stdout);
    return best.fLoadSeconds;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
    {
        for (int i = 1; i < argc; ++i)
            Measure(std::stoi(argv[i]));
        return 0;
    }
    const double fSmall = Measure(1000);
    const double fLarge = Measure(10000);
    std::printf("Ten times the songs take %.1f times as long (aim: 12)\n", fLarge / fSmall);
}
