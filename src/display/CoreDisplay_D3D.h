#pragma once

#include "arch/Host/DeviceState.h"
#include "core/CoreException.h"
#include "display/CoreDisplay.h"
#include "display/PaletteSlots.h"

class FixedFunctionDevice;
class LowLevelWindow;

struct CoreException_D3DNotInstalled : CoreException
{
    CoreException_D3DNotInstalled();
};

struct CoreException_D3DNoAcceleration : CoreException
{
    CoreException_D3DNoAcceleration();
};

// The "d3d" renderer, which draws everything from user memory on a fixed-function device. A mode change resets the
// device and loses no texture. It makes no mipmaps, and has neither smooth lines nor wire frames.
class CoreDisplay_D3D : public CoreDisplay
{
public:
    // Throws CoreException, with a text for the player, if it can't start.
    explicit CoreDisplay_D3D(const VideoModeParams& params);
    ~CoreDisplay_D3D() override;

    VideoModeParams GetVideoModeParams() const override;
    void Update(float fDeltaTime) override;
    bool BeginFrame() override;
    void EndFrame() override;
    std::unique_ptr<CoreSurface> CreateScreenshot() override;

    int GetMaxTextureSize() const override;
    bool SupportsTextureFormat(PixelFormat pf, bool bRealtime = false) const override;
    const PixelFormatDesc* GetPixelFormatDesc(PixelFormat pf) const override;
    unsigned CreateTexture(PixelFormat pixfmt, const CoreSurface* img, bool bMipMaps) override;
    void UpdateTexture(unsigned uTexHandle, const CoreSurface* img, int iX, int iY, int iWidth, int iHeight) override;
    void DeleteTexture(unsigned uTexHandle) override;

    // Stage states.
    void ClearAllTextures() override;
    void SetTexture(int iUnit, const CoreTexture* pTexture) override;
    void SetTextureModeModulate() override;
    // Always whitens.
    void SetTextureModeGlow(GlowMode mode = GLOW_WHITEN) override;
    void SetTextureModeAdd() override;
    void SetTextureWrapping(bool bRepeat) override { GetStage().sampler.bWrap = bRepeat; }
    void SetTextureFiltering(bool bLinear) override { GetStage().sampler.bLinear = bLinear; }
    void SetSphereEnvironmentMapping(bool bOn) override;

    // Render states.
    void SetBlendMode(BlendMode mode) override;
    bool IsZTestEnabled() const override { return GetState().raster.zFunc != DeviceState::Compare::ALWAYS; }
    bool IsZWriteEnabled() const override { return GetState().raster.bZWrite; }
    void SetZWrite(bool bOn) override { GetState().raster.bZWrite = bOn; }
    void SetZTestMode(ZTestMode mode) override;
    void ClearZBuffer() override;
    void SetCullMode(CullMode mode) override;
    void SetAlphaTest(bool bOn) override;

    void SetLighting(bool bOn) override { GetState().bLighting = bOn; }
    void SetLightOff(int iIndex) override { GetState().lights.at(iIndex).bEnabled = false; }
    void SetLightDirectional(int iIndex, const CoreColor& ambient, const CoreColor& diffuse, const CoreColor& specular,
                             const CoreVector3& direction) override;
    void SetMaterial(const CoreColor& emissive, const CoreColor& ambient, const CoreColor& diffuse,
                     const CoreColor& specular, float fShininess) override;

    std::unique_ptr<CoreCompiledGeometry> CreateCompiledGeometry() override;

protected:
    CStdStr TryVideoMode(const VideoModeParams& params, bool& bNewDeviceOut) override;
    void SetViewport(int iShiftLeft, int iShiftDown) override;
    CoreMatrix GetOrthoMatrix(float l, float r, float b, float t, float zn, float zf) const override;

    void DrawQuadsInternal(const CoreSpriteVertex* v, int iNumVerts) override;
    void DrawQuadStripInternal(const CoreSpriteVertex* v, int iNumVerts) override;
    void DrawFanInternal(const CoreSpriteVertex* v, int iNumVerts) override;
    void DrawStripInternal(const CoreSpriteVertex* v, int iNumVerts) override;
    void DrawTrianglesInternal(const CoreSpriteVertex* v, int iNumVerts) override;
    void DrawCompiledGeometryInternal(const CoreCompiledGeometry* pGeometry, int iMeshIndex) override;

private:
    // The two triangles of each of a run of quads. The array grows to the longest run seen.
    struct QuadIndices
    {
        int iVerticesPerQuad; // from one quad's first vertex to the next one's
        std::array<uint16_t, 6> pattern;
        std::vector<uint16_t> vIndices{};
    };

    DeviceState& GetState() const;
    DeviceState::Stage& GetStage();
    void SetStageOps(DeviceState::Op colorOp, DeviceState::Op alphaOp, DeviceState::Arg arg2);
    void SendMatrices();
    void DrawQuadRun(QuadIndices& indices, const CoreSpriteVertex* v, int iNumQuads);

    std::unique_ptr<LowLevelWindow> m_pWindow;
    std::unique_ptr<FixedFunctionDevice> m_pDevice;
    VideoModeParams m_Params;
    PaletteSlots m_PaletteSlots;
    int m_iCurrentStage = 0;
    DeviceState::Stage m_AbsentStage; // takes the settings for a stage that the device lacks
    QuadIndices m_Quads{4, {0, 1, 2, 2, 3, 0}};
    QuadIndices m_QuadStrip{2, {0, 1, 2, 1, 2, 3}};
};
