// How long the game takes to start on a large library, beside the time that `cat` needs to read its cache.

#include "LargeLibrary.h"
#include "course/Course.h"
#include "song/SongManager.h"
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

Figures StartGame(const GameRoot& root)
{
    Figures figures;
    std::optional<TestGame> game;
    figures.fLoadSeconds = Time([&] { game.emplace(root, METRICS); });
    figures.fMegabytes = GetPeakMegabytes();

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
Figures StartInNewProcess(const GameRoot& root)
{
    Figures figures;
    int aiPipe[2];
    if (pipe(aiPipe) != 0)
        throw std::runtime_error("Can't make a pipe");
    const pid_t child = fork();
    if (child == 0)
    {
        figures = StartGame(root);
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

// Gives the time of a start from the cache.
double Measure(int iNumSongs)
{
    const GameRoot root;
    WriteLibrary(root, iNumSongs);
    const double fFirstSeconds = StartInNewProcess(root).fLoadSeconds;

    Figures best{.fLoadSeconds = HUGE_VAL};
    double fCatSeconds = HUGE_VAL;
    for (int i = 0; i < RUNS; ++i)
    {
        best = std::ranges::min(best, StartInNewProcess(root), {}, &Figures::fLoadSeconds);
        fCatSeconds = std::min(fCatSeconds, Time([&] { root.Run("find Cache -type f -exec cat {} + >/dev/null"); }));
    }

    std::printf("%5d songs: first start %.2f s; from the cache %.3f s, %.1f times cat's %.3f s (aim: 10); "
                "%.0f MB (aim: 400); every course's trail %.3f s\n",
                iNumSongs, fFirstSeconds, best.fLoadSeconds, best.fLoadSeconds / fCatSeconds, fCatSeconds,
                best.fMegabytes, best.fTrailSeconds);
    std::fflush(stdout);
    return best.fLoadSeconds;
}
} // namespace

int main()
{
    const double fSmall = Measure(1000);
    const double fLarge = Measure(10000);
    std::printf("Ten times the songs take %.1f times as long (aim: 12)\n", fLarge / fSmall);
}
