// The window, the drawing states and the primitives. Textures are in CoreDisplay_OGL_Textures.cpp.

#include "display/CoreDisplay_OGL.h"

#include "arch/LowLevelWindow/LowLevelWindow.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "display/CoreCompiledGeometry_OGL.h"
#include "display/CoreTextureManager.h"
#include "display/GLExtensions.h"
#include "image/CoreSurfaceUtils.h"

#include <GL/glu.h>

namespace
{
// Masks are drawn this much nearer than everything else, so that they win against what lies in the same plane.
constexpr double MASK_DEPTH_BIAS = 0.05;
constexpr float ALPHA_TEST_THRESHOLD = 0.01f;

// Only the renderer that is too slow and too faulty to play on. Others without hardware do well enough.
bool IsSoftwareRenderer()
{
    // Both texts must match, so another renderer of the same vendor isn't taken for this one.
    return GetGLString(GL_VENDOR) == "Microsoft Corporation" && GetGLString(GL_RENDERER) == "GDI Generic";
}

void LogDriver()
{
    LOG->Info("OGL Vendor: %s", GetGLString(GL_VENDOR).c_str());
    LOG->Info("OGL Renderer: %s", GetGLString(GL_RENDERER).c_str());
    LOG->Info("OGL Version: %s", GetGLString(GL_VERSION).c_str());
    LOG->Info("OGL Extensions: %s", GetGLString(GL_EXTENSIONS).c_str());
    LOG->Info("OGL Max texture size: %i", GetGLInteger(GL_MAX_TEXTURE_SIZE));
    LOG->Info("GLU Version: %s", gluGetString(GLU_VERSION));
}

// Reads the driver's texts, so a context must be current. The flag turns the refusal of a software
// renderer into a warning, but has no effect on the check for GLDirect.
void RefuseUnusableDriver(bool bAllowUnacceleratedRenderer)
{
    if (IsSoftwareRenderer())
    {
        if (!bAllowUnacceleratedRenderer)
            CoreException::ThrowSilently(
                "Your system is reporting that OpenGL hardware acceleration is not available.  "
                "Please obtain an updated driver from your video card manufacturer.\n\n");
        LOG->Warn("This is a software renderer!");
    }

    if (GetGLString(GL_RENDERER).starts_with("GLDirect"))
        CoreException::ThrowSilently(
            "GLDirect was detected.  GLDirect is not compatible with Quillon, and should be disabled.\n");
}

// A context knows of one pixel format, its own, so that is always mode 1.
void LogPixelFormat()
{
    const bool bSoftware = IsSoftwareRenderer();
    const bool bIndexed = !GetGLInteger(GL_RGBA_MODE);
    const bool bSingleBuffered = !GetGLInteger(GL_DOUBLEBUFFER);
    // Any one of the three is enough to mark the line and to log it as a warning.
    const bool bBogus = bSoftware || bIndexed || bSingleBuffered;
    const int iRed = GetGLInteger(GL_RED_BITS), iGreen = GetGLInteger(GL_GREEN_BITS),
              iBlue = GetGLInteger(GL_BLUE_BITS);

    // A usual context gives "Mode 1: ICD 24 (888) 8 alpha 24 depth 8 stencil ".
    CStdStr sLine = FormatString("Mode %i: %s%s%s%s%i (%i%i%i) ", 1, bBogus ? "(BOGUS) " : "",
                                 bSoftware ? "software " : "ICD ", bIndexed ? "indexed " : "",
                                 bSingleBuffered ? "!dbuff " : "", iRed + iGreen + iBlue, iRed, iGreen, iBlue);
    // Parts with no bits are left out of the line. For the accumulation buffer green and blue are
    // taken to be as deep as red, so 16 bits of red and 16 of alpha count as 64.
    const std::pair<int, const char*> extras[] = {
        {GetGLInteger(GL_ALPHA_BITS), "alpha"},
        {GetGLInteger(GL_DEPTH_BITS), "depth"},
        {GetGLInteger(GL_STENCIL_BITS), "stencil"},
        {GetGLInteger(GL_ACCUM_RED_BITS) * 3 + GetGLInteger(GL_ACCUM_ALPHA_BITS), "accum"},
    };
    for (const auto& [iBits, szName] : extras)
        if (iBits != 0)
            sLine += FormatString("%i %s ", iBits, szName);

    if (bBogus)
        LOG->Warn("%s", sLine.c_str());
    else
        LOG->Info("%s", sLine.c_str());
}
} // namespace

