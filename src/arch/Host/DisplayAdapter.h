#pragma once

#include "core/CStdStr.h"

#include <vector>

// The formats of back buffers and textures, named from the highest bit down.
enum class DeviceFormat
{
    NONE,
    R8G8B8,
    A8R8G8B8,
    X8R8G8B8,
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    P8
};

// What can be known of the primary monitor before a FixedFunctionDevice exists. SDL's video must be running.
namespace DisplayAdapter
{
struct Mode
{
    int iWidth;
    int iHeight;
    int iRefreshRate;
    DeviceFormat format;
};

// Keeps the window system's OpenGL loaded, if it has any, while a device is being made on it.
class Driver
{
public:
    Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;
    ~Driver();

    bool IsLoaded() const { return m_bLoaded; }

private:
    const bool m_bLoaded;
};

std::vector<Mode> GetModes();
DeviceFormat GetDesktopFormat();
// Whether a device can show such a back buffer on such a display.
bool CheckDeviceType(DeviceFormat display, DeviceFormat backBuffer);
} // namespace DisplayAdapter
