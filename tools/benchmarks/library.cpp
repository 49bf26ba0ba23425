// How long the game takes to start on a large library: the first start, which reads every song folder and writes the
// cache, beside the starts from the cache, and those beside the time that `cat` needs to read the cache; on an idle
// machine, then beside 4 and 8 busy loops of other programs. A first start on one thread then tells what the reader
// threads gain, and checks that they read the songs side by side without changing anything: its cache, its list of
// songs, its catalog and the lines that the loading wrote to the log must be those of the first start on all cores,
// byte for byte. Lines that other threads log meanwhile are left out.
// usage: bench_library [NUMBER_OF_SONGS...]
//        bench_library --repeat ROUNDS NUMBER_OF_SONGS
// The second form makes first starts on 1, 2 and 8 threads with every core busy, each compared with the first.

#include "BusyMachine.h"
#include "LargeLibrary.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/SongReader.h"
#include "support/LibraryFixture.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <span>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr int RUNS = 3;
constexpr unsigned BUSY_LOOPS[] = {0, 4, 8};
constexpr int REPEATED_THREADS[] = {1, 2, 8};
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

// Where a first start keeps its cache, list of songs, catalog and log, without the times.
struct Record
{
    const char* szName = nullptr;
    int iThreads = 0; // 0: the preference's default
};

void WriteRecord(const GameRoot& root, const char* szName, const std::vector<CStdStr>& asLoadingLines)
{
    std::string sSongs;
    for (const Song* pSong : SONGMAN->GetAllSongs())
        sSongs += pSong->GetSongDir() + "\n";
    root.WriteFile(std::string(szName) + ".songs", sSongs);

    // From the cache index's start to the end of the songs, but for the threads that read them.
    std::string sLog;
    bool bLoading = false;
    for (const CStdStr& sLine : asLoadingLines)
    {
        bLoading |= sLine.starts_with("Cache format is out of date");
        if (sLine.starts_with("Found "))
            break;
        if (bLoading && !sLine.starts_with("Starting thread: Song reader"))
            sLog += sLine + "\n";
    }
    root.WriteFile(std::string(szName) + ".log", sLog);
    root.Run(FormatString("rm -rf %s.cache && cp -a Cache %s.cache && cp Data/Catalog.xml %s.catalog", szName, szName,
                          szName));
}

