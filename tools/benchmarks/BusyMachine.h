// Other programs that keep cores busy.
#pragma once

#include <algorithm>
#include <csignal>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Loops of other processes at the normal priority, one for every core that this process may run on unless told how
// many, while it lives. The loops may run on the same cores, so a benchmark pinned to a few cores keeps its load there.
class BusyMachine
{
public:
    explicit BusyMachine(unsigned iLoops = CountUsableCores())
    {
        for (unsigned i = 0; i < iLoops; ++i)
        {
            const pid_t iChild = fork();
            if (iChild == 0)
            {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                volatile unsigned iSpin = 0;
                while (true)
                    iSpin = iSpin + 1;
            }
            m_viChildren.push_back(iChild);
        }
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

    ~BusyMachine()
    {
        for (const pid_t iChild : m_viChildren)
            kill(iChild, SIGKILL);
        for (const pid_t iChild : m_viChildren)
            waitpid(iChild, nullptr, 0);
    }

    static unsigned CountUsableCores()
    {
        cpu_set_t cores;
        if (sched_getaffinity(0, sizeof(cores), &cores) == 0)
            return std::max(CPU_COUNT(&cores), 1);
        return std::max(std::thread::hardware_concurrency(), 1u);
    }

private:
    std::vector<pid_t> m_viChildren;
};
