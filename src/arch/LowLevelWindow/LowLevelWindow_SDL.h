#pragma once

#include "arch/LowLevelWindow/LowLevelWindow.h"

struct SDL_Window;
struct SDL_WindowEvent;

// Every mode change makes a new window and context. SDL queues only the window's own events and the request to quit,
// and whatever an input handler turns on afterwards.
class LowLevelWindow_SDL : public LowLevelWindow
{
public:
    LowLevelWindow_SDL();
    ~LowLevelWindow_SDL() override;

    void* GetProcAddress(const char* szName) const override;
    CStdStr TryVideoMode(const VideoModeParams& p, bool& bNewDeviceOut) override;
    void SwapBuffers() override;
    void Update(float fDeltaTime) override;
    VideoModeParams GetVideoModeParams() const override { return m_Params; }
    Size GetDrawableSize() const override;

private:
    struct DestroyWindow
    {
        void operator()(SDL_Window* pWindow) const;
    };
    struct DeleteContext
    {
        void operator()(void* pContext) const;
    };

    bool OpenWindow();
    void CloseWindow();
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void ReportFocus() const;

    VideoModeParams m_Params;
    std::unique_ptr<SDL_Window, DestroyWindow> m_pWindow;
    std::unique_ptr<void, DeleteContext> m_pContext;
};
