#include "arch/LoadingWindow/LoadingWindow_SDL.h"

#include "app/EndRequests.h"
#include "app/GameLoop.h"
#include "arch/Host/MessageBox.h"
#include "arch/LowLevelWindow/SdlVideo.h"
#include "core/CoreException.h"
#include "core/ProductInfo.h"
#include "image/CoreSurfaceUtils.h"
#include "image/CoreSurface_Load.h"

#include <SDL.h>

namespace
{
constexpr int EMPTY_WIDTH = 320;
constexpr int EMPTY_HEIGHT = 80;

// Paint is called for every song of the library.
constexpr float SECONDS_BETWEEN_PAINTS = 0.1f;

std::unique_ptr<CoreSurface> LoadSplash()
{
    for (const char* szPath : {"Data/splash.png", "Data/splash.bmp"})
    {
        CStdStr sError;
        if (auto pPicture = CoreSurface_Load::LoadFile(szPath, sError))
        {
            CoreSurfaceUtils::ConvertSurface(pPicture, pPicture->w, pPicture->h, LAYOUT_XBGR);
            return pPicture;
        }
    }
    return nullptr;
}
} // namespace

LoadingWindow_SDL::LoadingWindow_SDL() : m_pSplash(LoadSplash())
{
    if (!MessageBox::IsAvailable())
        CoreException::ThrowSilently("There is no display.");
    if (const CStdStr sError = StartSdlVideo(HiddenVideo::Accepted); !sError.empty())
        CoreException::ThrowSilently("%s", sError.c_str());

    // One still picture is not worth starting the graphics driver for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_pWindow = SDL_CreateWindow(PRODUCT_NAME, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 m_pSplash ? m_pSplash->w : EMPTY_WIDTH, m_pSplash ? m_pSplash->h : EMPTY_HEIGHT,
                                 SDL_WINDOW_BORDERLESS);
    if (!m_pWindow)
    {
        const CStdStr sError = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        CoreException::ThrowSilently("%s", sError.c_str());
    }
}

LoadingWindow_SDL::~LoadingWindow_SDL()
{
    // Closing this window asks the game to end, and SDL's queue, which tells of it, goes with the window.
    if (SDL_QuitRequested())
        ExitGame();

    SDL_DestroyWindow(m_pWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void LoadingWindow_SDL::Paint()
{
    EndStartIfAsked();
    if (!m_LastPaint.IsZero() && m_LastPaint.SecondsSince() < SECONDS_BETWEEN_PAINTS)
        return;
    m_LastPaint.SetNow();

    // The game's window must not inherit this one's focus changes.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    DrawSplash();
}

void LoadingWindow_SDL::DrawSplash()
{
    SDL_Surface* pScreen = SDL_GetWindowSurface(m_pWindow);
    if (!pScreen || !m_pSplash)
        return;
    SDL_ConvertPixels(std::min(m_pSplash->w, pScreen->w), std::min(m_pSplash->h, pScreen->h), SDL_PIXELFORMAT_RGBX8888,
                      m_pSplash->pixels, m_pSplash->pitch, pScreen->format->format, pScreen->pixels, pScreen->pitch);
    SDL_UpdateWindowSurface(m_pWindow);
}
