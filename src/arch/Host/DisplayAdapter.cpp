/*
 * Asks SDL about the primary monitor and reduces its pixel formats to two, R5G6B5 and X8R8G8B8,
 * the same two that CheckDeviceType accepts.
 */
#include "arch/Host/DisplayAdapter.h"

#include <SDL_video.h>

namespace
{
constexpr int PRIMARY_MONITOR = 0;

DeviceFormat GetFormat(const SDL_DisplayMode& mode)
{
    // A 15-bit mode counts as R5G6B5 too, and a 24-bit one as X8R8G8B8.
    return SDL_BITSPERPIXEL(mode.format) <= 16 ? DeviceFormat::R5G6B5 : DeviceFormat::X8R8G8B8;
}
} // namespace

DisplayAdapter::Driver::Driver() : m_bLoaded(SDL_GL_LoadLibrary(nullptr) == 0) {}

DisplayAdapter::Driver::~Driver()
{
    // SDL counts the loads, so only one that succeeded is undone.
    if (m_bLoaded)
        SDL_GL_UnloadLibrary();
}

std::vector<DisplayAdapter::Mode> DisplayAdapter::GetModes()
{
    std::vector<Mode> vModes;
    // SDL reports failure as a negative count, which leaves the list empty.
    for (int i = 0; i < SDL_GetNumDisplayModes(PRIMARY_MONITOR); ++i)
        if (SDL_DisplayMode mode; SDL_GetDisplayMode(PRIMARY_MONITOR, i, &mode) == 0)
            vModes.push_back({mode.w, mode.h, mode.refresh_rate, GetFormat(mode)});
    return vModes;
}

DeviceFormat DisplayAdapter::GetDesktopFormat()
{
    SDL_DisplayMode mode;
    // CheckDeviceType refuses NONE, even against itself.
    return SDL_GetDesktopDisplayMode(PRIMARY_MONITOR, &mode) == 0 ? GetFormat(mode) : DeviceFormat::NONE;
}

// These are the two depths that a window can ask for, and nothing converts between them.
bool DisplayAdapter::CheckDeviceType(DeviceFormat display, DeviceFormat backBuffer)
{
    return display == backBuffer && (display == DeviceFormat::R5G6B5 || display == DeviceFormat::X8R8G8B8);
}
