#pragma once

#include "display/VideoModeParams.h"

#include <memory>

// The game's window with its OpenGL context. Main thread only.
class LowLevelWindow
{
public:
    struct Size
    {
        int iWidth = 0;
        int iHeight = 0;
    };

    virtual ~LowLevelWindow() = default;

    // An OpenGL entry point, or null.
    virtual void* GetProcAddress(const char* szName) const = 0;
    // Empty on success, else the reason; another mode may then be tried. Throws CoreException if none can work.
    // bNewDeviceOut tells that the context is new, and whatever the old one held is gone.
    virtual CStdStr TryVideoMode(const VideoModeParams& p, bool& bNewDeviceOut) = 0;
    virtual void SwapBuffers() = 0;
    // Tells the game of focus changes and of a request to quit, and DISPLAY of a new size.
    virtual void Update(float /*fDeltaTime*/) {}

    // The mode last asked for, with the size to which the user has since dragged the window.
    virtual VideoModeParams GetVideoModeParams() const = 0;
    // In pixels. It differs from the mode's size in full screen, on a monitor that has only larger modes.
    virtual Size GetDrawableSize() const = 0;
};

std::unique_ptr<LowLevelWindow> MakeLowLevelWindow();
