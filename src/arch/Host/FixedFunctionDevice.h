#pragma once

#include "arch/Host/DeviceTexture.h"

#include <map>

class LowLevelWindow;

// A fixed-function graphics device over OpenGL: texture stages, lights, palettes and triangles from user memory.
// It draws in the given window, and stretches its back buffer over whatever size that has. Main thread only.
class FixedFunctionDevice
{
public:
    static constexpr int NUM_PALETTES = 256;

    enum PresentInterval
    {
        INTERVAL_DEFAULT, // as INTERVAL_ONE
        INTERVAL_ONE,     // waits for the monitor
        INTERVAL_IMMEDIATE
    };

    struct PresentParameters
    {
        int iWidth = 0;
        int iHeight = 0;
        DeviceFormat format = DeviceFormat::NONE;
        bool bWindowed = true;
        int iRefreshRate = 0;
        PresentInterval interval = INTERVAL_DEFAULT;
        CStdStr sWindowTitle;
        CStdStr sIconFile;
    };

    struct Caps
    {
        bool bAccelerated = false; // false if the driver is too old to draw for this device
        CStdStr sDriver;
        CStdStr sDescription;
        int iMaxTextureWidth = 0;
        int iMaxSimultaneousTextures = 0;
        bool bAlphaPalette = true;
    };

    enum Primitive
    {
        TRIANGLE_LIST,
        TRIANGLE_STRIP,
        TRIANGLE_FAN
    };

    // Each begins with a position and a normal, then has its colour (blue, green, red, alpha) if any, then a texture
    // coordinate.
    struct Vertices
    {
        const void* pFirst;
        int iStride;
        bool bHasColor;
    };

    explicit FixedFunctionDevice(LowLevelWindow& window) : m_Window(window) {}

    // Opens the window anew. Textures stay; the state and the palettes start afresh. Empty on success, else the reason,
    // and then nothing but another Reset may follow.
    CStdStr Reset(const PresentParameters& params);
    const PresentParameters& GetPresentParameters() const { return m_Params; }
    const Caps& GetCaps() const { return m_Caps; }

    DeviceState& GetState() { return m_State; }

    // Textures are numbered from 1. The result is 0 for a size or format that the device doesn't support.
    unsigned CreateTexture(int iWidth, int iHeight, DeviceFormat format);
    DeviceTexture* FindTexture(unsigned uTexture);
    void ReleaseTexture(unsigned uTexture) { m_Textures.erase(uTexture); }
    void SetPaletteEntries(int iPalette, const DevicePalette& entries) { m_vPalettes.at(iPalette) = entries; }

    // To the far plane, and to opaque black.
    void Clear(bool bTargetToo);
    void Draw(Primitive primitive, const Vertices& vertices, int iNumVertices);
    void DrawIndexedTriangles(const Vertices& vertices, const uint16_t* pIndices, int iNumTriangles);
    // Top row first, in the format A8R8G8B8.
    std::unique_ptr<CoreSurface> ReadBackBuffer() const;
    void Present();

private:
    void ReadCaps();
    void PrepareToDraw(const Vertices& vertices);
    void ApplyViewportAndProjection() const;
    void ApplyStages();

    LowLevelWindow& m_Window;
    PresentParameters m_Params;
    Caps m_Caps;
    DeviceState m_State;
    std::vector<DevicePalette> m_vPalettes;
    std::map<unsigned, DeviceTexture> m_Textures;
    unsigned m_uLastTexture = 0;

    // What OpenGL was last told, so that it isn't told again.
    std::optional<DeviceState::Raster> m_AppliedRaster;
    std::array<std::optional<DeviceState::Combiner>, DeviceState::MAX_STAGES> m_AppliedCombiners;
};
