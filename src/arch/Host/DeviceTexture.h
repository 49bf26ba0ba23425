#pragma once

#include "arch/Host/DeviceState.h"
#include "arch/Host/DisplayAdapter.h"
#include "image/CoreSurface.h"

#include <vector>

using DevicePalette = std::array<CoreSurfaceColor, CoreSurfacePalette::MAX_COLORS>;

// A texture of a FixedFunctionDevice. Its pixels live in system memory, so it outlasts a reset of the device.
class DeviceTexture
{
public:
    struct LockedRect
    {
        uint8_t* pBits;
        int iPitch;
    };

    static bool SupportsFormat(DeviceFormat format);

    DeviceTexture(int iWidth, int iHeight, DeviceFormat format);
    DeviceTexture(const DeviceTexture&) = delete;
    DeviceTexture& operator=(const DeviceTexture&) = delete;
    ~DeviceTexture() { Evict(); }

    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    DeviceFormat GetFormat() const { return m_Format; }

    // What is written into the rectangle, which lies within the texture, is drawn after Unlock.
    LockedRect Lock(int iX, int iY, int iWidth, int iHeight);
    void Unlock();

private:
    friend class FixedFunctionDevice;

    struct Area
    {
        int iX, iY, iWidth, iHeight;
    };

    // Binds it to OpenGL's current unit. Indexed pixels are looked up here, since few drivers still can.
    void Bind(const DeviceState::Sampler& sampler, const DevicePalette& palette);
    // Frees OpenGL's copy, as must be done before its context goes.
    void Evict();
    // True if OpenGL's copy is new, and so has no pixels yet.
    bool BindName();
    void Upload(const Area& area);
    Area GetWholeArea() const { return {0, 0, m_iWidth, m_iHeight}; }
    uint8_t* GetAddress(int iX, int iY);

    const int m_iWidth, m_iHeight;
    const DeviceFormat m_Format;
    std::vector<uint8_t> m_vPixels;
    Area m_Locked{};

    // OpenGL's copy, and what it was last used with.
    unsigned m_uName = 0;
    std::optional<DeviceState::Sampler> m_Sampler;
    std::unique_ptr<DevicePalette> m_pPalette;
};
