#pragma once

#include "arch/LoadingWindow/LoadingWindow.h"
#include "core/CoreTimer.h"

struct CoreSurface;
struct SDL_Window;

// A borderless window that shows the splash picture.
class LoadingWindow_SDL : public LoadingWindow
{
public:
    // Throws CoreException when there is no desktop.
    LoadingWindow_SDL();
    ~LoadingWindow_SDL() override;

    void Paint() override;

private:
    void DrawSplash();

    std::unique_ptr<CoreSurface> m_pSplash; // null without a picture
    SDL_Window* m_pWindow = nullptr;
    CoreTimer m_LastPaint = CoreZeroTimer;
};
