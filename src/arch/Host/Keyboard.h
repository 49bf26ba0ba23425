#pragma once

#include "core/CoreTimer.h"
#include "input/DeviceInput.h"

#include <memory>
#include <vector>

// The keys pressed and released in the game's window. A key is known by its place on the keyboard, whatever the
// layout, and the desktop's auto-repeat is left out. One thread at a time may use it.
class Keyboard
{
public:
    struct Change
    {
        DeviceButton key;
        bool bDown;
        CoreTimer time;
    };

    // Attaches to the present window: through an X connection of its own if it can, else through SDL's events.
    static std::unique_ptr<Keyboard> Open();
    virtual ~Keyboard() = default;

    // What has happened since the last call, which is being read at `now`. Each change is stamped `now`, or earlier
    // where the window system's own record shows that it came clearly before. Keys that only arrive with the window's
    // update can't be dated so, and have a zero stamp. Never waits.
    virtual std::vector<Change> Read(const CoreTimer& now) = 0;

    // Becomes readable the moment a key changes. Negative if keys only arrive with the window's update.
    virtual int GetDescriptor() const { return -1; }

    // Listens to a new window from now on, as well as to the old one until it closes, so that a key goes unheard
    // neither while the window is made anew nor after it. The keys held stay held, and what has not been read yet is
    // still read, with its times. False if this keyboard can't follow it there: one must be opened anew.
    virtual bool FollowWindow(unsigned long iWindow) = 0;
};