// The driver can be asked nothing until SetVideoMode has made a context. It is logged before it
// may be refused, so that the log names it in that case too.
CoreDisplay_OGL::CoreDisplay_OGL(const VideoModeParams& params, bool bAllowUnacceleratedRenderer)
{
    LOG->Trace("CoreDisplay_OGL::CoreDisplay_OGL()");
    LOG->SetKeyedLine("renderer", "Current renderer: OpenGL");

    m_pWindow = MakeLowLevelWindow();
    SetVideoMode(params);
    LogDriver();
    RefuseUnusableDriver(bAllowUnacceleratedRenderer);

    // DrawLineStripInternal needs both ranges to find a width that lines and points can share.
    glGetFloatv(GL_LINE_WIDTH_RANGE, m_LineWidthRange.data());
    glGetFloatv(GL_POINT_SIZE_RANGE, m_PointSizeRange.data());
}

CoreDisplay_OGL::~CoreDisplay_OGL() = default;

// Returns the window's error text unchanged, before any OpenGL call is made, or an empty text on
// success.
CStdStr CoreDisplay_OGL::TryVideoMode(const VideoModeParams& params, bool& bNewDeviceOut)
{
    if (CStdStr sError = m_pWindow->TryVideoMode(params, bNewDeviceOut); !sError.empty())
        return sError;

    LogPixelFormat();
    // Probed after every change, as a new context may come with other extensions and entry points.
    GLExt.Probe(*m_pWindow);
    // Textures and buffers die with their context, so both have to be made again in the new one.
    // The texture manager may not exist yet, as the constructor also comes this way.
    if (bNewDeviceOut)
    {
        if (TEXTUREMAN)
            TEXTUREMAN->InvalidateTextures();
        RebuildOGLCompiledGeometry();
    }
    ResetState();
    ResolutionChanged();
    return {};
}

VideoModeParams CoreDisplay_OGL::GetVideoModeParams() const
{
    return m_pWindow->GetVideoModeParams();
}

void CoreDisplay_OGL::Update(float fDeltaTime)
{
    m_pWindow->Update(fDeltaTime);
}

// The viewport doesn't follow the window by itself and must be set again. The blank frame shown
// here goes through EndFrame and is therefore counted like any other.
void CoreDisplay_OGL::ResolutionChanged()
{
    SetViewport(0, 0);

    // Whatever was in the window before would show until the next frame.
    if (BeginFrame())
        EndFrame();
}

// Scales shifts in virtual units to pixels: at twice the virtual height, a shift down by 10 gives
// y = -20. OpenGL counts y from the bottom, hence the sign.
void CoreDisplay_OGL::SetViewport(int iShiftLeft, int iShiftDown)
{
    const auto [iWidth, iHeight] = m_pWindow->GetDrawableSize();
    glViewport(iWidth * iShiftLeft / VIRTUAL_WIDTH, -(iHeight * iShiftDown / VIRTUAL_HEIGHT), iWidth, iHeight);
}

