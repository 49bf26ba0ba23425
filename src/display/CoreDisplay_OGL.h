/*
 * Declares the renderer that carries out CoreDisplay's calls through OpenGL. Textures travel as
 * plain OpenGL names: CreateTexture returns one, UpdateTexture and DeleteTexture take it, and
 * SetTexture gets it from a CoreTexture. The texture setters change state in the current OpenGL
 * context, so order matters: they act on the unit that SetTexture made active, or on the texture
 * bound there.
 */
#pragma once

#include "display/CoreDisplay.h"

#include <array>

class LowLevelWindow;

// The OpenGL renderer: version 1.1, and whichever extensions the driver has. It owns the game's window.
class CoreDisplay_OGL : public CoreDisplay
{
public:
    // Throws CoreException, with a text for the player, if it can't start.
    CoreDisplay_OGL(const VideoModeParams& params, bool bAllowUnacceleratedRenderer);
    // Defined in a source file because m_pWindow can only be destroyed where LowLevelWindow is a
    // complete type; here it is just a forward declaration.
    ~CoreDisplay_OGL() override;

    VideoModeParams GetVideoModeParams() const override;
    void Update(float fDeltaTime) override;
    void ResolutionChanged() override;

    bool BeginFrame() override;
    void EndFrame() override;

    std::unique_ptr<CoreSurface> CreateScreenshot() override;

    // The result points into a constant table that lasts as long as the program, so the caller
    // must not free it.
    const PixelFormatDesc* GetPixelFormatDesc(PixelFormat pf) const override;
    // With bRealtime, the format must also be one whose pixels can be uploaded without a
    // conversion first.
    bool SupportsTextureFormat(PixelFormat pf, bool bRealtime = false) const override;
    int GetMaxTextureSize() const override;

    // pixfmt is the format the texture is stored in, and img may have another. Both sides of img
    // must be powers of two. The class keeps no record of the name it returns, so the caller has
    // to pass it to DeleteTexture.
    unsigned CreateTexture(PixelFormat pixfmt, const CoreSurface* img, bool bMipMaps) override;
    // iX and iY are a place in the texture. The pixels come from the top left corner of img.
    void UpdateTexture(unsigned uTexHandle, const CoreSurface* img, int iX, int iY, int iWidth, int iHeight) override;
    void DeleteTexture(unsigned uTexHandle) override;

    void ClearAllTextures() override;
    // Leaves iUnit active, so the texture setters called next apply to it. A null texture turns
    // texturing off for that unit.
    void SetTexture(int iUnit, const CoreTexture* pTexture) override;
    void SetTextureModeModulate() override;
    void SetTextureModeGlow(GlowMode mode = GLOW_WHITEN) override;
    void SetTextureModeAdd() override;
    // The setting belongs to the bound texture, not to the unit, and stays with it when it is
    // bound again.
    void SetTextureWrapping(bool bRepeat) override;
    void SetTextureFiltering(bool bLinear) override;
    void SetSphereEnvironmentMapping(bool bOn) override;

    void SetBlendMode(BlendMode mode) override;
    bool IsZTestEnabled() const override;
    bool IsZWriteEnabled() const override;
    void SetZWrite(bool bOn) override;
    void SetZTestMode(ZTestMode mode) override;
    void ClearZBuffer() override;
    void SetCullMode(CullMode mode) override;
    void SetAlphaTest(bool bOn) override;
    void SetPolygonMode(PolygonMode mode) override;
    void SetLineWidth(float fWidth) override;

    void SetMaterial(const CoreColor& emissive, const CoreColor& ambient, const CoreColor& diffuse,
                     const CoreColor& specular, float fShininess) override;
    void SetLighting(bool bOn) override;
    void SetLightOff(int iIndex) override;
    void SetLightDirectional(int iIndex, const CoreColor& ambient, const CoreColor& diffuse, const CoreColor& specular,
                             const CoreVector3& direction) override;

    std::unique_ptr<CoreCompiledGeometry> CreateCompiledGeometry() override;

protected:
    CStdStr TryVideoMode(const VideoModeParams& params, bool& bNewDeviceOut) override;
    void SetViewport(int iShiftLeft, int iShiftDown) override;

    void DrawQuadsInternal(const CoreSpriteVertex* v, int iNumVerts) override;
    void DrawQuadStripInternal(const CoreSpriteVertex* v, int iNumVerts) override;
    void DrawFanInternal(const CoreSpriteVertex* v, int iNumVerts) override;
    void DrawStripInternal(const CoreSpriteVertex* v, int iNumVerts) override;
    void DrawTrianglesInternal(const CoreSpriteVertex* v, int iNumVerts) override;
    void DrawCompiledGeometryInternal(const CoreCompiledGeometry* pGeometry, int iMeshIndex) override;
    void DrawLineStripInternal(const CoreSpriteVertex* v, int iNumVerts, float fLineWidth) override;

private:
    using Range = std::array<float, 2>;

    void SendMatrices() const;
    void DrawPrimitive(unsigned iPrimitive, const CoreSpriteVertex* v, int iNumVerts);
    CoreMatrix GetModelView() const;

    // The format in which OpenGL can take the image. If there is none, pConverted receives a copy of its top left.
    PixelFormat GetImgPixelFormat(const CoreSurface& image, int iWidth, int iHeight,
                                  std::unique_ptr<CoreSurface>& pConverted) const;

    std::unique_ptr<LowLevelWindow> m_pWindow;
    Range m_LineWidthRange{};
    Range m_PointSizeRange{};
    // The colours of the vertices being drawn, in OpenGL's byte order. It only grows.
    std::vector<std::array<uint8_t, 4>> m_vColors;
};
