/*
 * Gathers the SDL calls that need some care around them. InitSdl starts the library without video,
 * so PeepSdlEvent reports no event until other code has started that subsystem. The window's X
 * handle is kept in one atomic, which lets other threads read it without a lock while the window's
 * owner replaces it.
 */
#include "arch/LowLevelWindow/SdlUtil.h"

#include "core/CoreException.h"
#include "image/CoreSurfaceUtils.h"
#include "image/CoreSurface_Load.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include <SDL.h>
#include <SDL_syswm.h>

namespace
{
constexpr int ICON_SIDE = 32;

std::atomic<unsigned long> g_iWindowHandle = 0;
} // namespace

void InitSdl()
{
    static std::once_flag s_Started;
    std::call_once(s_Started,
                   []
                   {
                       // The end signals have a thread of their own, which SDL would not hear of.
                       SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
                       SDL_Init(SDL_INIT_NOPARACHUTE);
                       std::atexit(SDL_Quit);
                   });
}

CStdStr GetSdlError()
{
    // SDL gives an empty text, not null, while no error is set.
    const char* szError = SDL_GetError();
    return *szError ? szError : "(none)";
}

unsigned long GetSdlWindowHandle()
{
    return g_iWindowHandle;
}

void RecordSdlWindowHandle(SDL_Window* pWindow)
{
    SDL_SysWMinfo info;
    // SDL reads the version before it fills the struct, and the query fails without it.
    SDL_VERSION(&info.version);
    const bool bIsX11 = pWindow && SDL_GetWindowWMInfo(pWindow, &info) && info.subsystem == SDL_SYSWM_X11;
    // Another connection may then use the window at once.
    if (bIsX11)
        XSync(info.info.x11.display, False);
    g_iWindowHandle = bIsX11 ? info.info.x11.window : 0;
}

void SetSdlWindowIcon(SDL_Window* pWindow, const CStdStr& sPath)
{
    CStdStr sError;
    std::unique_ptr<CoreSurface> pImage = sPath.empty() ? nullptr : CoreSurface_Load::LoadFile(sPath, sError);
    if (!pImage)
        return;

    // This also turns a palette, transparent entries and all, into direct colour.
    CoreSurfaceUtils::Zoom(pImage, ICON_SIDE, ICON_SIDE);
    const auto [iRed, iGreen, iBlue, iAlpha] = pImage->fmt.Mask;
    // The surface borrows the pixels of pImage, which is declared earlier and so freed later.
    // SDL_SetWindowIcon makes its own copy, so both may go on return.
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pIcon(
        SDL_CreateRGBSurfaceFrom(pImage->pixels, pImage->w, pImage->h, pImage->fmt.BitsPerPixel, pImage->pitch, iRed,
                                 iGreen, iBlue, iAlpha),
        SDL_FreeSurface);
    SDL_SetWindowIcon(pWindow, pIcon.get());
}

bool PeepSdlEvent(SDL_Event& event, uint32_t iFirstType, uint32_t iLastType)
{
    // Without video the event queue may not be running; SDL_PeepEvents would then return -1, which
    // throws below.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;

    const int iCount = SDL_PeepEvents(&event, 1, SDL_GETEVENT, iFirstType, iLastType);
    if (iCount < 0)
        CoreException::Throw("SDL_PeepEvents returned unexpected error: %s", GetSdlError().c_str());
    return iCount == 1;
}
