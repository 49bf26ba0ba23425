/*
 * Stands in for a real renderer where neither a window nor a graphics device is wanted. The
 * setters are empty and keep nothing, so the queries about depth give the same answer whatever was
 * set before. Only the video mode is remembered: TryVideoMode stores it and GetVideoModeParams
 * gives it back. Calls that must return something give a plain answer with which the caller can go
 * on.
 */
#pragma once

#include "display/CoreDisplay.h"

// The renderer that accepts every call, draws nothing and never fails. Matrices and statistics still work.
class CoreDisplay_Null : public CoreDisplay
{
public:
    explicit CoreDisplay_Null(const VideoModeParams& params = {});

    VideoModeParams GetVideoModeParams() const override { return m_Params; }
    bool BeginFrame() override { return true; }
    // Frames are counted although nothing is shown, which keeps the statistics going.
    void EndFrame() override { CountFrame(); }
    std::unique_ptr<CoreSurface> CreateScreenshot() override;

    const PixelFormatDesc* GetPixelFormatDesc(PixelFormat pf) const override;
    bool SupportsTextureFormat(PixelFormat, bool = false) const override { return true; }
    int GetMaxTextureSize() const override { return 2048; }
    // Every texture gets the same handle, so handles can't tell textures apart here. It isn't 0,
    // which elsewhere stands for no texture.
    unsigned CreateTexture(PixelFormat, const CoreSurface*, bool) override { return 1; }
    void UpdateTexture(unsigned, const CoreSurface*, int, int, int, int) override {}
    void DeleteTexture(unsigned) override {}

    void ClearAllTextures() override {}
    void SetTexture(int, const CoreTexture*) override {}
    void SetTextureModeModulate() override {}
    void SetTextureModeGlow(GlowMode = GLOW_WHITEN) override {}
    void SetTextureModeAdd() override {}
    void SetTextureWrapping(bool) override {}
    void SetTextureFiltering(bool) override {}
    void SetSphereEnvironmentMapping(bool) override {}

    void SetBlendMode(BlendMode) override {}
    // False even after SetZTestMode, so code that saves and restores this state will always
    // restore it as off.
    bool IsZTestEnabled() const override { return false; }
    bool IsZWriteEnabled() const override { return false; }
    void SetZWrite(bool) override {}
    void SetZTestMode(ZTestMode) override {}
    void ClearZBuffer() override {}
    void SetCullMode(CullMode) override {}
    void SetAlphaTest(bool) override {}

    void SetMaterial(const CoreColor&, const CoreColor&, const CoreColor&, const CoreColor&, float) override {}
    void SetLighting(bool) override {}
    void SetLightOff(int) override {}
    void SetLightDirectional(int, const CoreColor&, const CoreColor&, const CoreColor&, const CoreVector3&) override {}

    std::unique_ptr<CoreCompiledGeometry> CreateCompiledGeometry() override;

protected:
    CStdStr TryVideoMode(const VideoModeParams& params, bool& bNewDeviceOut) override;
    void SetViewport(int, int) override {}

    void DrawQuadsInternal(const CoreSpriteVertex*, int) override {}
    void DrawQuadStripInternal(const CoreSpriteVertex*, int) override {}
    void DrawFanInternal(const CoreSpriteVertex*, int) override {}
    void DrawStripInternal(const CoreSpriteVertex*, int) override {}
    void DrawTrianglesInternal(const CoreSpriteVertex*, int) override {}
    void DrawCompiledGeometryInternal(const CoreCompiledGeometry*, int) override {}
    // Overridden as well, so that the base class's own way of drawing lines never runs.
    void DrawLineStripInternal(const CoreSpriteVertex*, int, float) override {}

private:
    VideoModeParams m_Params;
};
