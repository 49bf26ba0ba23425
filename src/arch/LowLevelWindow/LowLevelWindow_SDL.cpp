/*
 * Opens the game's window and its OpenGL context through SDL, and passes window events on to the
 * game. The constructor starts SDL video and lets only window and quit events into the queue. For
 * each mode TryVideoMode has OpenWindow build a new window and context, while CloseWindow takes
 * down the pair before it. Update then drains the queue and hands on focus, size and quit. The
 * window's handle is also recorded outside the class, so it is cleared whenever no window is left.
 */
#include "arch/LowLevelWindow/LowLevelWindow_SDL.h"

#include "app/GameLoop.h"
#include "arch/LowLevelWindow/SdlUtil.h"
#include "arch/LowLevelWindow/SdlVideo.h"
#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "display/CoreDisplay.h"
#include "input/CoreInput.h"

#include <SDL.h>

namespace
{
constexpr int DEPTH_BUFFER_BITS = 16;
constexpr int PRIMARY_MONITOR = 0;

// Hidden until it has its icon and knows its refresh rate.
constexpr Uint32 WINDOW_FLAGS = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;

// An empty reason means success. Failure throws, since no other video mode could work without SDL
// video either.
void StartVideo()
{
    if (const CStdStr sReason = StartSdlVideo(HiddenVideo::Refused); !sReason.empty())
        CoreException::Throw("SDL_INIT_VIDEO failed: %s\n%s", sReason.c_str(), DescribeVideoDrivers().c_str());
}

// Events that nobody takes would fill the queue.
void QueueOnlyWindowEvents()
{
    SDL_StopTextInput();
    for (Uint32 iType = SDL_QUIT; iType <= SDL_RENDER_DEVICE_RESET; ++iType)
        SDL_EventState(iType, iType == SDL_QUIT || iType == SDL_WINDOWEVENT ? SDL_ENABLE : SDL_IGNORE);
}

// SDL applies these to windows and contexts created afterwards, so the call must come first. A
// depth of 32 asks for 8 bits per colour, 16 for 5, 6 and 5.
void RequestFramebuffer(int iBitsPerPixel)
{
    const bool bDeep = iBitsPerPixel == 32;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bDeep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bDeep ? 8 : 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bDeep ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, DEPTH_BUFFER_BITS);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

SDL_Window* CreateFramedWindow(const VideoModeParams& p)
{
    return SDL_CreateWindow(p.sWindowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, p.width, p.height,
                            WINDOW_FLAGS);
}

// SDL picks the nearest mode at least as large as the one wanted. If 640x480 is asked of a monitor
// whose smallest mode is 800x600, the window becomes 800x600.
SDL_Window* CreateFullScreenWindow(const VideoModeParams& p)
{
    const SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, p.width, p.height, p.rate, nullptr};
    SDL_DisplayMode mode;
    SDL_Rect bounds;
    if (!SDL_GetClosestDisplayMode(PRIMARY_MONITOR, &wanted, &mode) || SDL_GetDisplayBounds(PRIMARY_MONITOR, &bounds))
    {
        // Leaves a reason as SDL's error, because the caller sees only a null window.
        SDL_SetError("No video mode large enough for %dx%d", p.width, p.height);
        return nullptr;
    }

    // It covers the screen from the start, because a cabinet may have no window manager to see to that.
    SDL_Window* pWindow = SDL_CreateWindow(p.sWindowTitle.c_str(), bounds.x, bounds.y, mode.w, mode.h,
                                           WINDOW_FLAGS | SDL_WINDOW_FULLSCREEN);
    // Fixes the exact mode, refresh rate included, while the window is still hidden.
    if (pWindow)
        SDL_SetWindowDisplayMode(pWindow, &mode);
    return pWindow;
}

int GetAttribute(SDL_GLattr attribute)
{
    int iValue = 0;
    SDL_GL_GetAttribute(attribute, &iValue);
    return iValue;
}

// Needs a current context. What the driver gave may differ from what RequestFramebuffer asked for.
void LogFramebuffer()
{
    LOG->Info("Got %i bpp (%i%i%i%i), %i depth, %i stencil", GetAttribute(SDL_GL_BUFFER_SIZE),
              GetAttribute(SDL_GL_RED_SIZE), GetAttribute(SDL_GL_GREEN_SIZE), GetAttribute(SDL_GL_BLUE_SIZE),
              GetAttribute(SDL_GL_ALPHA_SIZE), GetAttribute(SDL_GL_DEPTH_SIZE), GetAttribute(SDL_GL_STENCIL_SIZE));
}

void LogSdlVersionOnce()
{
    static bool s_bLogged = false;
    // The exchange gives the old value: false on the first call, true on later ones, which return
    // here.
    if (std::exchange(s_bLogged, true))
        return;

    SDL_version version;
    SDL_GetVersion(&version);
    LOG->Info("SDL version: %i.%i.%i", version.major, version.minor, version.patch);
}
} // namespace

std::unique_ptr<LowLevelWindow> MakeLowLevelWindow()
{
    return std::make_unique<LowLevelWindow_SDL>();
}

void LowLevelWindow_SDL::DestroyWindow::operator()(SDL_Window* pWindow) const
{
    SDL_DestroyWindow(pWindow);
}

void LowLevelWindow_SDL::DeleteContext::operator()(void* pContext) const
{
    SDL_GL_DeleteContext(pContext);
}

LowLevelWindow_SDL::LowLevelWindow_SDL()
{
    StartVideo();
    QueueOnlyWindowEvents();
}

