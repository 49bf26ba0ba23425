#pragma once

#include "core/CoreTimer.h"
#include "display/CoreSpriteVertex.h"
#include "display/MatrixStack.h"
#include "display/RenderModes.h"
#include "display/VideoModeParams.h"
#include "image/PixelFormatDesc.h"

#include <memory>
#include <vector>

class CoreCompiledGeometry;
class CoreTexture;
struct CoreSurface;
struct ModelMesh;

// The formats that a texture can have. Each renderer has its own layout for them.
enum PixelFormat
{
    FMT_RGBA8,
    FMT_RGBA4,
    FMT_RGB5A1,
    FMT_RGB5,
    FMT_RGB8,
    FMT_PAL,
    FMT_BGR8,
    FMT_A1BGR5,
    NUM_PIX_FORMATS
};

// Empty for FMT_BGR8 and FMT_A1BGR5, which only movies use.
CStdStr PixelFormatToString(PixelFormat pf);

enum GraphicFileFormat
{
    SAVE_LOSSLESS,
    SAVE_LOSSY_LOW_QUAL,
    SAVE_LOSSY_HIGH_QUAL
};

// The renderer. Everything is drawn on a virtual screen of 640 x 480 units, y downwards, which it maps onto the window.
// A point goes through the world, view, centering and projection matrices, in that order. Main thread only.
class CoreDisplay
{
public:
    static constexpr int VIRTUAL_WIDTH = 640;
    static constexpr int VIRTUAL_HEIGHT = 480;

    CoreDisplay();
    virtual ~CoreDisplay();
    CoreDisplay(const CoreDisplay&) = delete;
    CoreDisplay& operator=(const CoreDisplay&) = delete;

    // Falls back to full screen, then 16 bits, then 640 x 480, and throws CoreException if none works.
    // True if the device is new, so that every texture must be reloaded.
    bool SetVideoMode(VideoModeParams params);
    virtual VideoModeParams GetVideoModeParams() const = 0;
    // Handles the window's events.
    virtual void Update(float /*fDeltaTime*/) {}
    virtual void ResolutionChanged() {}

    // Clears the frame. False if the device is lost: draw nothing and don't call EndFrame.
    virtual bool BeginFrame() = 0;
    virtual void EndFrame() = 0;

    // The last frame drawn, top row first.
    virtual std::unique_ptr<CoreSurface> CreateScreenshot() = 0;
    // The lossy formats are scaled to 640 x 480.
    bool SaveScreenshot(const CStdStr& sPath, GraphicFileFormat format);

    // Texture formats. bRealtime asks for one that is also cheap to update.
    virtual const PixelFormatDesc* GetPixelFormatDesc(PixelFormat pf) const = 0;
    virtual bool SupportsTextureFormat(PixelFormat pf, bool bRealtime = false) const = 0;
    // The first supported format with this layout, or NUM_PIX_FORMATS.
    PixelFormat FindPixelFormat(const PixelFormatDesc& layout, bool bRealtime = false) const;
    std::unique_ptr<CoreSurface> CreateSurfaceFromPixfmt(PixelFormat pf, void* pPixels, int iWidth, int iHeight,
                                                         int iPitch) const;
    virtual int GetMaxTextureSize() const = 0;

    // Textures. The image's sides are powers of two; the handle 0 is no texture.
    virtual unsigned CreateTexture(PixelFormat pixfmt, const CoreSurface* img, bool bMipMaps) = 0;
    // Replaces a rectangle of the texture with the top left of the image.
    virtual void UpdateTexture(unsigned uTexHandle, const CoreSurface* img, int iX, int iY, int iWidth,
                               int iHeight) = 0;
    virtual void DeleteTexture(unsigned uTexHandle) = 0;
    virtual CStdStr GetTextureDiagnostics(unsigned /*uTexHandle*/) const { return {}; }

    // Unbinds both units and makes unit 0 current.
    virtual void ClearAllTextures() = 0;
    // Binds a texture, or none, to unit 0 or 1. The texture settings that follow apply to that unit.
    virtual void SetTexture(int iUnit, const CoreTexture* pTexture) = 0;
    virtual void SetTextureModeModulate() = 0;
    // The vertex colour in the shape of the texture's alpha.
    virtual void SetTextureModeGlow(GlowMode mode = GLOW_WHITEN) = 0;
    virtual void SetTextureModeAdd() = 0;
    virtual void SetTextureWrapping(bool bRepeat) = 0;
    virtual void SetTextureFiltering(bool bLinear) = 0;
    virtual void SetSphereEnvironmentMapping(bool bOn) = 0;

    // No lighting, culling or depth; normal blending; the flat camera; no centering.
    void ResetState();
    virtual void SetBlendMode(BlendMode mode) = 0;
    virtual bool IsZTestEnabled() const = 0;
    virtual bool IsZWriteEnabled() const = 0;
    virtual void SetZWrite(bool bOn) = 0;
    virtual void SetZTestMode(ZTestMode mode) = 0;
    virtual void ClearZBuffer() = 0;
    virtual void SetCullMode(CullMode mode) = 0;
    // Discards nearly transparent pixels.
    virtual void SetAlphaTest(bool bOn) = 0;
    virtual void SetPolygonMode(PolygonMode /*mode*/) {}
    virtual void SetLineWidth(float /*fWidth*/) {}

    virtual void SetMaterial(const CoreColor& emissive, const CoreColor& ambient, const CoreColor& diffuse,
                             const CoreColor& specular, float fShininess) = 0;
    virtual void SetLighting(bool bOn) = 0;
    virtual void SetLightOff(int iIndex) = 0;
    virtual void SetLightDirectional(int iIndex, const CoreColor& ambient, const CoreColor& diffuse,
                                     const CoreColor& specular, const CoreVector3& direction) = 0;

