// Other programs that keep cores busy.
#pragma once

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Loops of other processes at the normal priority, one for every core unless told how many, while it lives.
class BusyMachine
{
public:
    explicit BusyMachine(unsigned iLoops = std::max(std::thread::hardware_concurrency(), 1u))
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

private:
    std::vector<pid_t> m_viChildren;
};
