#pragma once

#include "arch/LowLevelWindow/LowLevelWindow.h"

struct SDL_Window;
struct SDL_WindowEvent;

// Every mode change makes a new window and context, and tells INPUTMAN before the window is shown. SDL queues only the
// window's own events and the request to quit, and whatever an input handler turns on afterwards.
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

    using OwnedWindow = std::unique_ptr<SDL_Window, DestroyWindow>;
    using OwnedContext = std::unique_ptr<void, DeleteContext>;

    bool OpenWindow();
    static void CloseWindow(OwnedWindow pWindow, OwnedContext pContext);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void ReportFocus() const;

    VideoModeParams m_Params;
    OwnedWindow m_pWindow;
    OwnedContext m_pContext;
};
