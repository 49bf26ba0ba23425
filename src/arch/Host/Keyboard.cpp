#include "arch/Host/Keyboard.h"

#include "arch/Host/KeyTable.h"
#include "arch/Host/Keyboard_X11.h"
#include "arch/LowLevelWindow/SdlUtil.h"

#include <SDL.h>

namespace
{
class Keyboard_SDL : public Keyboard
{
public:
    Keyboard_SDL() { SetQueueing(SDL_ENABLE); }
    ~Keyboard_SDL() override { SetQueueing(SDL_IGNORE); }

    // SDL hands keys over as the window is updated, and gives them no time but that.
    std::vector<Change> Read(const CoreTimer&) override
    {
        std::vector<Change> changes;
        SDL_Event event;
        while (PeepSdlEvent(event, SDL_KEYDOWN, SDL_KEYUP))
        {
            if (!event.key.repeat)
                changes.push_back(
                    {SdlScancodeToKey(event.key.keysym.scancode), event.type == SDL_KEYDOWN, CoreZeroTimer});
        }
        return changes;
    }

    // SDL's events go on from one window to the next.
    bool FollowWindow(unsigned long) override { return true; }

private:
    static void SetQueueing(int iState)
    {
        SDL_EventState(SDL_KEYDOWN, iState);
        SDL_EventState(SDL_KEYUP, iState);
    }
};
} // namespace

std::unique_ptr<Keyboard> Keyboard::Open()
{
    if (auto pKeyboard = OpenX11Keyboard(GetSdlWindowHandle()))
        return pKeyboard;
    return std::make_unique<Keyboard_SDL>();
}