Figures StartGame(const GameRoot& root, const Record& record)
{
    SongReader::SetNumThreads(record.iThreads);
    // The loading runs on this thread.
    std::vector<CStdStr> asLoadingLines;
    CoreLog::CopyThisThreadsLines([&](const CStdStr& sLine) { asLoadingLines.push_back(sLine); });

    Figures figures;
    std::optional<TestGame> game;
    figures.fLoadSeconds = Time([&] { game.emplace(root, METRICS); });
    figures.fMegabytes = GetPeakMegabytes();
    CoreLog::CopyThisThreadsLines(nullptr);
    if (record.szName)
        WriteRecord(root, record.szName, asLoadingLines);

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

// A start that finds no cache, which it records.
double FirstStart(const GameRoot& root, const Record& record)
{
    root.Run("rm -rf Cache");
    return StartInNewProcess(root, record).fLoadSeconds;
}

// Empty when two first starts made the same cache, song list, catalog and loading log.
std::string CompareRecords(const GameRoot& root, const char* szOne, const char* szOther)
{
    return root
        .Run(FormatString("diff -r %1$s.cache %2$s.cache && cmp %1$s.songs %2$s.songs && "
                          "cmp %1$s.catalog %2$s.catalog && diff %1$s.log %2$s.log",
                          szOne, szOther))
        .sOutput;
}

std::string DescribeComparison(const std::string& sDifferences)
{
    return sDifferences.empty() ? "the same" : "DIFFERENT:\n" + sDifferences.substr(0, 2000);
}

std::string GetLoadAverage()
{
    std::ifstream loadavg("/proc/loadavg");
    std::string sOneMinute;
    loadavg >> sOneMinute;
    return sOneMinute;
}

// Gives the time of a start from the cache.
double Measure(const GameRoot& root, int iNumSongs, unsigned iBusyLoops)
{
    const std::optional<BusyMachine> busy = iBusyLoops > 0 ? std::make_optional<BusyMachine>(iBusyLoops) : std::nullopt;
    const std::string sBeside = iBusyLoops > 0 ? FormatString("beside %u busy loops", iBusyLoops) : "idle";
    const std::string sLoadBefore = GetLoadAverage();
    const double fFirstSeconds = FirstStart(root, {"all-cores"});

    Figures best{.fLoadSeconds = HUGE_VAL};
    double fCatSeconds = HUGE_VAL;
    for (int i = 0; i < RUNS; ++i)
    {
        best = std::ranges::min(best, StartInNewProcess(root), {}, &Figures::fLoadSeconds);
        fCatSeconds = std::min(fCatSeconds, Time([&] { root.Run("find Cache -type f -exec cat {} + >/dev/null"); }));
    }

    std::printf("%5d songs %s (load %s): first start %.2f s, %.1f times the start from the cache (aim: 5); from the "
                "cache %.3f s, %.1f times cat's %.3f s (aim: 10); %.0f MB (aim: 400); every course's trail %.3f s\n",
                iNumSongs, sBeside.c_str(), sLoadBefore.c_str(), fFirstSeconds, fFirstSeconds / best.fLoadSeconds,
                best.fLoadSeconds, best.fLoadSeconds / fCatSeconds, fCatSeconds, best.fMegabytes, best.fTrailSeconds);
    std::fflush(stdout);

    const double fOneThreadSeconds = FirstStart(root, {"one-thread", 1});
    const auto countLines = [](const std::string& sText) { return std::ranges::count(sText, '\n'); };
    std::printf("%5d songs %s (load %s): first start on one thread %.2f s, %.1f times that on all cores; its cache "
                "(%zd files), song list (%zd songs), catalog and loading log (%zd lines) are %s\n",
                iNumSongs, sBeside.c_str(), GetLoadAverage().c_str(), fOneThreadSeconds,
                fOneThreadSeconds / fFirstSeconds, countLines(root.Run("find Cache -type f").sOutput),
                countLines(root.ReadFile("one-thread.songs")), countLines(root.ReadFile("one-thread.log")),
                DescribeComparison(CompareRecords(root, "all-cores", "one-thread")).c_str());
    std::fflush(stdout);
    return best.fLoadSeconds;
}

double MeasureEachLoad(int iNumSongs, std::span<const unsigned> aiBusyLoops)
{
    const GameRoot root;
    WriteLibrary(root, iNumSongs);
    double fIdleSeconds = 0;
    for (const unsigned iBusyLoops : aiBusyLoops)
    {
        const double fSeconds = Measure(root, iNumSongs, iBusyLoops);
        if (iBusyLoops == 0)
            fIdleSeconds = fSeconds;
    }
    return fIdleSeconds;
}

// Whether first starts on different numbers of threads, with every core busy, always leave the same.
void Repeat(int iRounds, int iNumSongs)
{
    const GameRoot root;
    WriteLibrary(root, iNumSongs);
    const BusyMachine busy;
    int iDifferent = 0;
    for (int iRound = 0; iRound < iRounds; ++iRound)
    {
        for (const int iThreads : REPEATED_THREADS)
        {
            const bool bFirst = iRound == 0 && iThreads == REPEATED_THREADS[0];
            const double fSeconds = FirstStart(root, {bFirst ? "first" : "again", iThreads});
            const std::string sDifferences = bFirst ? "" : CompareRecords(root, "first", "again");
            iDifferent += !sDifferences.empty();
            std::printf("%5d songs, round %d on %d threads (load %s): first start %.2f s; %s\n", iNumSongs, iRound + 1,
                        iThreads, GetLoadAverage().c_str(), fSeconds,
                        bFirst ? "the one that the others are compared with"
                               : DescribeComparison(sDifferences).c_str());
            std::fflush(stdout);
        }
    }
    std::printf("%d of %zu first starts differed from the first\n", iDifferent,
                iRounds * std::size(REPEATED_THREADS) - 1);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && argv[1] == std::string_view("--repeat"))
    {
        Repeat(std::stoi(argv[2]), std::stoi(argv[3]));
        return 0;
    }
    if (argc > 1)
    {
        for (int i = 1; i < argc; ++i)
            MeasureEachLoad(std::stoi(argv[i]), BUSY_LOOPS);
        return 0;
    }
    const double fSmall = MeasureEachLoad(1000, std::span(BUSY_LOOPS).first(1));
    const double fLarge = MeasureEachLoad(10000, BUSY_LOOPS);
    std::printf("Ten times the songs take %.1f times as long (aim: 12)\n", fLarge / fSmall);
}