bool CoreDisplay_OGL::BeginFrame()
{
    glClearColor(0, 0, 0, 1);
    // glClear obeys the depth mask, so with writing off the old depths would survive into the new
    // frame. Writing stays on afterwards.
    SetZWrite(true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void CoreDisplay_OGL::EndFrame()
{
    m_pWindow->SwapBuffers();
    CountFrame();
}

std::unique_ptr<CoreSurface> CoreDisplay_OGL::CreateScreenshot()
{
    const auto [iWidth, iHeight] = m_pWindow->GetDrawableSize();
    auto pImage = CreateSurface(iWidth, iHeight, LAYOUT_RGBX);

    // Older errors are cleared away first, so that the assertion below speaks only of the reading.
    FlushGLErrors();
    glReadPixels(0, 0, iWidth, iHeight, GL_RGBA, GL_UNSIGNED_BYTE, pImage->pixels);
    ASSERT_NO_GL_ERROR();

    // OpenGL delivers the bottom row first, while a surface begins with the top one.
    CoreSurfaceUtils::FlipVertically(*pImage);
    return pImage;
}

void CoreDisplay_OGL::SetBlendMode(BlendMode mode)
{
    glEnable(GL_BLEND);
    // Masks use depths from 0 to 0.95 and everything else 0.05 to 1. At a depth of 0.5 a mask
    // lands on 0.475 and another thing on 0.525, so the mask is nearer by 0.05.
    if (mode == BLEND_NO_EFFECT)
        glDepthRange(0, 1 - MASK_DEPTH_BIAS);
    else
        glDepthRange(MASK_DEPTH_BIAS, 1);

    switch (mode)
    {
    case BLEND_NORMAL: return glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    case BLEND_ADD: return glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // Leaves the colours of the picture untouched, while depths can still be written.
    case BLEND_NO_EFFECT: return glBlendFunc(GL_ZERO, GL_ONE);
    }
    ASSERT(0);
}

bool CoreDisplay_OGL::IsZTestEnabled() const
{
    // The test is never disabled by SetZTestMode, so its being off shows only in the function.
    return GetGLInteger(GL_DEPTH_FUNC) != GL_ALWAYS;
}

bool CoreDisplay_OGL::IsZWriteEnabled() const
{
    return GetGLInteger(GL_DEPTH_WRITEMASK) != 0;
}

void CoreDisplay_OGL::SetZWrite(bool bOn)
{
    glDepthMask(bOn);
}

void CoreDisplay_OGL::SetZTestMode(ZTestMode mode)
{
    // Disabling the test would stop depth from being written too.
    glEnable(GL_DEPTH_TEST);
    switch (mode)
    {
    case ZTEST_OFF: return glDepthFunc(GL_ALWAYS);
    case ZTEST_WRITE_ON_PASS: return glDepthFunc(GL_LEQUAL);
    // Passes only what lies behind the depth already there, so it draws where the usual test would
    // fail.
    case ZTEST_WRITE_ON_FAIL: return glDepthFunc(GL_GREATER);
    }
    ASSERT(0);
}

void CoreDisplay_OGL::ClearZBuffer()
{
    // Clearing needs depth writing to be on, so it is switched on for the moment and then put back
    // as the caller had it.
    const bool bWasWriting = IsZWriteEnabled();
    SetZWrite(true);
    glClear(GL_DEPTH_BUFFER_BIT);
    SetZWrite(bWasWriting);
}

void CoreDisplay_OGL::SetCullMode(CullMode mode)
{
    SetGLEnabled(GL_CULL_FACE, mode != CULL_NONE);
    // For CULL_NONE this sets GL_BACK, which has no effect while culling is disabled.
    glCullFace(mode == CULL_FRONT ? GL_FRONT : GL_BACK);
}

void CoreDisplay_OGL::SetAlphaTest(bool bOn)
{
    glAlphaFunc(GL_GREATER, ALPHA_TEST_THRESHOLD);
    SetGLEnabled(GL_ALPHA_TEST, bOn);
}

void CoreDisplay_OGL::SetPolygonMode(PolygonMode mode)
{
    glPolygonMode(GL_FRONT_AND_BACK, mode == POLYGON_LINE ? GL_LINE : GL_FILL);
}

void CoreDisplay_OGL::SetLineWidth(float fWidth)
{
    glLineWidth(fWidth);
}

// Looks at the lighting as it is now, so SetLighting must come first: turning it on later doesn't
// send the material again. Without lighting the emissive, ambient and diffuse colours are added
// into one plain colour, and specular and shininess are dropped.
void CoreDisplay_OGL::SetMaterial(const CoreColor& emissive, const CoreColor& ambient, const CoreColor& diffuse,
                                  const CoreColor& specular, float fShininess)
{
    // OpenGL ignores the material without lighting, and models have no vertex colours.
    if (!glIsEnabled(GL_LIGHTING))
        return glColor4fv(ToGLColor(emissive + ambient + diffuse).data());

    SetGLMaterial(emissive, ambient, diffuse, specular, fShininess);
}

void CoreDisplay_OGL::SetLighting(bool bOn)
{
    SetGLEnabled(GL_LIGHTING, bOn);
}

void CoreDisplay_OGL::SetLightOff(int iIndex)
{
    glDisable(GL_LIGHT0 + iIndex);
}

void CoreDisplay_OGL::SetLightDirectional(int iIndex, const CoreColor& ambient, const CoreColor& diffuse,
                                          const CoreColor& specular, const CoreVector3& direction)
{
    // The direction would be turned by whatever was drawn last. Every draw call sends its matrices anew.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const GLenum light = GL_LIGHT0 + iIndex;
    // The 0 at the end makes this a direction and not a place, so the light falls the same way on
    // everything.
    const float position[] = {direction.x, direction.y, direction.z, 0};
    glEnable(light);
    SetGLLight(light, ambient, diffuse, specular, position);
}

void CoreDisplay_OGL::SetSphereEnvironmentMapping(bool bOn)
{
    if (bOn)
    {
        // The mode matters only while generation is enabled, so it isn't reset when turning it
        // off. All this applies to the active texture unit.
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    }
    SetGLEnabled(GL_TEXTURE_GEN_S, bOn);
    SetGLEnabled(GL_TEXTURE_GEN_T, bOn);
}

std::unique_ptr<CoreCompiledGeometry> CoreDisplay_OGL::CreateCompiledGeometry()
{
    return MakeOGLCompiledGeometry();
}

// OpenGL has a single matrix where the Direct3D renderer sets view and world apart.
// DrawLineStripInternal also reads the zoom from it.
CoreMatrix CoreDisplay_OGL::GetModelView() const
{
    return MatrixMultiply(GetCentering(), MatrixMultiply(*GetViewTop(), *GetWorldTop()));
}

void CoreDisplay_OGL::SendMatrices() const
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(GetProjectionTop()->Data());
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(GetTextureTop()->Data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(GetModelView().Data());
}

// Draws from the caller's memory, which is read before the call returns. The arrays stay enabled
// and set afterwards, and DrawLineStripInternal counts on that.
void CoreDisplay_OGL::DrawPrimitive(unsigned iPrimitive, const CoreSpriteVertex* v, int iNumVerts)
{
    // While a buffer is bound, OpenGL would take the pointers below for offsets into it.
    GLExt.UnbindBuffers();
    SendMatrices();

    // OpenGL wants the bytes of a colour in the order red, green, blue, alpha, so they are copied
    // into that order. The array only grows and is used again by the next draw.
    if (std::ssize(m_vColors) < iNumVerts)
        m_vColors.resize(iNumVerts);
    for (int i = 0; i < iNumVerts; ++i)
        m_vColors[i] = {v[i].c.r, v[i].c.g, v[i].c.b, v[i].c.a};

    for (GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_NORMAL_ARRAY})
        glEnableClientState(array);
    glVertexPointer(3, GL_FLOAT, sizeof(*v), &v->p);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_vColors.data());
    glTexCoordPointer(2, GL_FLOAT, sizeof(*v), &v->t);
    glNormalPointer(GL_FLOAT, sizeof(*v), &v->n);
    glDrawArrays(iPrimitive, 0, iNumVerts);
}

