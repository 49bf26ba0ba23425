// The game's half of input.py: opens a window on $DISPLAY, reads keys through long frames, and prints for each press
// its stamp and the time at which a frame saw it, in seconds on the monotonic clock. Escape ends it. With
// --unthreaded, the keys are read only by the frames.

#include "arch/LowLevelWindow/LowLevelWindow.h"
#include "core/PrefsManager.h"
#include "input/CoreInput.h"
#include "input/InputFilter.h"
#include "support/GameRoot.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{
constexpr unsigned FRAME_MICROSECONDS = 100'000;

// False after Escape.
bool PrintPresses()
{
    std::vector<InputEvent> events;
    INPUTFILTER->Update(0);
    INPUTFILTER->GetInputEvents(events);

    for (const InputEvent& event : events)
    {
        if (event.button == KEY_ESC)
            return false;
        const std::chrono::duration<double> now = std::chrono::steady_clock::now().time_since_epoch();
        const double fStamp = now.count() - event.ts.SecondsSince();
        if (event.type == IET_FIRST_PRESS)
            std::printf("press %.6f %.6f\n", fStamp, now.count());
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    const GameRoot root;
    PREFSMAN->m_bThreadedInput = !(argc > 1 && std::strcmp(argv[1], "--unthreaded") == 0);
    const std::unique_ptr<LowLevelWindow> pWindow = MakeLowLevelWindow();
    bool bNewDevice = false;
    pWindow->TryVideoMode({.bpp = 32}, bNewDevice);

    InputFilter filter;
    INPUTFILTER = &filter;
    CoreInput input;
    INPUTMAN = &input;

    std::puts("ready");
    std::fflush(stdout);
    while (PrintPresses())
        SleepMicroseconds(FRAME_MICROSECONDS);
}