    // Empty geometry of this renderer's kind. It must not outlive the renderer.
    virtual std::unique_ptr<CoreCompiledGeometry> CreateCompiledGeometry() = 0;
    // Frees it now; letting the pointer go does the same.
    void DeleteCompiledGeometry(std::unique_ptr<CoreCompiledGeometry>& pGeometry);

    void DrawQuads(const CoreSpriteVertex* v, int iNumVerts);
    void DrawQuadStrip(const CoreSpriteVertex* v, int iNumVerts);
    void DrawFan(const CoreSpriteVertex* v, int iNumVerts);
    void DrawStrip(const CoreSpriteVertex* v, int iNumVerts);
    void DrawTriangles(const CoreSpriteVertex* v, int iNumVerts);
    void DrawLineStrip(const CoreSpriteVertex* v, int iNumVerts, float fLineWidth);
    void DrawCircle(const CoreSpriteVertex& center, float fRadius);
    void DrawCompiledGeometry(const CoreCompiledGeometry* pGeometry, int iMeshIndex,
                              const std::vector<ModelMesh>& vMeshes);

    // The world matrix. These act in the object's own frame, before the inherited transform...
    void PushMatrix() { m_World.Push(); }
    void PopMatrix() { m_World.Pop(); }
    void Translate(float x, float y, float z);
    void Scale(float x, float y, float z);
    void RotateX(float fDegrees);
    void RotateY(float fDegrees);
    void RotateZ(float fDegrees);
    void MultMatrixLocal(const CoreMatrix& m) { m_World.MultLocal(m); }
    // ...and these on the screen's side, after it.
    void TranslateWorld(float x, float y, float z);
    void MultMatrix(const CoreMatrix& m) { m_World.Mult(m); }

    void TexturePushMatrix() { m_Texture.Push(); }
    void TexturePopMatrix() { m_Texture.Pop(); }
    void TextureTranslate(float x, float y, float z);

    // The camera is the projection and the view matrix.
    void CameraPushMatrix();
    void CameraPopMatrix();
    // The virtual screen fills the window at depth 0. A field of view of 0 is flat.
    void LoadMenuPerspective(float fFovDegrees, float fVanishX = VIRTUAL_WIDTH / 2,
                             float fVanishY = VIRTUAL_HEIGHT / 2);
    void LoadLookAt(float fFovDegrees, const CoreVector3& eye, const CoreVector3& at, const CoreVector3& up);
    CoreMatrix GetPerspectiveMatrix(float fFovY, float fAspect, float fNear, float fFar) const;

    // Scales and then moves the whole picture, for monitors that cut off its edges.
    void ChangeCentering(int iTranslateX, int iTranslateY, float fScaleX, float fScaleY);

    const CoreMatrix* GetProjectionTop() const { return &m_Projection.GetTop(); }
    const CoreMatrix* GetViewTop() const { return &m_View.GetTop(); }
    const CoreMatrix* GetWorldTop() const { return &m_World.GetTop(); }
    const CoreMatrix* GetTextureTop() const { return &m_Texture.GetTop(); }

    // Frames a second, their average since the last reset, and vertices a frame. Published once a second.
    int GetFPS() const { return m_Stats.iFPS; }
    int GetCumFPS() const { return m_Stats.iCumFPS; }
    int GetVPF() const { return m_Stats.iVPF; }
    void ResetStats();

protected:
    // Empty on success, else the reason.
    virtual CStdStr TryVideoMode(const VideoModeParams& params, bool& bNewDeviceOut) = 0;
    // Covers the window, moved by amounts in virtual units.
    virtual void SetViewport(int iShiftLeft, int iShiftDown) = 0;
    // These two map depth onto -1 to 1 unless a renderer overrides them.
    virtual CoreMatrix GetOrthoMatrix(float l, float r, float b, float t, float zn, float zf) const;
    virtual CoreMatrix GetFrustumMatrix(float l, float r, float b, float t, float zn, float zf) const;

    virtual void DrawQuadsInternal(const CoreSpriteVertex* v, int iNumVerts) = 0;
    virtual void DrawQuadStripInternal(const CoreSpriteVertex* v, int iNumVerts) = 0;
    virtual void DrawFanInternal(const CoreSpriteVertex* v, int iNumVerts) = 0;
    virtual void DrawStripInternal(const CoreSpriteVertex* v, int iNumVerts) = 0;
    virtual void DrawTrianglesInternal(const CoreSpriteVertex* v, int iNumVerts) = 0;
    virtual void DrawCompiledGeometryInternal(const CoreCompiledGeometry* pGeometry, int iMeshIndex) = 0;
    // A quad to a segment and a circle to a joint.
    virtual void DrawLineStripInternal(const CoreSpriteVertex* v, int iNumVerts, float fLineWidth);
    virtual void DrawCircleInternal(const CoreSpriteVertex& center, float fRadius);

    const CoreMatrix& GetCentering() const { return m_Centering; }
    // Every EndFrame ends with this.
    void CountFrame();

private:
    struct FrameStats
    {
        int iFramesThisSecond = 0;
        int iVerticesThisSecond = 0;
        int iFramesSinceReset = 0;
        int iSecondsSinceReset = 0;
        int iFPS = 0;
        int iCumFPS = 0;
        int iVPF = 0;
    };

    MatrixStack m_Projection, m_View, m_World, m_Texture;
    CoreMatrix m_Centering;
    FrameStats m_Stats;
    CoreTimer m_SecondTimer;
};

extern CoreDisplay* DISPLAY;