void CoreDisplay_OGL::DrawQuadsInternal(const CoreSpriteVertex* v, int iNumVerts)
{
    DrawPrimitive(GL_QUADS, v, iNumVerts);
}

void CoreDisplay_OGL::DrawQuadStripInternal(const CoreSpriteVertex* v, int iNumVerts)
{
    DrawPrimitive(GL_QUAD_STRIP, v, iNumVerts);
}

void CoreDisplay_OGL::DrawFanInternal(const CoreSpriteVertex* v, int iNumVerts)
{
    DrawPrimitive(GL_TRIANGLE_FAN, v, iNumVerts);
}

void CoreDisplay_OGL::DrawStripInternal(const CoreSpriteVertex* v, int iNumVerts)
{
    DrawPrimitive(GL_TRIANGLE_STRIP, v, iNumVerts);
}

void CoreDisplay_OGL::DrawTrianglesInternal(const CoreSpriteVertex* v, int iNumVerts)
{
    DrawPrimitive(GL_TRIANGLES, v, iNumVerts);
}

void CoreDisplay_OGL::DrawCompiledGeometryInternal(const CoreCompiledGeometry* pGeometry, int iMeshIndex)
{
    // The geometry only draws itself, so the matrices must be in place before it is called.
    SendMatrices();
    pGeometry->Draw(iMeshIndex);
}

void CoreDisplay_OGL::DrawLineStripInternal(const CoreSpriteVertex* v, int iNumVerts, float fLineWidth)
{
    // Without smooth lines the base class draws the strip its own way.
    if (!GetVideoModeParams().bSmoothLines)
        return CoreDisplay::DrawLineStripInternal(v, iNumVerts, fLineWidth);

    // OpenGL counts widths in pixels. Lines and joints must agree on one that both can have.
    const auto [iWidth, iHeight] = m_pWindow->GetDrawableSize();
    // The width is scaled by the mean of the horizontal and vertical scale: on a drawable twice
    // the virtual size both ways, 3 becomes 6. If lines may be 1 to 10 wide and points 1 to 64, a
    // width of 12 ends as 10 for both.
    float fPixels =
        fLineWidth * (static_cast<float>(iWidth) / VIRTUAL_WIDTH + static_cast<float>(iHeight) / VIRTUAL_HEIGHT) / 2;
    for (const auto& [fLow, fHigh] : {m_LineWidthRange, m_PointSizeRange})
        fPixels = std::clamp(fPixels, fLow, fHigh);

    glLineWidth(fPixels);
    glEnable(GL_LINE_SMOOTH);
    DrawPrimitive(GL_LINE_STRIP, v, iNumVerts);
    glDisable(GL_LINE_SMOOTH);

    // Points don't shrink, so a strip that is zoomed to nothing would leave a dot.
    constexpr float INVISIBLE_SCALE = 0.00001f;
    const CoreMatrix modelView = GetModelView();
    // Both scales must be tiny: a strip squeezed flat along one axis alone still gets its points.
    if (modelView(0, 0) < INVISIBLE_SCALE && modelView(1, 1) < INVISIBLE_SCALE)
        return;

    // A round point as wide as the line on each vertex fills the gaps where two segments meet at
    // an angle.
    glPointSize(fPixels);
    glEnable(GL_POINT_SMOOTH);
    // Uses the arrays and matrices that DrawPrimitive has just set, so nothing that changes them
    // may come in between.
    glDrawArrays(GL_POINTS, 0, iNumVerts);
    glDisable(GL_POINT_SMOOTH);
}