LowLevelWindow_SDL::~LowLevelWindow_SDL()
{
    // Window and context must go while SDL video is still running.
    CloseWindow(std::move(m_pWindow), std::move(m_pContext));
    RecordSdlWindowHandle(nullptr);
    SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
    SDL_EventState(SDL_QUIT, SDL_IGNORE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void* LowLevelWindow_SDL::GetProcAddress(const char* szName) const
{
    return SDL_GL_GetProcAddress(szName);
}

CStdStr LowLevelWindow_SDL::TryVideoMode(const VideoModeParams& p, bool& bNewDeviceOut)
{
    ASSERT(p.bpp == 16 || p.bpp == 32);
    if (p.width < 1 || p.height < 1)
        return "Invalid width or height";
    // Stored only after the size check, so a refused size leaves the old mode and window as they
    // were.
    m_Params = p;

    // The old window goes only once the new one is shown: a key meanwhile goes to one or the other, and the keyboard
    // listens to both.
    SDL_FlushEvent(SDL_WINDOWEVENT);
    OwnedWindow pOldWindow = std::move(m_pWindow);
    OwnedContext pOldContext = std::move(m_pContext);
    const bool bOpened = OpenWindow();
    // The old pair goes even if the new one failed, so a failure leaves no window at all.
    CloseWindow(std::move(pOldWindow), std::move(pOldContext));
    if (!bOpened)
    {
        const CStdStr sError = IsWatchedDisplayGone() ? CStdStr("the X server has gone") : GetSdlError();
        LOG->Trace("SDL_SetVideoMode failed: %s", sError.c_str());
        // The window may have opened without getting a context. If it didn't open either, the
        // pointers are empty and nothing is destroyed.
        CloseWindow(std::move(m_pWindow), std::move(m_pContext));
        RecordSdlWindowHandle(nullptr);
        return sError;
    }

    // Each success means a new context, even for an unchanged size, so what the old one held must
    // be loaded again. After a failure the flag is left untouched.
    bNewDeviceOut = true;
    SDL_ShowCursor(p.windowed ? SDL_ENABLE : SDL_DISABLE);
    // Applies to the current context, which OpenWindow has just made. A refusal is only logged,
    // and the mode still counts as set.
    if (SDL_GL_SetSwapInterval(p.vsync ? 1 : 0) != 0)
        LOG->Trace("Couldn't set the swap interval: %s", GetSdlError().c_str());
    LogSdlVersionOnce();
    LogFramebuffer();
    return {};
}

bool LowLevelWindow_SDL::OpenWindow()
{
    RequestFramebuffer(m_Params.bpp);
    m_pWindow.reset(m_Params.windowed ? CreateFramedWindow(m_Params) : CreateFullScreenWindow(m_Params));
    if (!m_pWindow)
        return false;

    SetSdlWindowIcon(m_pWindow.get(), m_Params.sIconFile);
    // Comes before WindowReset, so that whoever looks up the handle there finds the new window.
    RecordSdlWindowHandle(m_pWindow.get());
    // Hidden, it can't have the focus yet.
    if (INPUTMAN)
        INPUTMAN->WindowReset();
    SDL_ShowWindow(m_pWindow.get());
    // Also makes the context current. On failure the window stays in m_pWindow, for TryVideoMode
    // to close.
    m_pContext.reset(SDL_GL_CreateContext(m_pWindow.get()));
    return m_pContext != nullptr;
}

void LowLevelWindow_SDL::CloseWindow(OwnedWindow pWindow, OwnedContext pContext)
{
    // The next window won't hear of these keys going up, so they are released now.
    SDL_ResetKeyboard();

    // The context goes before the window it was made for; the explicit resets fix that order.
    pContext.reset();
    pWindow.reset();
}

void LowLevelWindow_SDL::SwapBuffers()
{
    SDL_GL_SwapWindow(m_pWindow.get());
}

LowLevelWindow::Size LowLevelWindow_SDL::GetDrawableSize() const
{
    Size size;
    SDL_GL_GetDrawableSize(m_pWindow.get(), &size.iWidth, &size.iHeight);
    return size;
}

void LowLevelWindow_SDL::Update(float)
{
    // Brings the system's events into the queue, from which the loops below take them by type.
    SDL_PumpEvents();

    SDL_Event event;
    // Events of a window since replaced carry another ID and are dropped, so its loss of focus
    // isn't taken for the new window's.
    while (PeepSdlEvent(event, SDL_WINDOWEVENT, SDL_WINDOWEVENT))
        if (event.window.windowID == SDL_GetWindowID(m_pWindow.get()))
            HandleWindowEvent(event.window);

    while (PeepSdlEvent(event, SDL_QUIT, SDL_QUIT))
    {
        LOG->Trace("SDL_QUIT: shutting down");
        ExitGame();
    }
}

void LowLevelWindow_SDL::HandleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event)
    {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED: ReportFocus(); break;

    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The size of a monitor's nearest mode must not replace the player's choice.
        if (m_Params.windowed)
        {
            m_Params.width = event.data1;
            m_Params.height = event.data2;
        }
        // Needed in full screen too, where the stored mode stays but the drawable size may have
        // changed.
        DISPLAY->ResolutionChanged();
        break;
    }
}

// Reads the window's present state instead of trusting the event, so four kinds of event can share
// it. A window that has the focus but is minimized counts as unfocused.
void LowLevelWindow_SDL::ReportFocus() const
{
    const Uint32 iState = SDL_GetWindowFlags(m_pWindow.get());
    LOG->Trace("SDL_GetAppState: %i", static_cast<int>(iState));
    OnFocusChange((iState & SDL_WINDOW_INPUT_FOCUS) && !(iState & SDL_WINDOW_MINIMIZED));
}
